/*
 * Checks how a wipe run reacts when one file operation fails and the user answers the error
 * message it shows. In the parameterised test, two files are listed and the fault hits the first
 * occurrence of the chosen operation, either once or from then on. Each case gives the answers,
 * the state expected for each file, the flags returned and whether the run ended by Break. The
 * message is compared word for word with kFileFailureMessages after the placeholders are spliced
 * in. The current name is read from disk at the moment the question is asked. A second fixture
 * does the same for the empty-folder pass over top/ with a/ and b/.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

#include "WipeTestSupport.h"
#include "list/EntryList.h"
#include "platform/FaultInjection.h"
#include "wipe/WipeRun.h"

namespace zorv {
namespace {

// What became of an item after the run.
enum class Left {
    Intact,  // same name, same content
    Wiped,   // same name, content overwritten
    Renamed, // only under a random name
    Gone,
};

// The message each failing operation shows, word for word: <path> stands for the file's full
// path, <current> for its folder joined with the name it has when the message is shown.
struct FailureMessage {
    FileOperation operation;
    const char* text;
    // This is the exact set of buttons the message must offer.
    int buttons;
};

// clang-format off
const FailureMessage kFileFailureMessages[] = {
    {FileOperation::SetAttributes,
     "No access in setting attributes of file <path>. Ignore this problem?",
     test::kFailureButtons},
    {FileOperation::Open,
     "No access in opening file <path>. The file was not wiped and not erased. Abort wiping this file?",
     test::kFailureButtons},
    {FileOperation::Write,
     "No access in writing to file <path>. The file could be partially wiped but still exists. "
     "Abort further wiping this file?",
     test::kFailureButtons},
    {FileOperation::Rename,
     "No access in wiping the name of file <path>. File name could change. Current name of the file is <current>. "
     "File content was wiped. Try to wipe other files in this folder and retry to wipe this file. "
     "Abort further wiping of the name of the file?",
     test::kFailureButtons},
    {FileOperation::Delete,
     "No access in logical erasing of file <path>. File content was successfully wiped. File name could change. "
     "Current name of the file is <current>. File still exists. Abort further attempts to logically erase the file?",
     test::kFailureButtons},
};
// clang-format on

const FailureMessage& fileFailureMessage(FileOperation operation)
{
    // The message is looked up by operation; an operation that has no row throws, which fails the
    // test instead of comparing against nothing.
    for (const FailureMessage& message : kFileFailureMessages) {
        if (message.operation == operation) {
            return message;
        }
    }
    throw std::logic_error("no message for this operation");
}

std::string replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // is not replaced again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::string spliced(const char* text, const std::string& path, const std::string& current)
{
    // <path> is filled in first, then <current>; both may be empty strings.
    return replaced(replaced(text, "<path>", path), "<current>", current);
}

struct FailureCase {
    const char* name;
    FileOperation operation;
    FaultRepeat repeat;
    std::vector<int> answers;
    bool disarmAtQuestion; // the fault goes away while the user reads the message
    Left first;
    Left second;
    // These are the flags WipeSelectedFiles is expected to return: 0 when every failure was
    // retried away, and kWipeErrors otherwise.
    int flags;
    bool endedByBreak;
};

// gtest prints a failing parameter with this, so failures show the case name.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class WipeFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    WipeFailureTest() { test::seed(cipher); }

    // If the original name is present, the content decides between Intact and Wiped. Otherwise any
    // entry beyond `others` is the file under another name, and an empty folder means it was
    // erased.
    Left whatIsLeft(const std::string& folder, const std::string& name, const std::string& original,
                    std::size_t others) const
    {
        const std::vector<std::string> names = test::namesIn(folder);
        if (test::exists(folder + "/" + name)) {
            return test::readFile(folder + "/" + name) == original ? Left::Intact : Left::Wiped;
        }
        return names.size() > others ? Left::Renamed : Left::Gone;
    }

    test::TemporaryFolder disk;
    test::WipePort port;
    ZorvCipher cipher;
    EntryList list;
};

TEST_P(WipeFailureTest, FilesFollowTheAnswers)
{
    const FailureCase& c = GetParam();
    // Each file in its own folder, so that what is left of it can be told apart.
    const std::string one = test::makeFolder(disk.file("one"));
    const std::string two = test::makeFolder(disk.file("two"));
    const std::string original = test::pattern(3000);
    // A hidden name: its protective attributes are cleared before the wipe.
    const std::string first = test::writeFile(one + "/.first", original);
    const std::string second = test::writeFile(two + "/second", original);
    list.ChainInit();
    list.ChainAppend(kKindTopFile, first, 2, 3000, 0, 0);
    list.ChainAppend(kKindTopFile, second, 2, 3000, 0, 0);
    for (const int answer : c.answers) {
        port.expectQuestion("", answer);
    }
    // The name the first file has while its message is read: a message about the name or the
    // erasing shows it.
    std::string currentName;
    // A snapshot is taken while the question is open: if the folder holds exactly one entry, that
    // entry's full path is the current name; otherwise it is empty. Faults can be disarmed here so
    // that a Retry on a FromThenOn fault succeeds.
    port.onQuestion = [&](const std::string&) {
        const std::vector<std::string> names = test::namesIn(one);
        currentName = names.size() == 1 ? one + "/" + names[0] : "";
        if (c.disarmAtQuestion) {
            disarmFaults();
        }
    };

    int flags = 0;
    bool endedByBreak = false;
    {
        // The guard's scope ends before the checks below, so reading files afterwards is not
        // faulted.
        FaultGuard fault(c.operation, 1, EACCES, c.repeat);
        WipeRun run(list, port, cipher, 2);
        flags = run.WipeSelectedFiles(WipeSelection::WipeButton);
        endedByBreak = run.endedByBreak();
    }

    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(endedByBreak, c.endedByBreak);
    EXPECT_TRUE(port.allQuestionsAsked());
    // In every case, exactly one message must appear, whether the answer was Retry, Yes, Yes to
    // All or Break.
    ASSERT_EQ(port.messages().size(), 1u);
    const test::WipePort::Message& message = port.messages()[0];
    const FailureMessage& expected = fileFailureMessage(c.operation);
    EXPECT_EQ(message.text, spliced(expected.text, first, currentName));
    EXPECT_EQ(message.buttons, expected.buttons);
    EXPECT_EQ(message.kind, MessageKind::Error);
    // Both folders are checked against a count of 0, so any entry left without its original name
    // counts as Renamed.
    EXPECT_EQ(whatIsLeft(one, ".first", original, 0), c.first);
    EXPECT_EQ(whatIsLeft(two, "second", original, 0), c.second);
}

// Short aliases keep each case row of the table on one or two lines.
constexpr int kYes = kButtonYes;
constexpr int kRetry = kButtonRetry;
constexpr int kAll = kButtonYesToAll;
constexpr int kBreak = kButtonBreak;
constexpr FaultRepeat kOnce = FaultRepeat::Once;
constexpr FaultRepeat kAlways = FaultRepeat::FromThenOn;
constexpr FileOperation kOpen = FileOperation::Open;
constexpr FileOperation kWrite = FileOperation::Write;
constexpr FileOperation kRename = FileOperation::Rename;
constexpr FileOperation kDelete = FileOperation::Delete;
constexpr FileOperation kAttributes = FileOperation::SetAttributes;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Answers, WipeFailureTest,
    ::testing::Values(
        FailureCase{"attributes retried", kAttributes, kOnce, {kRetry}, false, Left::Gone, Left::Gone, 0, false},
        FailureCase{"attributes ignored", kAttributes, kOnce, {kYes}, false, Left::Gone, Left::Gone, kWipeErrors,
                    false},
        FailureCase{"attributes break", kAttributes, kOnce, {kBreak}, false, Left::Intact, Left::Intact, kWipeErrors,
                    true},
        FailureCase{"open retried", kOpen, kOnce, {kRetry}, false, Left::Gone, Left::Gone, 0, false},
        FailureCase{"open skipped", kOpen, kOnce, {kYes}, false, Left::Intact, Left::Gone, kWipeErrors, false},
        FailureCase{"open skipped for all", kOpen, kAlways, {kAll}, false, Left::Intact, Left::Intact, kWipeErrors,
                    false},
        FailureCase{"open break", kOpen, kOnce, {kBreak}, false, Left::Intact, Left::Intact, kWipeErrors, true},
        FailureCase{"write retried", kWrite, kOnce, {kRetry}, false, Left::Gone, Left::Gone, 0, false},
        FailureCase{"write skipped", kWrite, kOnce, {kYes}, false, Left::Intact, Left::Gone, kWipeErrors, false},
        FailureCase{"rename retried", kRename, kAlways, {kRetry}, true, Left::Gone, Left::Gone, 0, false},
        FailureCase{"rename given up, erased anyway", kRename, kAlways, {kYes}, true, Left::Gone, Left::Gone,
                    kWipeErrors, false},
        FailureCase{"rename given up for all", kRename, kAlways, {kAll}, false, Left::Gone, Left::Gone, kWipeErrors,
                    false},
        FailureCase{"rename break", kRename, kAlways, {kBreak}, false, Left::Wiped, Left::Intact, kWipeErrors, true},
        FailureCase{"erase retried", kDelete, kOnce, {kRetry}, false, Left::Gone, Left::Gone, 0, false},
        FailureCase{"erase given up", kDelete, kOnce, {kYes}, false, Left::Renamed, Left::Gone, kWipeErrors, false},
        FailureCase{"erase given up for all", kDelete, kAlways, {kAll}, false, Left::Renamed, Left::Renamed,
                    kWipeErrors, false},
        FailureCase{"erase break", kDelete, kOnce, {kBreak}, false, Left::Renamed, Left::Intact, kWipeErrors, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        // gtest test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; "open skipped for all" becomes "open_skipped_for_all".
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });
// clang-format on

// Empty folders: top/ holds a/ and b/; a pass removes a/ and b/, the next one top/.
class WipeFolderFailureTest : public ::testing::Test {
protected:
    // top/ is listed first and its subfolders after it; the fixture comment above gives the
    // removal order.
    WipeFolderFailureTest()
    {
        test::seed(cipher);
        top = test::makeFolder(disk.file("top")) + "/";
        test::makeFolder(top + "a");
        test::makeFolder(top + "b");
        list.ChainInit();
        list.ChainAppend(kKindTopFolder, top, 2, 0, 0, 0);
        list.ChainAppend(kKindFolder, top + "a/", 2, 0, 0, 0);
        list.ChainAppend(kKindFolder, top + "b/", 2, 0, 0, 0);
    }

    int run(FileOperation operation, FaultRepeat repeat)
    {
        // The fault lasts only for this run, and the flags the run gathered are returned.
        FaultGuard fault(operation, 1, EACCES, repeat);
        WipeRun wipe(list, port, cipher, 3);
        wipe.WipeEmptyFolders();
        return wipe.flags();
    }

    test::TemporaryFolder disk;
    test::WipePort port;
    ZorvCipher cipher;
    EntryList list;
    std::string top;
};

TEST_F(WipeFolderFailureTest, ARemovalRetriedSucceeds)
{
    // a/ has its random name when the message is shown; b/ is not touched before.
    std::string current;
    // Every entry of top/ other than "b" is taken as a/ under its new name.
    port.onQuestion = [&](const std::string&) {
        for (const std::string& name : test::namesIn(top)) {
            current = name == "b" ? current : top + name;
        }
    };
    port.expectQuestion("", kButtonRetry);
    EXPECT_EQ(run(FileOperation::RemoveFolder, FaultRepeat::Once), 0);
    EXPECT_FALSE(test::exists(top));
    ASSERT_EQ(port.messages().size(), 1u);
    // The new name keeps the length of "a", so the current path is one character longer than top.
    EXPECT_EQ(current.size(), top.size() + 1) << current;
    EXPECT_EQ(port.messages()[0].text,
              "No access in logical erasing of folder " + top +
                  "a/. Folder is empty. Folder name could change. Current name of the folder is " + current +
                  ". The folder still exists. Abort further attempts to logically erase the folder?");
    EXPECT_EQ(port.messages()[0].buttons, test::kFailureButtons);
    EXPECT_EQ(port.messages()[0].kind, MessageKind::Error);
}

TEST_F(WipeFolderFailureTest, AFolderNotRemovedKeepsItsParent)
{
    port.expectQuestion("", kButtonYes);
    // With Yes, a/ is left behind, so top/ is not empty and is not removed either.
    EXPECT_EQ(run(FileOperation::RemoveFolder, FaultRepeat::Once), kWipeErrors);
    // a/ stays under a random name of its length, so top/ is not empty and stays.
    const std::vector<std::string> left = test::namesIn(top);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].size(), 1u);
    EXPECT_NE(left[0], "a");
    EXPECT_EQ(port.messages().size(), 1u);
}

TEST_F(WipeFolderFailureTest, BreakEndsTheFolderPassAtOnce)
{
    port.expectQuestion("", kButtonBreak);
    EXPECT_EQ(run(FileOperation::RemoveFolder, FaultRepeat::Once), kWipeErrors);
    const std::vector<std::string> left = test::namesIn(top);
    // Break stops the pass right after a/, leaving two entries: a/ under its random name and b/
    // under its own name.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), "b"), 1) << "no folder after the Break is touched";
    EXPECT_EQ(port.messages().size(), 1u);
}

TEST_F(WipeFolderFailureTest, AFailedNameRoundEndsTheRenamingAndTheFolderIsStillRemoved)
{
    // Every rename fails, so the message gives a/ under its original name; removal still goes
    // ahead afterwards.
    port.expectQuestion("No access in wiping the name of folder " + top +
                            "a/. Folder name could change. Current name of the folder is " + top +
                            "a. Folder is empty. Try to erase other files/folders in this folder and retry to wipe "
                            "this folder. Abort further wiping of the name of the folder?",
                        kButtonYesToAll);
    EXPECT_EQ(run(FileOperation::Rename, FaultRepeat::FromThenOn), kWipeErrors);
    EXPECT_FALSE(test::exists(top));
    ASSERT_EQ(port.messages().size(), 1u) << "Yes to All silences the message for the run";
    EXPECT_EQ(port.messages()[0].buttons, test::kFailureButtons);
}

TEST_F(WipeFolderFailureTest, AReadOnlyFolderWhoseAttributesCannotBeClearedIsAskedAbout)
{
    // a/ is made read-only and the one attempt to change its attributes fails. Yes ignores the
    // problem, so the pass goes on and removes the whole tree, but the flags report errors.
    ASSERT_EQ(::chmod((top + "a").c_str(), 0555), 0);
    port.expectQuestion("No access in setting attributes of folder " + top +
                            "a/ when erasing the folder. Folder is empty. Ignore this problem?",
                        kButtonYes);
    EXPECT_EQ(run(FileOperation::SetAttributes, FaultRepeat::Once), kWipeErrors);
    EXPECT_FALSE(test::exists(top));
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0].buttons, test::kFailureButtons);
}

} // namespace
} // namespace zorv
