/*
 * Tests how the start folder is chosen, stored and offered to file dialogs. A start-folder.txt
 * under the XDG configuration folder is read by LoadDefaultFolder. The first line names the
 * folder, and the home folder is used when that line is missing or unusable. ChangeDefaultFolder
 * writes that file and applies the folder to the ApplicationContext. A refused change or a failed
 * write keeps the old folder and returns a message instead. Each test runs with HOME and
 * XDG_CONFIG_HOME pointed into a fresh temporary folder, so the user's real settings are never
 * touched.
 */
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

#include "FileContent.h"
#include "ScopedEnvironment.h"
#include "ScopedUmask.h"
#include "TemporaryFolder.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/ApplicationContext.h"
#include "operations/StartFolder.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

using test::readFile;
using test::ScopedEnvironment;
using test::TemporaryFolder;

// A home folder and a configuration folder of their own for each test.
class StartFolderTest : public ::testing::Test {
protected:
    StartFolderTest()
        : m_home("HOME", m_folder.path() + "/home"), m_config("XDG_CONFIG_HOME", m_folder.path() + "/config")
    {
        ::mkdir((m_folder.path() + "/home").c_str(), 0700);
        ::mkdir((m_folder.path() + "/data").c_str(), 0700);
        ::mkdir((m_folder.path() + "/data/sub").c_str(), 0700);
    }

    // Absolute paths inside the temporary folder, used to build both the file contents and the
    // expected folders.
    std::string home() const { return m_folder.path() + "/home"; }
    std::string data() const { return m_folder.path() + "/data"; }

    // Declared before both environment guards so it is built first: their initialisers call
    // m_folder.path(). Members are destroyed in reverse order, so the variables are restored
    // before the folder goes away.
    TemporaryFolder m_folder;
    ScopedEnvironment m_home;
    ScopedEnvironment m_config;
};

struct StartFolderCase {
    const char* name;
    const char* content;  // nullptr: no start-folder.txt
    // For example "/data" becomes m_folder.path() + "/data".
    const char* expected; // relative to the test folder; "<home>" for the home folder
};

class StartFolderLines : public StartFolderTest, public ::testing::WithParamInterface<StartFolderCase> {};

TEST_P(StartFolderLines, PicksTheFolderOrFallsBackToHome)
{
    // Each run gets one row of the table given at INSTANTIATE_TEST_SUITE_P.
    const StartFolderCase& c = GetParam();
    const std::string file = StartFolderFilePath();
    // The path is taken from XDG_CONFIG_HOME, which the fixture set, plus the fixed
    // zorv-ds/start-folder.txt.
    EXPECT_EQ(file, m_folder.path() + "/config/zorv-ds/start-folder.txt");
    if (c.content != nullptr) {
        std::string content = c.content;
        // Replaces every "<data>" token (6 characters) with the absolute data path. For example
        // "<data>/sub/\n" becomes "<tmp>/data/sub/\n".
        for (std::size_t at; (at = content.find("<data>")) != std::string::npos;)
            content.replace(at, 6, data());
        std::ofstream(file, std::ios::binary) << content;
    }
    ScriptedInteraction port;
    ApplicationContext context(port);
    // Loading happens before any check, so the context shows what the file chose.
    LoadDefaultFolder(context, file);

    // "<home>" means the fallback was taken; any other value is a suffix of the test folder.
    const std::string expected = std::string(c.expected) == "<home>" ? home() : m_folder.path() + c.expected;
    EXPECT_EQ(context.defaultFolder(), expected);
    // The archive name proposed at start is always the chosen folder plus "/arch1".
    EXPECT_EQ(context.defaultArchiveName(), expected + "/arch1");
    // No fallback, including one for a broken line, may show the user a message.
    EXPECT_TRUE(port.messages().empty());
}

// The rows cover a missing file, an empty file, CRLF and LF endings, a trailing slash, extra
// lines, and a folder that does not exist. They also cover a path naming a file, a bare letter and
// a relative name; only absolute existing folders are accepted.
INSTANTIATE_TEST_SUITE_P(Table, StartFolderLines,
                         ::testing::Values(StartFolderCase{"NoFile", nullptr, "<home>"},
                                           StartFolderCase{"EmptyFile", "", "<home>"},
                                           StartFolderCase{"Folder", "<data>\r\n", "/data"},
                                           StartFolderCase{"TrailingSlashAndLf", "<data>/sub/\n", "/data/sub"},
                                           StartFolderCase{"OnlyTheFirstLineCounts", "<data>\r\n/\r\n", "/data"},
                                           StartFolderCase{"RemovedFolder", "<data>/gone\r\n", "<home>"},
                                           StartFolderCase{"AFileNotAFolder", "/etc/hostname\r\n", "<home>"},
                                           StartFolderCase{"DriveLetter", "d\r\n", "<home>"},
                                           StartFolderCase{"RelativeName", "data\r\n", "<home>"}),
                         [](const ::testing::TestParamInfo<StartFolderCase>& info) {
                             // The row name becomes the test's suffix, so each name must be unique
                             // and a valid identifier.
                             return std::string(info.param.name);
                         });

TEST_F(StartFolderTest, WithoutAHomeFolderTheRootIsTheDefault)
{
    // The override nests inside the fixture's HOME guard and is undone first.
    ScopedEnvironment noHome("HOME", m_folder.path() + "/no-such-home");
    // The password database may still know a home; only when it names nothing usable is "/" left.
    const std::string chosen = ChooseDefaultFolder(std::nullopt);
    // Only the absolute form is checked, because the fallback home depends on the machine.
    EXPECT_TRUE(chosen == "/" || chosen.front() == '/');
    // An explicit root is kept as "/", not trimmed to an empty string.
    EXPECT_EQ(ChooseDefaultFolder(std::string("/")), "/");
}

TEST_F(StartFolderTest, ChangingTheFolderWritesItAndAppliesIt)
{
    // Under umask 022 a file made with default permissions would come out 0644, so 0600 shows the
    // mode does not depend on the umask.
    const test::ScopedUmask umask(022);
    ScriptedInteraction port;
    ApplicationContext context(port);
    const std::string file = StartFolderFilePath();
    LoadDefaultFolder(context, file);

    // The trailing slash is given on purpose; it is stripped both in the context and in the stored
    // line.
    const DefaultFolderResult result = ChangeDefaultFolder(context, data() + "/sub/", file);
    EXPECT_EQ(result.change, DefaultFolderChange::Changed);
    EXPECT_EQ(test::permissionsOf(file), 0600); // a setting is its owner's alone
    EXPECT_EQ(context.defaultFolder(), data() + "/sub");
    EXPECT_EQ(context.defaultArchiveName(), data() + "/sub/arch1");
    // The stored form is the folder followed by CRLF.
    EXPECT_EQ(readFile(file), data() + "/sub\r\n");

    // The next start finds it.
    ApplicationContext next(port);
    // A second context loading the same file stands in for the next start of the program.
    LoadDefaultFolder(next, file);
    EXPECT_EQ(next.defaultFolder(), data() + "/sub");
}

TEST_F(StartFolderTest, RefusedChangesKeepTheOldFolderAndSayWhy)
{
    ScriptedInteraction port;
    ApplicationContext context(port);
    const std::string file = StartFolderFilePath();
    // A successful change first, so the later refusals have a known folder that they must leave in
    // place.
    ASSERT_EQ(ChangeDefaultFolder(context, data(), file).change, DefaultFolderChange::Changed);

    const DefaultFolderResult missing = ChangeDefaultFolder(context, data() + "/gone", file);
    EXPECT_EQ(missing.change, DefaultFolderChange::NotAFolder);
    // The message repeats the folder exactly as it was asked for.
    EXPECT_EQ(missing.message, "Folder " + data() + "/gone does not exist");
    const DefaultFolderResult letter = ChangeDefaultFolder(context, "d", file);
    // A relative name such as "d" is refused with the same wording as a missing folder.
    EXPECT_EQ(letter.message, "Folder d does not exist");

    {
        // Each fault guard sits in its own block, so it is gone before the next case runs.
        FaultGuard failOpen(FileOperation::Open, 1, EACCES);
        const DefaultFolderResult created = ChangeDefaultFolder(context, home(), file);
        // An open failing with EACCES is reported as CannotCreate, with the file name quoted.
        EXPECT_EQ(created.change, DefaultFolderChange::CannotCreate);
        EXPECT_EQ(created.message, "No access in creating file \"" + file + "\"");
    }
    {
        FaultGuard failWrite(FileOperation::Write, 1, ENOSPC);
        const DefaultFolderResult written = ChangeDefaultFolder(context, home(), file);
        // A write failing with ENOSPC is reported as CannotWrite. The message still says "No
        // access".
        EXPECT_EQ(written.change, DefaultFolderChange::CannotWrite);
        EXPECT_EQ(written.message, "No access in writing to file \"" + file + "\"");
    }
    // Neither the refusals nor the two failed writes moved the folder set by the first change.
    EXPECT_EQ(context.defaultFolder(), data());
    EXPECT_EQ(context.defaultArchiveName(), data() + "/arch1");
}

// Each dialog starts in the given folder. Save dialogs propose a full path, open and input dialogs
// propose a bare name, and OpenKeyFile proposes nothing.
TEST(FileDialogStarts, ProposeTheNamesOfEachDialog)
{
    const std::string folder = "/home/anna";
    struct Expected {
        FileDialog dialog;
        const char* proposed;
    };
    for (const Expected& each :
         {Expected{FileDialog::OpenTextFile, "text1"}, Expected{FileDialog::OpenArchive, "arch1"},
          Expected{FileDialog::SaveTextFile, "/home/anna/text1"}, Expected{FileDialog::OpenKeyFile, ""},
          Expected{FileDialog::SaveKeyFile, "/home/anna/param1"}, Expected{FileDialog::InputKeyFile, "param1"},
          Expected{FileDialog::SaveArchive, "/home/anna/arch1"}}) {
        const FileDialogStart start = FileDialogStartFor(each.dialog, folder);
        EXPECT_EQ(start.folder, folder);
        // Streaming the enum value as an int names the failing dialog in the test output.
        EXPECT_EQ(start.proposedName, each.proposed) << static_cast<int>(each.dialog);
    }
    // With the root folder, the name is joined without a doubled slash.
    EXPECT_EQ(FileDialogStartFor(FileDialog::SaveArchive, "/").proposedName, "/arch1");
}

} // namespace
} // namespace zorv
