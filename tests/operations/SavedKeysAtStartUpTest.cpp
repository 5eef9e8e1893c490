/*
 * Tests start-up handling of a file that lists files holding saved keys. ProcessSavedKeysAtStartUp
 * reads the list file, puts the listed files that exist on the context's list, asks one question
 * and acts on the answer. Ok keeps them listed for wiping with 10 rounds, Break wipes the list
 * file and Cancel only clears the list. Read failures and a full list give error messages, and
 * CheckSavedKeysAfterWipe empties the list file once no key file is left. The fixture writes two
 * key files and a list file whose CRLF lines name key1, a missing file, the folder, key2 and key1
 * again.
 */
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "FileContent.h"
#include "TemporaryFolder.h"
#include "interaction/ScriptedInteraction.h"
#include "list/EntryList.h"
#include "list/SelectionEntry.h"
#include "operations/ApplicationContext.h"
#include "operations/write/SavedKeysAtStartUp.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

using test::readFile;
using test::TemporaryFolder;

// One list entry reduced to the fields the tests compare; the defaulted == compares them all.
struct ListedEntry {
    int kind;
    int state;
    std::int64_t size;
    std::string path;
    bool operator==(const ListedEntry&) const = default;
};

// Walks the list from head() through next() and copies each entry's fields, in list order.
std::vector<ListedEntry> entriesOf(const EntryList& list)
{
    std::vector<ListedEntry> entries;
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next())
        entries.push_back({entry->kind(), entry->state(), entry->size(), entry->path()});
    return entries;
}

// Two key files on the disk and a list file naming them, a missing file, a folder and one of
// them a second time.
class SavedKeysTest : public ::testing::Test {
protected:
    // The list content names a missing file, a folder and key1 twice, so the expected result shows
    // which lines are dropped.
    SavedKeysTest()
    {
        m_key1 = m_folder.writeFile("key1.txt", "first key file");
        m_key2 = m_folder.writeFile("key2.txt", "second, longer key file");
        m_listFile = m_folder.file("saved-keys.txt");
        m_listContent = m_key1 + "\r\n" + m_folder.file("gone.txt") + "\r\n" + m_folder.path() + "\r\n" + m_key2 +
                        "\r\n" + m_key1 + "\r\n";
        m_folder.writeFile("saved-keys.txt", m_listContent);
    }

    // answer 0 expects no question; the callback counts how often the list is shown.
    SavedKeysStartUp runStartUp(int answer)
    {
        if (answer != 0)
            m_port.expectQuestion(kSavedKeysQuestion, answer);
        return ProcessSavedKeysAtStartUp(m_context, m_listFile, [this] { ++m_listShown; });
    }

    // Sizes 14 and 23 are the byte lengths of the two key texts; the missing file, the folder and
    // the second key1 are not listed.
    std::vector<ListedEntry> bothKeys() const
    {
        return {{kKindTopFile, kStateSelected, 14, m_key1}, {kKindTopFile, kStateSelected, 23, m_key2}};
    }

    void expectKeyFilesUntouched() const
    {
        EXPECT_EQ(readFile(m_key1), "first key file");
        EXPECT_EQ(readFile(m_key2), "second, longer key file");
    }

    TemporaryFolder m_folder;
    std::string m_key1;
    std::string m_key2;
    std::string m_listFile;
    std::string m_listContent;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    int m_listShown = 0;
};

TEST_F(SavedKeysTest, OkKeepsTheKeyFilesOnTheListForTenRounds)
{
    // KeptForWiping: the question was asked with Ok, Break and Cancel buttons, the list was shown
    // once and the list file was left unchanged.
    EXPECT_EQ(runStartUp(kButtonOk), SavedKeysStartUp::KeptForWiping);
    EXPECT_TRUE(m_port.allQuestionsAsked());
    ASSERT_EQ(m_port.messages().size(), 1u);
    EXPECT_EQ(m_port.messages()[0].buttons, kButtonOk | kButtonBreak | kButtonCancel);
    EXPECT_EQ(m_port.messages()[0].kind, MessageKind::Caution);
    EXPECT_EQ(entriesOf(m_context.list()), bothKeys());
    EXPECT_EQ(m_listShown, 1);
    EXPECT_TRUE(m_context.savedKeysListed());
    EXPECT_EQ(m_context.wipeRounds(), 10);
    EXPECT_EQ(readFile(m_listFile), m_listContent);
    expectKeyFilesUntouched();
}

TEST_F(SavedKeysTest, BreakWipesTheListFileButNotTheKeys)
{
    // A read-only list file is made writable for the wipe.
    ASSERT_EQ(::chmod(m_listFile.c_str(), 0400), 0);
    EXPECT_EQ(runStartUp(kButtonBreak), SavedKeysStartUp::ListWiped);
    EXPECT_TRUE(m_context.list().empty());
    EXPECT_FALSE(m_context.savedKeysListed());
    EXPECT_EQ(m_context.wipeRounds(), 1);
    // The list file still exists but has length 0.
    struct stat status {};
    ASSERT_EQ(::stat(m_listFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 0);
    // Only the key files, the fresh list file and the folder entry are left: the wiped
    // name went with the file.
    std::size_t files = 0;
    // Only regular files are counted, so the three are the two key files and the list file.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u);
    expectKeyFilesUntouched();
}

TEST_F(SavedKeysTest, CancelOnlyClearsTheList)
{
    EXPECT_EQ(runStartUp(kButtonCancel), SavedKeysStartUp::ListCleared);
    EXPECT_TRUE(m_context.list().empty());
    EXPECT_FALSE(m_context.savedKeysListed());
    // The list is shown twice: once with the key files and once empty again.
    EXPECT_EQ(m_listShown, 2); // with the key files, then empty again
    EXPECT_EQ(readFile(m_listFile), m_listContent);
    expectKeyFilesUntouched();
}

TEST_F(SavedKeysTest, NothingIsAskedWhenNoListedFileExists)
{
    // With both key files gone, nothing is listed and no question is asked.
    std::filesystem::remove(m_key1);
    std::filesystem::remove(m_key2);
    EXPECT_EQ(runStartUp(0), SavedKeysStartUp::NothingListed);
    EXPECT_TRUE(m_port.messages().empty());
    EXPECT_EQ(m_listShown, 0);
    // Left for the next wipe command to clean up.
    EXPECT_EQ(readFile(m_listFile), m_listContent);

    // A missing list file also gives NothingListed without any message.
    std::filesystem::remove(m_listFile);
    EXPECT_EQ(runStartUp(0), SavedKeysStartUp::NothingListed);
    EXPECT_TRUE(m_port.messages().empty());
}

TEST_F(SavedKeysTest, FailuresClearTheListAndSayWhichFile)
{
    {
        // The first read fails with EIO while the guard is in scope.
        FaultGuard failRead(FileOperation::Read, 1, EIO);
        EXPECT_EQ(runStartUp(0), SavedKeysStartUp::Failed);
    }
    ASSERT_EQ(m_port.messages().size(), 1u);
    EXPECT_EQ(m_port.messages()[0].text,
              "Error in reading from file " + m_listFile +
                  " containing file names with saved keys. These files should be wiped. Attempt of their "
                  "automatic wiping failed");
    EXPECT_EQ(m_port.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_context.list().empty());

    // A limit of one entry cannot hold both key files, which gives the out-of-memory message.
    m_context.list().limitEntriesForTesting(1);
    EXPECT_EQ(runStartUp(0), SavedKeysStartUp::Failed);
    ASSERT_EQ(m_port.messages().size(), 2u);
    EXPECT_EQ(m_port.messages()[1].text, SavedKeysOutOfMemoryText(m_listFile));
    // rfind with position 0 returns 0 only when the text starts with this prefix.
    EXPECT_EQ(m_port.messages()[1].text.rfind("Memory allocation error in reading from file " + m_listFile, 0), 0u);
    EXPECT_TRUE(m_context.list().empty());
    EXPECT_FALSE(m_context.savedKeysListed());
}

TEST_F(SavedKeysTest, AfterAWipeTheListFileGoesOnlyWhenNoKeyFileIsLeft)
{
    // Returns false while a listed key file still exists, and the list file stays as it was.
    EXPECT_FALSE(CheckSavedKeysAfterWipe(m_context.keys(), m_listFile));
    EXPECT_EQ(readFile(m_listFile), m_listContent);

    std::filesystem::remove(m_key1);
    EXPECT_FALSE(CheckSavedKeysAfterWipe(m_context.keys(), m_listFile));
    std::filesystem::remove(m_key2);
    // Once neither key file exists, it returns true and the list file is emptied but kept.
    EXPECT_TRUE(CheckSavedKeysAfterWipe(m_context.keys(), m_listFile));
    EXPECT_EQ(readFile(m_listFile), "");
    EXPECT_TRUE(std::filesystem::exists(m_listFile));
}

} // namespace
} // namespace zorv
