/*
 * Exercises WipeRun and WipeNameRound against real files in a temporary folder. The fixture builds
 * an EntryList of selection entries and a scripted port that answers the engine's messages. Fault
 * injection makes deletes or renames fail and counts file operations, so tests can check how many
 * writes and renames a wipe makes and how failures are reported. Two ciphers seeded alike let a
 * test predict the keystream the engine wrote or the random names it drew.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "WipeTestSupport.h"
#include "list/EntryList.h"
#include "platform/FaultInjection.h"
#include "wipe/RandomName.h"
#include "wipe/WipeContent.h"
#include "wipe/WipeName.h"
#include "wipe/WipeRun.h"

namespace zorv {
namespace {

// Each test gets its own folder, port, list and ciphers; cipher is handed to the engine, while
// reference stays with the test to replay the same draws.
class WipeRunTest : public ::testing::Test {
protected:
    WipeRunTest()
    {
        test::seed(cipher);
        test::seed(reference);
        list.ChainInit();
    }

    // Appends an entry without touching the disk and sets its selection state; size is the byte
    // count the entry records.
    SelectionEntry* add(int kind, const std::string& path, std::uint8_t state, std::int64_t size = 0)
    {
        SelectionEntry* entry = list.ChainAppend(kind, path, 0, size, 0, 0);
        entry->setState(state);
        return entry;
    }
    // Writes the file first, so the entry's recorded size equals the content actually on disk.
    SelectionEntry* addFile(const std::string& path, const std::string& content, std::uint8_t state = kStateSelected,
                            int kind = kKindFile)
    {
        test::writeFile(path, content);
        return add(kind, path, state, static_cast<std::int64_t>(content.size()));
    }

    test::TemporaryFolder disk;
    test::WipePort port;
    ZorvCipher cipher;
    ZorvCipher reference;
    EntryList list;
};

// x, x/y and x/y/z hold only one selected file between them, so once it is wiped they are all
// empty. The keep folder holds an ignored file, so it and top must survive. Progress reports only
// the three selected files, in list order.
TEST_F(WipeRunTest, SelectedFilesAndTheFoldersLeftEmptyGoBottomUpAndUnselectedMaterialStays)
{
    const std::string top = disk.file("top") + "/";
    add(kKindTopFolder, top, kStateSelected);
    addFile(top + "a.txt", test::pattern(700));
    add(kKindFolder, top + "x/", kStateSelected);
    add(kKindFolder, top + "x/y/", kStateSelected);
    add(kKindFolder, top + "x/y/z/", kStateSelected);
    addFile(top + "x/y/z/deep", test::pattern(300000));
    add(kKindFolder, top + "keep/", kStateNewFolder);
    SelectionEntry* wipedThere = addFile(top + "keep/wiped", test::pattern(10));
    addFile(top + "keep/kept", "unselected", kStateIgnored);
    add(kKindFolder, top + "empty/", kStateSelected);
    test::makeFolder(top + "empty");
    const std::string outside = test::writeFile(disk.file("outside"), "not on the list");

    WipeRun run(list, port, cipher, 2);
    EXPECT_EQ(run.WipeSelectedFiles(WipeSelection::WipeButton), 0);
    run.WipeEmptyFolders();

    EXPECT_EQ(run.flags(), 0);
    EXPECT_TRUE(port.messages().empty());
    // Only the folder with the unselected file and that file are left, under their own names,
    // so the top folder (not empty) stays too.
    EXPECT_EQ(test::namesIn(top), std::vector<std::string>{"keep"});
    EXPECT_EQ(test::namesIn(top + "keep"), std::vector<std::string>{"kept"});
    EXPECT_EQ(test::readFile(top + "keep/kept"), "unselected");
    EXPECT_EQ(test::readFile(outside), "not on the list");
    // A wiped entry is marked removed in both its kind and its state.
    EXPECT_EQ(wipedThere->kind(), kKindRemoved);
    EXPECT_EQ(wipedThere->state(), kStateRemoved);
    EXPECT_EQ(list.checkIndexes(), "");
    EXPECT_EQ(port.progressDetails(),
              (std::vector<std::string>{top + "a.txt", top + "x/y/z/deep", top + "keep/wiped"}));
}

// kSize is one full block plus five bytes, so each of the 35 rounds makes two writes (70 in all)
// and one rename (35 in all). The final name keeps the 17-character length and uses only the
// alphabet.
TEST_F(WipeRunTest, ThirtyFiveRoundsOverwriteAndRenameThirtyFiveTimesKeepingTheNameLength)
{
    const std::string name = "a name of 17 char";
    constexpr std::size_t kSize = kWipeBlockSize + 5; // two writes per round
    const std::string path = disk.file(name);
    addFile(path, test::pattern(kSize), kStateSelected, kKindTopFile);
    // The delete fails once and is not retried: the file stays for inspection.
    port.expectQuestion("", kButtonYes);

    // Constructed without a fault, this guard only counts; the single delete failure is armed
    // separately below.
    FaultGuard counting;
    armFault(FileOperation::Delete, 1, EACCES);
    WipeRun run(list, port, cipher, 35);
    EXPECT_EQ(run.WipeSelectedFiles(WipeSelection::WipeButton), kWipeErrors);

    EXPECT_EQ(fileOperationCount(FileOperation::Write), 70u);
    EXPECT_EQ(fileOperationCount(FileOperation::Rename), 35u);
    const std::vector<std::string> left = test::namesIn(disk.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].size(), name.size());
    EXPECT_TRUE(test::fromAlphabet(left[0])) << left[0];
    // What stays on the disk is the last round's keystream.
    test::keystream(reference, 34 * kSize);
    EXPECT_EQ(test::readFile(disk.file(left[0])), test::keystream(reference, kSize));

    // The only message is the delete failure, answered Yes to keep the file, which is why
    // WipeSelectedFiles returns kWipeErrors.
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0].text,
              "No access in logical erasing of file " + path +
                  ". File content was successfully wiped. File name could change. Current name of the file is " +
                  disk.file(left[0]) + ". File still exists. Abort further attempts to logically erase the file?");
    EXPECT_EQ(port.messages()[0].buttons, test::kFailureButtons);
    EXPECT_EQ(port.messages()[0].kind, MessageKind::Error);
}

// Mode 0444 removes write permission, so the engine must restore owner write access before
// overwriting. The failed delete keeps the renamed file so that its mode and one round of
// keystream can be checked.
TEST_F(WipeRunTest, AReadOnlyFileIsMadeWritableThenWiped)
{
    const std::string path = disk.file("ro");
    addFile(path, test::pattern(4000), kStateSelected, kKindTopFile);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    port.expectQuestion("", kButtonYes); // keep it through a failed delete to look at it

    FaultGuard fault(FileOperation::Delete, 1, EACCES);
    WipeRun run(list, port, cipher, 1);
    run.WipeSelectedFiles(WipeSelection::WipeButton);

    const std::vector<std::string> left = test::namesIn(disk.path());
    ASSERT_EQ(left.size(), 1u);
    struct stat status {};
    ASSERT_EQ(::stat(disk.file(left[0]).c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(test::readFile(disk.file(left[0])), test::keystream(reference, 4000));
}

// Links are renamed and removed but never written through. Three links over three rounds make nine
// renames, and the count expects three more on top. The targets and the folder they live in stay
// untouched.
TEST_F(WipeRunTest, SymbolicLinksAreRenamedAndRemovedAndTheirTargetsLeftAlone)
{
    const std::string targetFile = test::writeFile(disk.file("elsewhere/secret"), "keep me");
    const std::string targetFolder = test::makeFolder(disk.file("elsewhere/folder"));
    test::writeFile(targetFolder + "/inside", "keep me too");
    const std::string sel = test::makeFolder(disk.file("sel"));
    ASSERT_EQ(::symlink(targetFile.c_str(), (sel + "/to-file").c_str()), 0);
    ASSERT_EQ(::symlink(targetFolder.c_str(), (sel + "/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink(disk.file("nowhere").c_str(), (sel + "/broken").c_str()), 0);
    add(kKindTopFolder, sel + "/", kStateSelected);
    add(kKindFile, sel + "/to-file", kStateSelected, 7); // a walk lists a link to a file as the file
    add(kKindTopFile, sel + "/to-folder", kStateSelected);
    add(kKindTopFile, sel + "/broken", kStateSelected);

    FaultGuard counting;
    WipeRun run(list, port, cipher, 3);
    EXPECT_EQ(run.WipeSelectedFiles(WipeSelection::WipeButton), 0);
    run.WipeEmptyFolders();

    EXPECT_EQ(fileOperationCount(FileOperation::Write), 0u);
    EXPECT_EQ(fileOperationCount(FileOperation::Rename), 3u * 3u + 3u);
    EXPECT_FALSE(test::exists(sel));
    EXPECT_EQ(test::readFile(targetFile), "keep me");
    EXPECT_EQ(test::readFile(targetFolder + "/inside"), "keep me too");
    EXPECT_EQ(test::namesIn(disk.file("elsewhere")), (std::vector<std::string>{"folder", "secret"}));
}

// The first three names the reference draws already exist, so the engine's first three draws
// collide. Each collision costs one rename attempt, and the fourth draw succeeds, giving four
// renames. The taken files keep their content, so a collision never overwrites them.
TEST_F(WipeRunTest, ANameThatIsTakenCostsOneAttemptAndTheOtherFileIsNotTouched)
{
    const std::string folder = disk.path() + "/";
    std::vector<std::string> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(RandomName(reference, 4));
        test::writeFile(folder + taken.back(), "taken " + std::to_string(i));
    }
    const std::string free = RandomName(reference, 4);
    test::writeFile(folder + "name", "mine");

    std::string current = "name";
    FaultGuard counting;
    ASSERT_TRUE(WipeNameRound(cipher, folder, current));
    EXPECT_EQ(current, free);
    EXPECT_EQ(fileOperationCount(FileOperation::Rename), 4u);
    EXPECT_EQ(test::readFile(folder + free), "mine");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::readFile(folder + taken[static_cast<std::size_t>(i)]), "taken " + std::to_string(i));
    }
}

// Every rename fails from the first attempt on, so the round gives up after kRenameAttempts tries
// and returns false. The name and the content stay as they were.
TEST_F(WipeRunTest, AHundredFailedAttemptsEndTheRoundWithNothingChanged)
{
    const std::string folder = disk.path() + "/";
    test::writeFile(folder + "name", "mine");
    std::string current = "name";
    FaultGuard fault(FileOperation::Rename, 1, EACCES, FaultRepeat::FromThenOn);
    EXPECT_FALSE(WipeNameRound(cipher, folder, current));
    EXPECT_EQ(fileOperationCount(FileOperation::Rename), static_cast<std::uint64_t>(kRenameAttempts));
    EXPECT_EQ(current, "name");
    EXPECT_EQ(test::readFile(folder + "name"), "mine");
}

// Renames fail from the start, so the first name round reports a failure. While that question is
// open, the handler clears the faults, restarts counting and arms one delete failure. Retry then
// repeats the failed round and the second round follows, giving the two renames counted after the
// restart.
TEST_F(WipeRunTest, RetryAfterAFailedNameRoundRepeatsThatRound)
{
    const std::string path = disk.file("orig");
    addFile(path, "content", kStateSelected, kKindTopFile);
    // While the user reads the message the renaming starts to work; the delete fails once
    // afterwards, so what became of the name can be seen.
    const std::string nameFailure =
        "No access in wiping the name of file " + path + ". File name could change. Current name of the file is " +
        path +
        ". File content was wiped. Try to wipe other files in this folder and retry to wipe this file. Abort further "
        "wiping of the name of the file?";
    // Runs before the scripted answer is returned, so the engine sees the changed faults when it
    // retries.
    port.onQuestion = [&](const std::string& text) {
        if (text == nameFailure) {
            disarmFaults();
            startCountingFileOperations();
            armFault(FileOperation::Delete, 1, EACCES);
        }
    };
    port.expectQuestion(nameFailure, kButtonRetry);
    // The second scripted answer, Yes, keeps the file when the delete fails.
    port.expectQuestion("", kButtonYes);

    FaultGuard fault(FileOperation::Rename, 1, EACCES, FaultRepeat::FromThenOn);
    WipeRun run(list, port, cipher, 2);
    EXPECT_EQ(run.WipeSelectedFiles(WipeSelection::WipeButton), kWipeErrors); // the delete's Yes
    EXPECT_EQ(fileOperationCount(FileOperation::Rename), 2u) << "the failed round and the next one";
    const std::vector<std::string> left = test::namesIn(disk.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0], "orig");
    // The new name keeps the four-character length of "orig".
    EXPECT_EQ(left[0].size(), 4u);
}

// Only entries marked kScanEncrypted and in a selected or overwrite state are wiped. The unmarked
// file and the ignored one stay, so the skipped folder survives while done is emptied and removed.
TEST_F(WipeRunTest, AfterEncryptionOnlyFilesMarkedAsEncryptedCorrectlyAreWiped)
{
    const std::string top = disk.file("top") + "/";
    add(kKindTopFolder, top, kStateSelected);
    add(kKindFolder, top + "done/", kStateSelected);
    addFile(top + "done/added", "a")->setPendingScan(kScanEncrypted);
    addFile(top + "done/overwritten", "b", kStateOverwrite)->setPendingScan(kScanEncrypted);
    add(kKindFolder, top + "skipped/", kStateSelected);
    addFile(top + "skipped/not-encrypted", "c");
    addFile(top + "skipped/ignored", "d", kStateIgnored)->setPendingScan(kScanEncrypted);

    WipeRun run(list, port, cipher, 1);
    EXPECT_EQ(run.WipeSelectedFiles(WipeSelection::AfterEncryption), 0);
    run.WipeEmptyFolders();

    EXPECT_EQ(test::namesIn(top), std::vector<std::string>{"skipped"});
    EXPECT_EQ(test::namesIn(top + "skipped"), (std::vector<std::string>{"ignored", "not-encrypted"}));
    EXPECT_EQ(test::readFile(top + "skipped/not-encrypted"), "c");
}

} // namespace
} // namespace zorv
