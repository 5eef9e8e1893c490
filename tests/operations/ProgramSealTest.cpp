/*
 * Tests the self-check of the program file and the check of the stub it carries.
 * writeSealedProgram lays out program bytes, a stub and a seal made with MakeProgramSeal, which
 * ReadProgramSeal reads back to find the stub's offset and CheckProgramIntegrity uses to find
 * changed bytes. ReportProgramIntegrity and CheckExecutable turn results into messages recorded by
 * ScriptedInteraction, and CheckExecutable also decides whether a stub is located. A stub also
 * carries its own seal, written by SealStub and checked by StubSealIntact and LoadCheckedStub.
 * flipByte changes one byte in place so each check can be shown to fail.
 */
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "archive/ArchiveConstants.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/OwnExecutableCheck.h"
#include "operations/ProgramSeal.h"
#include "operations/StubSeal.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A program of a few bytes, then a stub of the full length, then the seal: what the build
// step makes of a real program.
struct SealedProgram {
    // Path of the written program file.
    std::string path;
    // Where the stub starts, which equals the length of the program part.
    std::int64_t stubOffset = 0;
};

// The program part is 5000 patterned bytes, so stubOffset is 5000; then kStubLength bytes of 0x5a
// follow, and the seal made over both is appended.
SealedProgram writeSealedProgram(const test::TemporaryFolder& folder)
{
    Bytes bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // The offset is taken before the stub is appended, so it points at the stub's first byte.
    SealedProgram program{folder.file("zorv-ds"), static_cast<std::int64_t>(bytes.size())};
    bytes.resize(bytes.size() + static_cast<std::size_t>(kStubLength), 0x5a);
    const Bytes seal = MakeProgramSeal(bytes, program.stubOffset);
    bytes.insert(bytes.end(), seal.begin(), seal.end());
    std::ofstream(program.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return program;
}

// Opens the file for both reading and writing, so only the lowest bit of the one byte at "at"
// changes and the file keeps its length.
void flipByte(const std::string& path, std::int64_t at)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(at);
    const char byte = static_cast<char>(file.get() ^ 0x01);
    file.seekp(at);
    file.put(byte);
}

// The seal read back gives the offset that was written, and StubOf locates the stub at that same
// offset.
TEST(ProgramSeal, ASealedProgramShowsWhereItsStubIsAndChecksAsIntact)
{
    test::TemporaryFolder folder;
    const SealedProgram program = writeSealedProgram(folder);
    const std::optional<ProgramSeal> seal = ReadProgramSeal(program.path);
    ASSERT_TRUE(seal.has_value());
    EXPECT_EQ(seal->stubOffset, program.stubOffset);
    EXPECT_EQ(StubOf(program.path, *seal).offset, program.stubOffset);
    EXPECT_EQ(CheckProgramIntegrity(program.path, *seal), ProgramIntegrity::Intact);
}

TEST(ProgramSeal, AFlippedByteInTheProgramOrTheStubIsFound)
{
    test::TemporaryFolder folder;
    // Positions 0 and 4999 are the first and last program bytes, and 5000 + kStubLength - 1 is the
    // last stub byte; each gets a freshly written file.
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{4999}, std::int64_t{5000} + kStubLength - 1}) {
        const SealedProgram program = writeSealedProgram(folder);
        const std::optional<ProgramSeal> seal = ReadProgramSeal(program.path);
        ASSERT_TRUE(seal.has_value());
        flipByte(program.path, at);
        EXPECT_EQ(CheckProgramIntegrity(program.path, *seal), ProgramIntegrity::Damaged) << "byte " << at;
    }
}

TEST(ProgramSeal, AProgramWithoutASealHasNone)
{
    test::TemporaryFolder folder;
    // A file with no seal but longer than a stub, and a missing file, both give no seal.
    const std::string plain = folder.writeFile("plain", std::string(static_cast<std::size_t>(kStubLength) + 100, 'x'));
    EXPECT_FALSE(ReadProgramSeal(plain).has_value());
    EXPECT_FALSE(ReadProgramSeal(folder.file("missing")).has_value());
}

TEST(ProgramSeal, StartUpMessagesNameTheFileAndStartUpGoesOn)
{
    ScriptedInteraction port;
    // Intact produces no message; Unreadable and Damaged produce one each, in call order.
    ReportProgramIntegrity(port, "/opt/zorv/zorv-ds", ProgramIntegrity::Intact);
    ReportProgramIntegrity(port, "/opt/zorv/zorv-ds", ProgramIntegrity::Unreadable);
    ReportProgramIntegrity(port, "/opt/zorv/zorv-ds", ProgramIntegrity::Damaged);
    ASSERT_EQ(port.messages().size(), 2u);
    EXPECT_EQ(port.messages()[0].text,
              "No access in reading from file /opt/zorv/zorv-ds to compute the MAC self-checksum of this copy of "
              "the application. The file could have been corrupted. To be sure the application works correctly, "
              "reinstall it.");
    EXPECT_EQ(port.messages()[1].text,
              "MAC: Error - This copy of the application /opt/zorv/zorv-ds was corrupted. The file could have been "
              "changed e.g. by a virus. To be sure the application works correctly, reinstall it.");
    for (const ScriptedInteraction::Message& message : port.messages()) {
        EXPECT_EQ(message.buttons, kButtonOk);
        EXPECT_EQ(message.kind, MessageKind::Error);
    }
}

// The self-check of a program built with a seal: every way the seal can be lost is reported
// as damage, followed by the message that the stub cannot be located, and no stub is used.
TEST(OwnExecutableCheck, ALostSealIsReportedAndTheStubIsNotLocated)
{
    // Each entry damages a freshly sealed file in one way; size is the file's length before the
    // damage.
    const std::vector<std::pair<const char*, std::function<void(const std::string&, std::int64_t)>>> damages = {
        {"flipped magic", [](const std::string& path, std::int64_t size) { flipByte(path, size - 40); }},
        {"cut seal",
         [](const std::string& path, std::int64_t size) {
             // Removes the last 12 bytes, so the end of the file no longer holds a whole seal.
             std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size - 12));
         }},
        {"appended bytes", [](const std::string& path,
                              std::int64_t) { std::ofstream(path, std::ios::binary | std::ios::app) << "tail"; }},
        {"no seal at all",
         [](const std::string& path, std::int64_t size) {
             // Removes the last 40 bytes, the case named no seal at all.
             std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size - 40));
         }},
    };
    test::TemporaryFolder folder;
    for (const auto& [name, damage] : damages) {
        const SealedProgram program = writeSealedProgram(folder);
        // The length is measured after writing, so each damage works from the real file size.
        damage(program.path, static_cast<std::int64_t>(std::filesystem::file_size(program.path)));
        ScriptedInteraction port;
        // true means the build carries a stub: a damaged file gives the damage message, then
        // StubNotLocatedText, and no stub.
        EXPECT_FALSE(CheckExecutable(port, program.path, true).has_value()) << name;
        ASSERT_EQ(port.messages().size(), 2u) << name;
        EXPECT_TRUE(port.messages()[0].text.starts_with("MAC: Error - This copy of the application " + program.path))
            << name;
        EXPECT_EQ(port.messages()[1].text, StubNotLocatedText(program.path)) << name;
        // A build that carries no stub checks nothing.
        ScriptedInteraction quiet;
        // With false nothing is checked, so no messages are recorded and no stub is returned.
        EXPECT_FALSE(CheckExecutable(quiet, program.path, false).has_value()) << name;
        EXPECT_TRUE(quiet.messages().empty()) << name;
    }
}

TEST(OwnExecutableCheck, AnIntactProgramIsQuietAndADamagedOneStillLocatesItsStub)
{
    test::TemporaryFolder folder;
    const SealedProgram program = writeSealedProgram(folder);
    ScriptedInteraction port;
    // An intact program locates its stub at the written offset without any message.
    const std::optional<StubSource> stub = CheckExecutable(port, program.path, true);
    ASSERT_TRUE(stub.has_value());
    EXPECT_EQ(stub->offset, program.stubOffset);
    EXPECT_TRUE(port.messages().empty());

    // The stub is located all the same: its own seal decides whether it may be copied.
    flipByte(program.path, 10);
    ScriptedInteraction damaged;
    // Only the damage message follows, and a stub is still returned.
    EXPECT_TRUE(CheckExecutable(damaged, program.path, true).has_value());
    ASSERT_EQ(damaged.messages().size(), 1u);
    EXPECT_TRUE(damaged.messages()[0].text.starts_with("MAC: Error - This copy of the application"));
}

TEST(OwnExecutableCheck, AnUnreadableProgramGivesTheNoAccessMessage)
{
    test::TemporaryFolder folder;
    const SealedProgram program = writeSealedProgram(folder);
    ScriptedInteraction port;
    {
        // Every file open fails with EACCES from the first one on, until the guard leaves scope.
        const FaultGuard unreadable(FileOperation::Open, 1, EACCES, FaultRepeat::FromThenOn);
        EXPECT_FALSE(CheckExecutable(port, program.path, true).has_value());
    }
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_TRUE(port.messages()[0].text.starts_with("No access in reading from file " + program.path +
                                                    " to compute the MAC self-checksum"));
}

// A stub carries its own seal in its last bytes, so that it is checked wherever it is read
// from before it is copied in front of an archive.
TEST(StubSeal, AnyChangedOrMissingByteFailsTheCheck)
{
    // The first 600000 bytes get a pattern and the rest stay zero.
    Bytes stub(static_cast<std::size_t>(kStubLength), 0);
    for (std::size_t i = 0; i < 600'000; ++i)
        stub[i] = static_cast<std::uint8_t>(i * 13 + 1);
    ASSERT_TRUE(SealStub(stub));
    EXPECT_TRUE(StubSealIntact(stub));
    // A second SealStub fails because the bytes it writes are no longer free.
    EXPECT_FALSE(SealStub(stub)) << "the seal's bytes are no longer free";
    // The positions cover early bytes, a byte in the zero part at 700000, the first seal byte and
    // a byte near the end.
    for (const std::size_t at : {std::size_t{24}, std::size_t{64}, std::size_t{300}, std::size_t{700'000},
                                 stub.size() - kStubSealSize, stub.size() - 10}) {
        Bytes damaged = stub;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(StubSealIntact(damaged)) << "byte " << at;
    }
    // A stub one byte short fails the check.
    EXPECT_FALSE(StubSealIntact(std::span<const std::uint8_t>(stub).first(stub.size() - 1)));

    test::TemporaryFolder folder;
    const std::string file = folder.file("stub");
    Bytes damaged = stub;
    damaged[300] ^= 1;
    Bytes loaded;
    // The same file is written first with the intact stub, then with the damaged one.
    for (const auto& [bytes, expected] : {std::pair{stub, StubLoad::Intact}, std::pair{damaged, StubLoad::Damaged}}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(LoadCheckedStub(StubSource{file, 0, {}}, loaded), expected);
        // loaded is filled only for an intact stub and left empty otherwise.
        EXPECT_EQ(loaded.empty(), expected != StubLoad::Intact);
    }
    // A file that does not exist gives StubLoad::Unreadable.
    EXPECT_EQ(LoadCheckedStub(StubSource{folder.file("missing"), 0, {}}, loaded), StubLoad::Unreadable);
}

} // namespace
} // namespace zorv
