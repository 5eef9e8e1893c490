/*
 * Runs the start-up self-check of an executable. With a seal expected it first tests that the file
 * can be read, then reads the seal, checks the MAC and reports any problem through the port,
 * returning the stub location whenever the seal was found. Without a seal expected it only looks
 * for a seal and reports nothing.
 */
#include "operations/OwnExecutableCheck.h"

#include <cstdint>

#include "interaction/Interaction.h"
#include "operations/ProgramSeal.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace zorv {

namespace {

// Whether the file can be opened and read at all: a file without read permission (mode 711,
// run by another user) fails here.
bool readable(const std::string& executable)
{
    File file;
    std::uint8_t byte = 0;
    // open and readFully return an error value when they fail, so both must return none; reading a
    // single byte is enough to show read access.
    return !file.open(executable, OpenMode::Read) && !file.readFully(&byte, 1);
}

} // namespace

std::string StubNotLocatedText(const std::string& executable)
{
    return "The decrypting program for self-decrypting archives cannot be located in file " + executable +
           ": its seal is missing or damaged, or bytes were added after it. Self-decrypting archives cannot be "
           "created with this copy of the application";
}

std::optional<StubSource> CheckExecutable(Interaction& port, const std::string& executable, bool sealExpected)
{
    if (!sealExpected) {
        const std::optional<ProgramSeal> seal = ReadProgramSeal(executable);
        // No reports on this path: a found seal yields its stub without the MAC being checked.
        return seal ? std::optional<StubSource>(StubOf(executable, *seal)) : std::nullopt;
    }
    if (!readable(executable)) {
        ReportProgramIntegrity(port, executable, ProgramIntegrity::Unreadable);
        return std::nullopt;
    }
    const std::optional<ProgramSeal> seal = ReadProgramSeal(executable);
    if (!seal) {
        // A missing seal gets two messages: the integrity report and the one saying the stub
        // cannot be located.
        ReportProgramIntegrity(port, executable, ProgramIntegrity::Damaged);
        port.ShowMessageBox(StubNotLocatedText(executable), kButtonOk, MessageKind::Error);
        return std::nullopt;
    }
    // A Damaged MAC is reported, but the stub is still returned because the seal located it.
    ReportProgramIntegrity(port, executable, CheckProgramIntegrity(executable, *seal));
    return StubOf(executable, *seal);
}

std::optional<StubSource> CheckOwnExecutable(Interaction& port, bool sealExpected)
{
    const Result<std::string> self = ownExecutablePath();
    if (!self) {
        // With no path for the program's own file, the report names /proc/self/exe instead;
        // without a seal expected nothing is said.
        if (sealExpected)
            ReportProgramIntegrity(port, "/proc/self/exe", ProgramIntegrity::Unreadable);
        return std::nullopt;
    }
    return CheckExecutable(port, *self, sealExpected);
}

} // namespace zorv
