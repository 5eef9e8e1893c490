/*
 * Tests saveKeyFiles, which writes a key text into one or more numbered copies after the user
 * confirms. The request carries the key text, the file name, the number of copies, the spacing in
 * KB, whether the 20-byte header follows the key block, and drive lookups that the tests replace
 * with fixed answers. Refusals, free-space checks and questions about existing files or missing
 * folders come before any copy is written. Copies on a fixed drive are then added to a list of
 * saved keys under the config home, while copies on a removable drive are read back instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "KeyFileTestSupport.h"
#include "ScopedUmask.h"
#include "keys/files/KeyFileFormat.h"
#include "keys/files/KeyFileSave.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

// A 16-character key text, so its block has 139 dashes after the mark.
const std::string kKey = "h7Gq2mZp9xLw4TbK";
// The ruler drawn above and below each list in the report.
const std::string kDashes(118, '-');

DriveInfo drive(DriveKind kind, const std::string& mountPoint)
{
    DriveInfo info;
    info.mountPoint = mountPoint;
    info.kind = kind;
    return info;
}

// Every path is reported as lying on the given drive with the given free space, which is 1 TiB
// (2^40 bytes) unless a test asks for less.
KeyFileDrives drivesOf(DriveKind kind, const std::string& mountPoint, std::int64_t free = std::int64_t{1} << 40)
{
    KeyFileDrives drives;
    drives.driveOf = [=](const std::string&) -> Result<DriveInfo> { return drive(kind, mountPoint); };
    drives.freeSpaceOf = [=](const std::string&) -> Result<std::int64_t> { return free; };
    return drives;
}

// The confirmation asked before any copy is written; its text says copy or copies according to the
// count.
std::string saveQuestion(int copies, int spacing, const std::string& name)
{
    return "Save " + std::to_string(copies) + (copies == 1 ? " copy" : " copies") + " of key with " +
           std::to_string(spacing) + " KB space to file " + name + "?";
}

// Yes to this question keeps the existing file, and No writes over it.
std::string existsQuestion(const std::string& name)
{
    return "File " + name +
           " already exists. Make sure it does not contain a needed key or whether it should not be wiped. Cancel "
           "saving to this file?";
}

// The 156-byte block that a key text takes in a file: the text, the mark, then dashes.
std::string keyBlock(const std::string& key)
{
    return key + "<" + std::string(155 - key.size(), '-');
}

// Rebuilds the information text shown after a save: a title, the good names between rulers, then
// the names saved with errors, each after "ERROR:" and two spaces.
std::string report(const std::string& title, const std::vector<std::string>& good,
                   const std::vector<std::string>& errors)
{
    std::string text = title + "\n" + kDashes + "\n";
    for (const std::string& line : good)
        text += line + "\n";
    text += kDashes + "\n\nNames of key files saved with errors:\n" + kDashes + "\n";
    for (const std::string& name : errors)
        text += "ERROR:  " + name + "\n";
    return text + kDashes;
}

// True only when nobody, the owner included, has a write bit on the file.
bool readOnly(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

class KeyFileSaveTest : public ::testing::Test {
protected:
    KeySaveRequest request(const std::string& name, int copies, int spacing, bool header,
                           DriveKind kind = DriveKind::Fixed) const
    {
        KeySaveRequest r;
        r.keyText = kKey;
        r.fileName = name;
        r.copies = copies;
        r.spacingKB = spacing;
        r.withHeader = header;
        // A fixed drive is mounted at /, and a removable one at /media/usb, which then shows up in
        // the removable-disk message.
        r.drives = drivesOf(kind, kind == DriveKind::Fixed ? "/" : "/media/usb");
        return r;
    }
    // Where the tests expect the list of saved keys, below the config home that config sets.
    std::string listPath() const { return folder.file("config/zorv-ds/saved-keys.txt"); }
    std::string listContent() const { return test::readFileIfPresent(listPath()).value_or(""); }

    // Saves name with the confirmation answered Yes.
    KeySaveResult save(const KeySaveRequest& r)
    {
        // Queues the confirmation built from the request's own values, so a change to the copies,
        // spacing or name changes the expected text too.
        port.expectQuestion(saveQuestion(r.copies, r.spacingKB, std::string(r.fileName)), kButtonYes);
        return saveKeyFiles(r, port);
    }

    test::TemporaryFolder folder;
    // Declared after folder, so it is built once the folder exists and can point inside it.
    test::ScopedConfigHome config{folder.file("config")};
    test::StrictInteraction port;
};

TEST_F(KeyFileSaveTest, ThreeCopiesWithHeaderAndSpacingOnAHardDrive)
{
    const std::string name = folder.file("KEY.TXT");
    const std::vector<std::string> copies = {name, folder.file("KEY_1.TXT"), folder.file("KEY_2.TXT")};
    const KeySaveResult result = save(request(name, 3, 50, true));

    EXPECT_EQ(result.outcome, KeySaveOutcome::Saved);
    EXPECT_EQ(result.saved, 3);
    EXPECT_TRUE(port.allQuestionsAsked());
    // Each copy is 156 bytes of block, 20 bytes of header and 50 × 1000 spacing bytes: 156 + 20 +
    // 50000 = 50176.
    const std::string expected = keyBlock(kKey) + "sxa58dvb3k2z74gp9eck" + std::string(50000, '*');
    ASSERT_EQ(expected.size(), 50176u);
    for (const std::string& copy : copies) {
        EXPECT_EQ(test::readFileIfPresent(copy), expected) << copy;
        EXPECT_TRUE(readOnly(copy)) << copy;
    }
    // Each copy's full path is appended to the list on a line ending in CR LF.
    EXPECT_EQ(listContent(), name + "\r\n" + copies[1] + "\r\n" + copies[2] + "\r\n");

    // The two messages are the confirmation and the success report, which names the first two
    // copies and the last one after an ellipsis.
    ASSERT_EQ(port.messages().size(), 2u);
    EXPECT_EQ(port.messages()[1].text, "3 copies of key were successfully saved to files " + name + " and " +
                                           folder.file("KEY_1.TXT") + " ... " + folder.file("KEY_2.TXT"));
    EXPECT_EQ(port.messages()[1].kind, MessageKind::Information);
    EXPECT_EQ(port.progressHeadlines(), std::vector<std::string>{"Saving keys..."});
    // Each copy gets a progress detail with its number and path, joined by three dashes with two
    // spaces on each side.
    EXPECT_EQ(port.progressDetails().front(), "Key copy No 1  ---  " + name);
    EXPECT_TRUE(port.progressFinished());
    ASSERT_EQ(port.informationTexts().size(), 1u);
    EXPECT_EQ(port.informationTexts()[0], report("Names of correctly saved key files:", copies, {}));
}

TEST_F(KeyFileSaveTest, OneAndTwoCopiesWithoutHeaderOrSpacing)
{
    const std::string one = folder.file("one.txt");
    EXPECT_EQ(save(request(one, 1, 0, false)).outcome, KeySaveOutcome::Saved);
    // Without a header or spacing, the file is the block alone.
    EXPECT_EQ(test::readFileIfPresent(one), keyBlock(kKey));
    EXPECT_EQ(port.messages().back().text, "1 copy of key was successfully saved to file " + one);

    const std::string two = folder.file("two.txt");
    EXPECT_EQ(save(request(two, 2, 0, false)).outcome, KeySaveOutcome::Saved);
    // With two copies, the report names both files and uses no ellipsis.
    EXPECT_EQ(test::readFileIfPresent(folder.file("two_1.txt")), keyBlock(kKey));
    EXPECT_EQ(port.messages().back().text,
              "2 copies of key were successfully saved to files " + two + " and " + folder.file("two_1.txt"));
}

// A dot in a folder name is not the key file's extension: the copies stay beside the key.
TEST_F(KeyFileSaveTest, CopiesOfANameWithoutExtensionUnderADottedFolderStayInThatFolder)
{
    const std::string keys = folder.file(".config/keys");
    std::filesystem::create_directories(keys);
    const std::string name = keys + "/param";
    EXPECT_EQ(save(request(name, 3, 0, false)).outcome, KeySaveOutcome::Saved);

    EXPECT_EQ(test::readFileIfPresent(keys + "/param_1"), keyBlock(kKey));
    EXPECT_EQ(test::readFileIfPresent(keys + "/param_2"), keyBlock(kKey));
    // These are the names a copy would get if the dot in .config were taken for the extension.
    EXPECT_FALSE(std::filesystem::exists(folder.file("_1.config")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("_2.config")));
    EXPECT_EQ(port.messages().back().text, "3 copies of key were successfully saved to files " + name + " and " + keys +
                                               "/param_1 ... " + keys + "/param_2");
}

TEST_F(KeyFileSaveTest, SavedKeysListOnlyGrows)
{
    std::filesystem::create_directories(folder.file("config/zorv-ds"));
    test::writeFile(listPath(), "/earlier/key.txt\r\n");
    // The list is made read-only, yet the save still appends its name after the earlier line.
    ASSERT_EQ(::chmod(listPath().c_str(), 0444), 0);
    const std::string name = folder.file("k.txt");
    EXPECT_EQ(save(request(name, 1, 0, true)).outcome, KeySaveOutcome::Saved);
    EXPECT_EQ(listContent(), "/earlier/key.txt\r\n" + name + "\r\n");
}

// Copies on a removable disk are not listed; they are read back after the user has taken
// the disk out and put it in again.
TEST_F(KeyFileSaveTest, RemovableTargetIsVerifiedInsteadOfListed)
{
    const std::string name = folder.file("KEY.TXT");
    const std::vector<std::string> copies = {name, folder.file("KEY_1.TXT")};
    const KeySaveResult result = save(request(name, 2, 1, true, DriveKind::Removable));

    EXPECT_EQ(result.outcome, KeySaveOutcome::Saved);
    // Each copy's status is Verified rather than Saved, and the list is never created.
    EXPECT_EQ(result.copies, (std::vector<KeyCopyStatus>{KeyCopyStatus::Verified, KeyCopyStatus::Verified}));
    EXPECT_FALSE(std::filesystem::exists(listPath()));
    // The mount point from the drive lookup is named with a colon after it.
    EXPECT_EQ(port.messages().back().text,
              "2 copies of key were successfully saved to files " + name + " and " + copies[1] +
                  ". Files will be verified - TO RESET SYSTEM CACHE, REMOVE DISK FROM DRIVE /media/usb: THEN "
                  "INSERT IT AGAIN AND PRESS OK");
    EXPECT_EQ(port.progressHeadlines().back(), "Verification of saved keys...");
    EXPECT_EQ(port.informationTexts().back(), report("Names of correctly saved and verified key files:", copies, {}));
}

// Lets a test change the disk while the user is asked to take it out.
class DiskSwapInteraction : public test::StrictInteraction {
public:
    std::function<void()> whileDiskIsOut;

protected:
    // Runs whileDiskIsOut when the message asks for the disk to be put back, before the answer
    // lets the verification read the files.
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override
    {
        if (text.ends_with("PRESS OK") && whileDiskIsOut)
            whileDiskIsOut();
        return StrictInteraction::presentMessageBox(text, buttons, kind);
    }
};

TEST_F(KeyFileSaveTest, VerificationFindsBadCopies)
{
    const std::string name = folder.file("KEY.TXT");
    const std::string second = folder.file("KEY_1.TXT");
    const std::string third = folder.file("KEY_2.TXT");
    struct Case {
        const char* what;
        bool corruptSecond;
        bool failFirstRead;
        int answer;
        std::string problem;
        std::string expectedReport;
    };
    // Break during verification marks the copies not yet read as NOT VERIFIED, and the title says
    // that verification was aborted.
    const Case cases[] = {
        {"changed copy, Continue", true, false, kButtonContinue, "Key read from file " + second + " is incorrect!",
         report("Names of correctly saved and verified key files:", {name, third}, {second})},
        {"changed copy, Break", true, false, kButtonBreak, "Key read from file " + second + " is incorrect!",
         report("Names of correctly saved key files (verification was aborted):", {name, "NOT VERIFIED:  " + third},
                {second})},
        {"unreadable copy, Continue", false, true, kButtonContinue,
         "No access in readig first 156 bytes from key file " + name,
         report("Names of correctly saved and verified key files:", {second, third}, {name})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no copies, so none of them is an existing file when saving begins.
        for (const std::string& file : {name, second, third})
            std::filesystem::remove(file);
        DiskSwapInteraction swapPort;
        swapPort.whileDiskIsOut = [&] {
            if (c.corruptSecond) {
                // The saved copy is read-only, so write permission is added before another key's
                // block replaces it.
                std::filesystem::permissions(second, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add);
                test::writeFile(second, keyBlock("another key"));
            }
        };
        swapPort.expectQuestion(saveQuestion(3, 0, name), kButtonYes);
        swapPort.expectQuestion(c.problem, c.answer);
        // Only the first read fails, and it is the read of KEY.TXT.
        const FaultGuard faults = c.failFirstRead ? FaultGuard(FileOperation::Read, 1, EIO) : FaultGuard();
        const KeySaveResult result = saveKeyFiles(request(name, 3, 0, false, DriveKind::Removable), swapPort);
        EXPECT_TRUE(swapPort.allQuestionsAsked());
        // A copy that fails verification still counts as saved; only the report lists it under
        // errors.
        EXPECT_EQ(result.saved, 3);
        EXPECT_EQ(swapPort.informationTexts().back(), c.expectedReport);
    }
}

TEST_F(KeyFileSaveTest, FreeSpaceCountsTheHeaderAlways)
{
    const std::string name = folder.file("k.txt");
    KeySaveRequest r = request(name, 1, 0, false);
    r.drives = drivesOf(DriveKind::Fixed, "/mnt/data", 100);
    port.expectQuestion(saveQuestion(1, 0, name), kButtonYes);
    // Even without a header, the check asks for 156 + 20 = 176 bytes per copy. The drive lookup
    // reports only 100 bytes free.
    port.expectQuestion("Not enough free space on drive /mnt/data:. To save key, 176 B is required and only 100 B is "
                        "available. Free space on this drive or save key on different drive",
                        kButtonBreak);
    const KeySaveResult refused = saveKeyFiles(r, port);
    // Break refuses the save, writes nothing, and tells the caller to clear the file name.
    EXPECT_EQ(refused.outcome, KeySaveOutcome::NotEnoughSpace);
    EXPECT_TRUE(refused.clearFileName);
    EXPECT_FALSE(std::filesystem::exists(name));

    r.copies = 3;
    r.spacingKB = 50;
    port.expectQuestion(saveQuestion(3, 50, name), kButtonYes);
    // Three copies with 50 KB spacing need 3 × 50176 = 150528 bytes, shown as 151 KB; Ignore saves
    // anyway.
    port.expectQuestion("Not enough free space on drive /mnt/data:. To save keys, 151 KB is required and only 100 B "
                        "is available. Free space on this drive or save keys on different drive",
                        kButtonIgnore);
    EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::Saved);
    EXPECT_TRUE(port.allQuestionsAsked());
}

// The checks before anything is written: each refusal says why and writes nothing.
TEST_F(KeyFileSaveTest, RefusalsBeforeWriting)
{
    const std::string name = folder.file("k.txt");
    KeySaveRequest r = request(name, 2, 0, true);

    // The first three refusals come before the confirmation, so no question is queued for them.
    r.keyText = "";
    EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::NoKeyText);
    EXPECT_EQ(port.messages().back().text, "Please input key - use \"Generate key\" button in \"Key generation\" tab");
    const std::string tooLong(156, 'k');
    r.keyText = tooLong;
    EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::KeyTooLong);
    EXPECT_EQ(port.messages().back().text, "Key is longer than 155 characters and cannot be saved");
    r.keyText = kKey;
    r.fileName = "";
    EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::NoFileName);
    EXPECT_EQ(port.messages().back().text, "Please input file name for the key - use \"Save key\" button");
    r.fileName = name;

    // Cancel declines. A folder with the chosen name is found only after the confirmation, which
    // save answers with Yes.
    port.expectQuestion(saveQuestion(2, 0, name), kButtonCancel);
    EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::Declined);

    std::filesystem::create_directory(name);
    const KeySaveResult folderResult = save(r);
    EXPECT_EQ(folderResult.outcome, KeySaveOutcome::NameIsFolder);
    // A folder name asks the caller to clear the file name, while a declined missing folder asks
    // it to focus the field.
    EXPECT_TRUE(folderResult.clearFileName);
    EXPECT_EQ(port.messages().back().text,
              "There exists folder " + name + " with the same name as selected name of key file. Change file name");
    std::filesystem::remove(name);

    test::writeFile(name, "needed");
    port.expectQuestion(saveQuestion(2, 0, name), kButtonYes);
    // Yes to the existing-file question keeps the file: nothing is written and the result is
    // FileKept.
    port.expectQuestion(existsQuestion(name), kButtonYes);
    EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::FileKept);
    EXPECT_EQ(port.messages().back().text, "Key was NOT saved");
    EXPECT_EQ(test::readFileIfPresent(name), "needed");

    const std::string deep = folder.file("a/b/k.txt");
    r.fileName = deep;
    port.expectQuestion(saveQuestion(2, 0, deep), kButtonYes);
    // The missing folder is named with its trailing slash, and No leaves no folder behind.
    port.expectQuestion("Folder " + folder.file("a/b/") + " does not exist. Create it?", kButtonNo);
    const KeySaveResult declined = saveKeyFiles(r, port);
    EXPECT_EQ(declined.outcome, KeySaveOutcome::FolderMissing);
    EXPECT_TRUE(declined.focusFileName);
    EXPECT_FALSE(std::filesystem::exists(folder.file("a")));
    {
        // The guard makes the first folder creation fail, so the save ends with FolderNotCreated.
        const FaultGuard noFolders(FileOperation::CreateFolder, 1, EACCES);
        port.expectQuestion(saveQuestion(2, 0, deep), kButtonYes);
        port.expectQuestion("Folder " + folder.file("a/b/") + " does not exist. Create it?", kButtonYes);
        EXPECT_EQ(saveKeyFiles(r, port).outcome, KeySaveOutcome::FolderNotCreated);
        EXPECT_EQ(port.messages().back().text,
                  "No access in creating folder " + folder.file("a/b/") + ". Key was NOT saved");
    }
    EXPECT_TRUE(port.allQuestionsAsked());
    // None of the refusals got as far as writing the list.
    EXPECT_FALSE(std::filesystem::exists(listPath()));
}

TEST_F(KeyFileSaveTest, ExistingFileAndMissingFolderWhenTheUserAgrees)
{
    const std::string name = folder.file("sub/k.txt");
    port.expectQuestion(saveQuestion(1, 0, name), kButtonYes);
    port.expectQuestion("Folder " + folder.file("sub/") + " does not exist. Create it?", kButtonYes);
    // The missing folder is made on Yes, and the key is saved into it.
    EXPECT_EQ(saveKeyFiles(request(name, 1, 0, false), port).outcome, KeySaveOutcome::Saved);

    // The copy is read-only now; overwriting it makes it writable first.
    port.expectQuestion(saveQuestion(1, 0, name), kButtonYes);
    // No to keeping the file writes the new key's block over the read-only copy.
    port.expectQuestion(existsQuestion(name), kButtonNo);
    KeySaveRequest again = request(name, 1, 0, false);
    again.keyText = "other";
    EXPECT_EQ(saveKeyFiles(again, port).outcome, KeySaveOutcome::Saved);
    EXPECT_EQ(test::readFileIfPresent(name), keyBlock("other"));
    EXPECT_TRUE(port.allQuestionsAsked());
}

// Under the usual umask 022: every copy, the folder made for them and the list of saved key
// files are their owner's alone, and so is a copy written over a file that others could
// read; the copies are then read-only.
TEST_F(KeyFileSaveTest, KeyFilesAndTheirListAreTheOwnersAloneWhateverTheUmask)
{
    // With umask 022, an ordinary new file would be 0644 and a folder 0755, so the modes checked
    // below come from the save itself.
    const test::ScopedUmask umask(022);
    const std::string name = folder.file("sub/k.txt");
    const std::string second = folder.file("sub/k_1.txt");

    port.expectQuestion(saveQuestion(3, 0, name), kButtonYes);
    port.expectQuestion("Folder " + folder.file("sub/") + " does not exist. Create it?", kButtonYes);
    EXPECT_EQ(saveKeyFiles(request(name, 3, 0, false), port).outcome, KeySaveOutcome::Saved);
    EXPECT_EQ(test::permissionsOf(folder.file("sub")), 0700);
    for (const std::string& copy : {name, second, folder.file("sub/k_2.txt")})
        EXPECT_EQ(test::permissionsOf(copy), 0400) << copy;
    EXPECT_EQ(test::permissionsOf(folder.file("config/zorv-ds")), 0700);
    EXPECT_EQ(test::permissionsOf(listPath()), 0600);

    // A copy written over a file that others could read.
    ASSERT_EQ(::chmod(second.c_str(), 0666), 0);
    test::writeFile(second, "readable by all");
    port.expectQuestion(saveQuestion(1, 0, second), kButtonYes);
    port.expectQuestion(existsQuestion(second), kButtonNo);
    EXPECT_EQ(saveKeyFiles(request(second, 1, 0, false), port).outcome, KeySaveOutcome::Saved);
    EXPECT_EQ(test::readFileIfPresent(second), keyBlock(kKey));
    EXPECT_EQ(test::permissionsOf(second), 0400);
    EXPECT_TRUE(port.allQuestionsAsked());
}

// A later copy's name already taken: a folder can only be skipped, a file can be kept,
// overwritten or end the saving.
TEST_F(KeyFileSaveTest, LaterCopyNameTaken)
{
    const std::string name = folder.file("k.txt");
    const std::string second = folder.file("k_1.txt");
    const std::string third = folder.file("k_2.txt");
    struct Case {
        const char* what;
        bool folder;
        int answer;
        std::vector<KeyCopyStatus> statuses;
    };
    using S = KeyCopyStatus;
    // The statuses list the three copies in order; a skipped copy, and every copy after a Break,
    // counts as Error.
    const Case cases[] = {
        {"folder, Continue", true, kButtonContinue, {S::Saved, S::Error, S::Saved}},
        {"folder, Break", true, kButtonBreak, {S::Saved, S::Error, S::Error}},
        {"file, Yes keeps it", false, kButtonYes, {S::Saved, S::Error, S::Saved}},
        {"file, No overwrites it", false, kButtonNo, {S::Saved, S::Saved, S::Saved}},
        {"file, Break", false, kButtonBreak, {S::Saved, S::Error, S::Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder so that copies from earlier cases do not count as
        // existing files.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        if (c.folder)
            std::filesystem::create_directory(second);
        else
            test::writeFile(second, "kept");
        port.expectQuestion(saveQuestion(3, 0, name), kButtonYes);
        port.expectQuestion(c.folder ? "There exists folder " + second +
                                           " with the same name as name of key file copy. This copy of key cannot "
                                           "be saved"
                                     : existsQuestion(second),
                            c.answer);
        const KeySaveResult result = saveKeyFiles(request(name, 3, 0, false), port);
        EXPECT_TRUE(port.allQuestionsAsked());
        EXPECT_EQ(result.copies, c.statuses);
        const bool all = c.statuses[1] == S::Saved;
        // Any copy in Error makes the outcome PartlySaved, reported as an error message with the
        // number of copies actually saved.
        EXPECT_EQ(result.outcome, all ? KeySaveOutcome::Saved : KeySaveOutcome::PartlySaved);
        if (!all) {
            EXPECT_EQ(port.messages().back().text,
                      "Only " + std::to_string(result.saved) +
                          " out of planned 3 key copies were saved. Name of key file: " + name);
            EXPECT_EQ(port.messages().back().kind, MessageKind::Error);
            EXPECT_TRUE(port.informationTexts().back().find("ERROR:  " + second + "\n") != std::string::npos);
        }
        // The third copy exists only when the save went on past the second.
        EXPECT_EQ(std::filesystem::exists(third), c.statuses[2] == S::Saved);
    }
}

// File failures on real files through the platform's fault injection. The list is the
// first file opened and the last one written for each copy.
TEST_F(KeyFileSaveTest, WriteFailuresOfACopy)
{
    const std::string name = folder.file("k.txt");
    const std::string partMessage =
        "Error in writing to key file " + name +
        ". Part of the key was probably written to the file. Check content of the file and if it contains parts of "
        "the key, WIPE this file for security reasons (option \"Add files\" and \"Wipe\" in application's main "
        "window)";
    struct Case {
        const char* what;
        FileOperation operation;
        int nth;
        std::string message;
        int answer;
        KeySaveOutcome outcome;
        std::string listed;
    };
    // With the list opened first, open number 2 is the copy's creation. Writes 1, 3 and 4 are the
    // copy's placeholder, spacing and key block, and write 5 is the list entry.
    const Case cases[] = {
        {"create fails, Retry", FileOperation::Open, 2, "No access in creating key file " + name, kButtonRetry,
         KeySaveOutcome::Saved, name + "\r\n"},
        {"spacing fails, Retry", FileOperation::Write, 3,
         "Error in writing to key file " + name + ". Probably not enough free space on disk", kButtonRetry,
         KeySaveOutcome::Saved, name + "\r\n"},
        {"placeholder fails, Continue", FileOperation::Write, 1,
         "Error in writing to key file " + name + ". Probably not enough free space on disk", kButtonContinue,
         KeySaveOutcome::NoneSaved, ""},
        {"key block fails, Continue", FileOperation::Write, 4, partMessage, kButtonContinue, KeySaveOutcome::NoneSaved,
         ""},
        {"close fails, Break", FileOperation::Close, 1, partMessage, kButtonBreak, KeySaveOutcome::NoneSaved, ""},
        {"listing fails, Continue", FileOperation::Write, 5,
         "No access in writing to file " + listPath() + ". Name of saved key file " + name +
             " was not saved. Keys saved on hard drives should be later WIPED for security reasons. See NOTE [F3]",
         kButtonContinue, KeySaveOutcome::Saved, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        port.expectQuestion(saveQuestion(1, 50, name), kButtonYes);
        port.expectQuestion(c.message, c.answer);
        {
            // The guard covers only this save, so the checks after it run with no injected fault.
            const FaultGuard fault(c.operation, static_cast<std::uint64_t>(c.nth), ENOSPC);
            EXPECT_EQ(saveKeyFiles(request(name, 1, 50, true), port).outcome, c.outcome);
        }
        EXPECT_TRUE(port.allQuestionsAsked());
        // A copy is listed only when its key block was written and the listing itself succeeded.
        EXPECT_EQ(listContent(), c.listed);
        if (c.outcome == KeySaveOutcome::NoneSaved)
            EXPECT_EQ(port.messages().back().text, "None of the planned 1 key copies was saved");
        else
            EXPECT_EQ(test::readFileIfPresent(name)->size(), 50176u);
    }
}

TEST_F(KeyFileSaveTest, SavedKeysListCannotBeOpened)
{
    const std::string name = folder.file("k.txt");
    const std::string message = "No access in opening file \"" + listPath() +
                                "\". Names of saved key files will not be saved. Keys saved on hard drives, here " +
                                name + ", should be later wiped for security reasons. See NOTE [F3]";
    // The first open is the list's, so the copy itself can still be created.
    for (const int answer : {kButtonBreak, kButtonContinue}) {
        port.expectQuestion(saveQuestion(1, 0, name), kButtonYes);
        port.expectQuestion(message, answer);
        const FaultGuard fault(FileOperation::Open, 1, EACCES);
        const KeySaveResult result = saveKeyFiles(request(name, 1, 0, false), port);
        // Break refuses the whole save before any copy is written; Continue saves without listing.
        EXPECT_EQ(result.outcome, answer == kButtonBreak ? KeySaveOutcome::ListRefused : KeySaveOutcome::Saved);
        EXPECT_EQ(std::filesystem::exists(name), answer == kButtonContinue);
    }
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(listContent(), "");
}

TEST_F(KeyFileSaveTest, BreakButtonAsksBeforeStopping)
{
    const std::string name = folder.file("k.txt");
    const std::string question = "Saving keys aborted after saving 1 copies of key. Are you sure to abort?";
    for (const int answer : {kButtonNo, kButtonYes}) {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        test::StrictInteraction breaking;
        // The third progress call falls after the first copy is written, so the question counts 1
        // copy.
        breaking.abortAtProgressCall(3); // start, first copy's detail, first copy's step
        breaking.expectQuestion(saveQuestion(3, 0, name), kButtonYes);
        breaking.expectQuestion(question, answer);
        const KeySaveResult result = saveKeyFiles(request(name, 3, 0, false), breaking);
        EXPECT_TRUE(breaking.allQuestionsAsked());
        // No lets all three copies be written, while Yes stops after the first.
        EXPECT_EQ(result.saved, answer == kButtonYes ? 1 : 3);
        // The second message, after the confirmation, is the abort question.
        EXPECT_EQ(breaking.messages()[1].kind, MessageKind::Question);
    }
}

} // namespace
} // namespace zorv
