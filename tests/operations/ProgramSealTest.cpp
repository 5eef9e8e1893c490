#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "archive/ArchiveConstants.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/ProgramSeal.h"

namespace zorv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A program of a few bytes, then a stub of the full length, then the seal: what the build
// step makes of a real program.
struct SealedProgram {
    std::string path;
    std::int64_t stubOffset = 0;
};

SealedProgram writeSealedProgram(const test::TemporaryFolder& folder)
{
    Bytes bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    SealedProgram program{folder.file("zorv-ds"), static_cast<std::int64_t>(bytes.size())};
    bytes.resize(bytes.size() + static_cast<std::size_t>(kStubLength), 0x5a);
    const Bytes seal = MakeProgramSeal(bytes, program.stubOffset);
    bytes.insert(bytes.end(), seal.begin(), seal.end());
    std::ofstream(program.path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return program;
}

void flipByte(const std::string& path, std::int64_t at)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(at);
    const char byte = static_cast<char>(file.get() ^ 0x01);
    file.seekp(at);
    file.put(byte);
}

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
    const std::string plain = folder.writeFile("plain", std::string(static_cast<std::size_t>(kStubLength) + 100, 'x'));
    EXPECT_FALSE(ReadProgramSeal(plain).has_value());
    EXPECT_FALSE(ReadProgramSeal(folder.file("missing")).has_value());
}

TEST(ProgramSeal, StartUpMessagesNameTheFileAndStartUpGoesOn)
{
    ScriptedInteraction port;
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

} // namespace
} // namespace zorv
