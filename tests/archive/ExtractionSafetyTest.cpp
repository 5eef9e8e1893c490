/*
 * Runs extractions whose stored paths climb out of their top-level folder with "..", or whose
 * targets have symbolic links, existing files or folders standing in the way, including for empty
 * files. Each test scripts the expected questions in order, with answers, and then checks the
 * filesystem and the outcome. A folder made by elsewhere() and then checked by expectUntouched is
 * the proof that nothing was written through a link. The last test also checks that a break leaves
 * none of the many empty files that the two read-ahead workers could have made early.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ExtractionFixture.h"
#include "platform/DosDateTime.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// The closing summary of runs that skipped something but were not broken off.
constexpr const char* kFinishedWithErrors = "Decryption proceeded with errors but was finished";

// Extraction must neither leave the folder of an entry's top-level item nor write
// through a symbolic link standing where a folder or file is to be made.
class ExtractionSafetyTest : public ExtractionFixture {
protected:
    // The stored paths need not exist. In ChosenLocation only the part from the top-level item
    // down is used, so docs/fine.txt lands at out/docs/fine.txt.
    std::string stored(const std::string& below) const { return "/home/someone/" + below; }
    std::string chosen() const { return m_folder.file("out"); }
    // A folder outside the target with one file that nothing may change.
    std::string elsewhere()
    {
        const std::string folder = m_folder.file("elsewhere");
        // Like every createFolders check in these tests, a false result means success.
        EXPECT_FALSE(createFolders(folder));
        WriteWholeFile(folder + "/victim.txt", {'k', 'e', 'e', 'p'});
        return folder;
    }
    void expectUntouched(const std::string& folder)
    {
        EXPECT_EQ(ReadWholeFile(folder + "/victim.txt"), (Bytes{'k', 'e', 'e', 'p'}));
        // a.txt and sub are the names that a write through a link to this folder would have made.
        EXPECT_FALSE(pathExists(folder + "/a.txt"));
        EXPECT_FALSE(pathExists(folder + "/sub"));
    }
};

TEST_F(ExtractionSafetyTest, DotDotBelowTopLevelItemIsRefused)
{
    // From out/docs, "../../" reaches m_folder itself, so escaped and escaped.txt would land
    // beside out. fine.txt is the control that must still be written.
    makeArchive({{stored("docs/"), {}, kKindTopFolder},
                 {stored("docs/../../escaped/"), {}, kKindFolder},
                 {stored("docs/../../escaped.txt"), TextBytes(100), kKindFile},
                 {stored("docs/fine.txt"), TextBytes(200), kKindFile}});
    // The two entries are asked about in list order, folder first; answering Yes skips each one
    // alone.
    m_port.expectQuestion("Path of folder " + stored("docs/../../escaped/") +
                              " in archive leads outside the folder of its top-level item. This folder cannot be "
                              "decrypted. Skip this folder?",
                          kButtonYes);
    m_port.expectQuestion("Path of file " + stored("docs/../../escaped.txt") +
                              " in archive leads outside the folder of its top-level item. This file cannot be "
                              "decrypted. Skip this file?",
                          kButtonYes);
    const ExtractionOutcome outcome = run(ExtractionMode::ChosenLocation, chosen());
    EXPECT_EQ(ReadWholeFile(chosen() + "/docs/fine.txt"), TextBytes(200));
    // Two levels above out/docs is m_folder, where the escaped folder and file would appear.
    EXPECT_FALSE(pathExists(m_folder.file("escaped")));
    EXPECT_FALSE(pathExists(m_folder.file("escaped.txt")));
    EXPECT_FALSE(pathExists(chosen() + "/escaped.txt"));
    // The skips make the status WithErrors even though fine.txt was written.
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
    EXPECT_EQ(lastMessage(), kFinishedWithErrors);
}

TEST_F(ExtractionSafetyTest, LinkWhereTopLevelFolderGoesIsRefused)
{
    const std::string outside = elsewhere();
    makeArchive({{stored("docs/"), {}, kKindTopFolder},
                 {stored("docs/sub/"), {}, kKindFolder},
                 {stored("docs/a.txt"), TextBytes(100), kKindFile},
                 {stored("docs/sub/b.txt"), TextBytes(100), kKindFile}});
    ASSERT_FALSE(createFolders(chosen()));
    // A link where the top-level folder goes, pointing at the outside folder.
    ASSERT_EQ(symlink(outside.c_str(), (chosen() + "/docs").c_str()), 0);
    // Only this question is scripted. YesToAll therefore has to cover sub, a.txt and sub/b.txt as
    // well, because another question would fail the test through onUnexpected.
    m_port.expectQuestion("Symbolic link " + chosen() + "/docs stands in the way of decrypted folder " + chosen() +
                              "/docs. This folder cannot be decrypted. Skip this folder?",
                          kButtonYesToAll);
    const ExtractionOutcome outcome = run(ExtractionMode::ChosenLocation, chosen());
    expectUntouched(outside);
    // The link is refused but left as it was, not replaced by a real folder.
    EXPECT_TRUE(isSymlink(chosen() + "/docs"));
    // Neither a.txt nor sub/b.txt was written anywhere.
    EXPECT_EQ(outcome.filesDone, 0);
    EXPECT_EQ(lastMessage(), kFinishedWithErrors);
}

TEST_F(ExtractionSafetyTest, LinkWhereDeeperFolderGoesIsRefused)
{
    const std::string outside = elsewhere();
    makeArchive({{stored("docs/"), {}, kKindTopFolder},
                 {stored("docs/sub/b.txt"), TextBytes(100), kKindFile},
                 {stored("docs/c.txt"), TextBytes(300), kKindFile}});
    // docs is a real folder and only sub below it is a link, so the check must reach past the
    // top-level folder.
    ASSERT_FALSE(createFolders(chosen() + "/docs"));
    ASSERT_EQ(symlink(outside.c_str(), (chosen() + "/docs/sub").c_str()), 0);
    // The question names the link and the file behind it. Skipping b.txt still lets c.txt, which
    // is not below the link, be written.
    m_port.expectQuestion("Symbolic link " + chosen() + "/docs/sub stands in the way of decrypted file " + chosen() +
                              "/docs/sub/b.txt. This file cannot be decrypted. Skip this file?",
                          kButtonYes);
    run(ExtractionMode::ChosenLocation, chosen());
    EXPECT_FALSE(pathExists(outside + "/b.txt"));
    EXPECT_EQ(ReadWholeFile(chosen() + "/docs/c.txt"), TextBytes(300));
}

TEST_F(ExtractionSafetyTest, LinkWhereFileGoesIsNeitherFollowedNorReplaced)
{
    const std::string outside = elsewhere();
    const std::string original = m_folder.file("orig");
    // OriginalLocation makes the stored path the target, so the link made below sits exactly where
    // a.txt belongs.
    makeArchive({{original + "/docs/", {}, kKindTopFolder}, {original + "/docs/a.txt", TextBytes(100), kKindFile}});
    ASSERT_FALSE(createFolders(original + "/docs"));
    const std::string link = original + "/docs/a.txt";
    // Writing through this link would change victim.txt, and replacing it would remove the link;
    // both are checked after the run.
    ASSERT_EQ(symlink((outside + "/victim.txt").c_str(), link.c_str()), 0);
    m_port.expectQuestion("Symbolic link " + link + " stands in the way of decrypted file " + link +
                              ". This file cannot be decrypted. Skip this file?",
                          kButtonYes);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    expectUntouched(outside);
    EXPECT_TRUE(isSymlink(link));
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
}

// Empty files are made at once under their own names; whatever stands there meets the
// same checks and questions as any file, and a file made new gets its time and attributes.
TEST_F(ExtractionSafetyTest, EmptyFilesMeetTheSameChecks)
{
    m_readAheadWorkers = 2; // the records of empty files are ready when their turn comes
    const std::string outside = elsewhere();
    const std::string docs = chosen() + "/docs";
    // Every file here is empty. The last one has attributes 33 instead of the default 32, which
    // shows up below as mode 0400 instead of 0600.
    makeArchive({{stored("docs/"), {}, kKindTopFolder},
                 {stored("docs/new.txt"), {}, kKindFile},
                 {stored("docs/existing.txt"), {}, kKindFile},
                 {stored("docs/link.txt"), {}, kKindFile},
                 {stored("docs/folder.txt"), {}, kKindFile},
                 {stored("docs/sub/x.txt"), {}, kKindFile},
                 {stored("docs/readonly.txt"), {}, kKindFile, 33}});
    // A folder standing under a file's name.
    ASSERT_FALSE(createFolders(docs + "/folder.txt"));
    WriteWholeFile(docs + "/existing.txt", {'o', 'l', 'd'});
    ASSERT_EQ(symlink((outside + "/victim.txt").c_str(), (docs + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (docs + "/sub").c_str()), 0);
    // The questions come in list order: existing.txt, link.txt, folder.txt, then sub/x.txt through
    // the sub link. new.txt and readonly.txt need none.
    m_port.expectQuestion("File " + docs +
                              "/existing.txt already exists. If this file is confidential, we recommend to copy it in "
                              "case of decryption errors, wipe it, decrypt new file  and if decryption is successful "
                              "- wipe the copy. Do you nevertheless want to simply replace the existing file?",
                          kButtonNo);
    // For a link the question is Skip, with no replace option.
    m_port.expectQuestion("Symbolic link " + docs + "/link.txt stands in the way of decrypted file " + docs +
                              "/link.txt. This file cannot be decrypted. Skip this file?",
                          kButtonYes);
    m_port.expectQuestion("Folder " + docs +
                              "/folder.txt exists with the same name as name of decrypted file. This file cannot be "
                              "decrypted. Skip this file?",
                          kButtonYes);
    // The link is a folder on the way to x.txt, not the target itself, yet the empty file is still
    // refused.
    m_port.expectQuestion("Symbolic link " + docs + "/sub stands in the way of decrypted file " + docs +
                              "/sub/x.txt. This file cannot be decrypted. Skip this file?",
                          kButtonYes);
    const ExtractionOutcome outcome = run(ExtractionMode::ChosenLocation, chosen());

    EXPECT_EQ(ReadWholeFile(docs + "/new.txt"), Bytes{});
    // No kept the old content of existing.txt.
    EXPECT_EQ(ReadWholeFile(docs + "/existing.txt"), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(isSymlink(docs + "/link.txt"));
    EXPECT_TRUE(isFolder(docs + "/folder.txt"));
    expectUntouched(outside);
    EXPECT_FALSE(pathExists(outside + "/x.txt"));
    struct stat made {};
    ASSERT_EQ(stat((docs + "/new.txt").c_str(), &made), 0);
    // A newly made empty file gets mode 0600 from the default attributes and its mtime from
    // ArchivedItem's default dosDateTime.
    EXPECT_EQ(made.st_mode & 07777, 0600u);
    EXPECT_EQ(made.st_mtime, *timeFromDosDateTime(ArchivedItem{}.dosDateTime));
    ASSERT_EQ(stat((docs + "/readonly.txt").c_str(), &made), 0);
    // Attributes 33 give a read-only file.
    EXPECT_EQ(made.st_mode & 07777, 0400u);
    // Two files were made: new.txt and readonly.txt. The other four were refused or kept.
    EXPECT_EQ(outcome.filesDone, 2);
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
}

// A break at a file that could not be made at once ends the run there: the empty files
// after it are not left behind, however far ahead they were made.
TEST_F(ExtractionSafetyTest, BreakAtEmptyFileLeavesNoLaterFile)
{
    // With two workers, empty files further down the list can be made before the run reaches
    // existing.txt.
    m_readAheadWorkers = 2;
    const std::string docs = chosen() + "/docs";
    std::vector<ArchivedItem> items{{stored("docs/"), {}, kKindTopFolder},
                                    {stored("docs/first.txt"), {}, kKindFile},
                                    {stored("docs/existing.txt"), {}, kKindFile}};
    // Enough later files that some could be made ahead before the break is answered.
    for (int i = 0; i < 300; ++i)
        items.push_back({stored("docs/later" + std::to_string(i)), {}, kKindFile});
    makeArchive(items);
    ASSERT_FALSE(createFolders(docs));
    WriteWholeFile(docs + "/existing.txt", {'o', 'l', 'd'});
    // Break is the answer to the first, and only, question.
    m_port.expectQuestion("File " + docs +
                              "/existing.txt already exists. If this file is confidential, we recommend to copy it in "
                              "case of decryption errors, wipe it, decrypt new file  and if decryption is successful "
                              "- wipe the copy. Do you nevertheless want to simply replace the existing file?",
                          kButtonBreak);
    const ExtractionOutcome outcome = run(ExtractionMode::ChosenLocation, chosen());
    // The file made before the break stays.
    EXPECT_TRUE(pathExists(docs + "/first.txt"));
    EXPECT_EQ(ReadWholeFile(docs + "/existing.txt"), (Bytes{'o', 'l', 'd'}));
    // Every later file must be gone, even if it had already been made ahead.
    for (int i = 0; i < 300; ++i)
        EXPECT_FALSE(pathExists(docs + "/later" + std::to_string(i))) << i;
    // Only first.txt counts; the break status is Broken, not WithErrors.
    EXPECT_EQ(outcome.filesDone, 1);
    EXPECT_EQ(outcome.status, ExtractionStatus::Broken);
}

} // namespace
} // namespace zorv::test
