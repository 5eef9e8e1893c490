/*
 * Handles the list file of key files saved on disk. At start-up, ListSavedKeyFiles reads it line
 * by line and puts each still readable file on the entry list. ProcessSavedKeysAtStartUp then asks
 * whether to keep them for wiping, wipe the list file, or only clear the list.
 * WipeSavedKeysListFile overwrites, renames, deletes and recreates the list file empty.
 * CheckSavedKeysAfterWipe runs that wipe only once none of the named files can be read any more.
 */
#include "operations/write/SavedKeysAtStartUp.h"

#include <new>
#include <string_view>
#include <vector>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "keys/KeySet.h"
#include "keys/files/SavedKeysList.h"
#include "list/EntryList.h"
#include "list/SelectionEntry.h"
#include "operations/ApplicationContext.h"
#include "operations/FolderText.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"
#include "wipe/WipeContent.h"
#include "wipe/WipeName.h"

namespace zorv {

// Asked with OK, Break and Cancel; ProcessSavedKeysAtStartUp treats any answer other than OK or
// Break like Cancel.
const char* const kSavedKeysQuestion =
    "Keys saved on hard disk were loaded on list (from file SAVED-KEYS.TXT). Make sure you have copies of these keys "
    "on removable devices (like CD/DVD) and then these keys should be wiped from hard disk. To wipe them press OK and "
    "then \"Wipe [CS Ent]\". If you would like to clear the list of saved keys (wipe file SAVED-KEYS.TXT), press Break";

namespace {

// Appended to both failure texts after the list file's path.
constexpr const char* kFailureEnding =
    " containing file names with saved keys. These files should be wiped. Attempt of their automatic wiping failed";
constexpr std::size_t kReadChunk = 64 * 1024;

// The list file's lines, one at a time. The bytes read are wiped when the reader goes away:
// they name key files.
class ListFileReader {
public:
    // open reports a failure as true, so a successful open sets m_opened.
    explicit ListFileReader(const std::string& path) { m_opened = !m_file.open(path, OpenMode::Read); }
    ~ListFileReader()
    {
        WipeString(m_pending);
        WipeString(m_line);
    }
    ListFileReader(const ListFileReader&) = delete;
    ListFileReader& operator=(const ListFileReader&) = delete;

    bool opened() const { return m_opened; }
    bool failed() const { return m_failed; }

    // The next line without its line end; nullptr at the end of the file or on a read error.
    const std::string* next()
    {
        for (;;) {
            // The search resumes at m_scanned, so bytes already searched are not searched again
            // after more are appended.
            const std::size_t end = m_pending.find('\n', m_scanned);
            if (end != std::string::npos) {
                takeLine(end, end + 1);
                return &m_line;
            }
            m_scanned = m_pending.size();
            if (m_atEnd) {
                if (m_pending.empty())
                    return nullptr;
                // A last line with no line end is still returned; the following call finds nothing
                // pending and returns nullptr.
                takeLine(m_pending.size(), m_pending.size());
                return &m_line;
            }
            readMore();
            if (m_failed)
                return nullptr;
        }
    }

private:
    void takeLine(std::size_t end, std::size_t next)
    {
        WipeString(m_line);
        m_line.assign(m_pending, 0, end);
        // Strips the CR of a CR LF line end, so both kinds of line give the same name.
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.pop_back();
        // Shift in place so the old bytes do not linger in a freed allocation.
        m_pending.erase(0, next);
        m_scanned = 0;
    }

    void readMore()
    {
        const std::size_t old = m_pending.size();
        // Grows the buffer and reads into its tail, then shrinks it to what arrived: with 10 bytes
        // pending and a read of 30, the size ends at 40.
        m_pending.resize(old + kReadChunk);
        const Result<std::size_t> read = m_file.read(m_pending.data() + old, kReadChunk);
        if (!read.ok()) {
            m_failed = true;
            m_pending.resize(old);
            return;
        }
        m_pending.resize(old + read.value());
        // A read of zero bytes marks the end of the file; the next pass of next() then returns
        // what is left as the last line.
        m_atEnd = read.value() == 0;
    }

    File m_file;
    bool m_opened = false;
    bool m_failed = false;
    bool m_atEnd = false;
    std::string m_pending;
    std::size_t m_scanned = 0;
    std::string m_line;
};

// The size of a key file that can still be read, or -1.
std::int64_t readableFileSize(const std::string& path)
{
    if (path.empty() || isFolder(path))
        return -1;
    File file;
    if (file.open(path, OpenMode::Read))
        return -1;
    // -1 also when the size cannot be taken.
    return file.size().valueOr(-1);
}

// Empties the list the saved key files were put on: nothing of them may stay behind.
void clearList(EntryList& list)
{
    list.ChainClear();
}

bool recreateEmpty(const std::string& path)
{
    File file;
    // A new file is readable by its owner only.
    if (file.open(path, OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly))
        return false;
    return !file.close();
}

} // namespace

std::string SavedKeysOutOfMemoryText(const std::string& listPath)
{
    return "Memory allocation error in reading from file " + listPath + kFailureEnding;
}

std::string SavedKeysReadErrorText(const std::string& listPath)
{
    return "Error in reading from file " + listPath + kFailureEnding;
}

std::string SavedKeysFilePath()
{
    return SavedKeysList().path();
}

SavedKeysListingResult ListSavedKeyFiles(EntryList& list, const std::string& listPath)
{
    SavedKeysListingResult result;
    ListFileReader reader(listPath);
    if (!reader.opened())
        return result;
    try {
        while (const std::string* line = reader.next()) {
            const std::int64_t size = readableFileSize(*line);
            if (size < 0)
                continue;
            // The flag is set before each add and read after it; finding it false counts as
            // running out of memory.
            list.setMemoryFlag(true);
            const bool added = list.ChainAddUnique(kKindTopFile, *line, 2, size, 0, 0);
            if (!list.memoryFlag()) {
                result.outcome = SavedKeysListing::OutOfMemory;
                return result;
            }
            // added is false when the line was not added, as for a duplicate, so only new entries
            // are counted.
            if (added)
                ++result.count;
        }
    } catch (const std::bad_alloc&) {
        result.outcome = SavedKeysListing::OutOfMemory;
        return result;
    }
    // A read error wins over any count, so files already listed are then reported as a ReadError,
    // and the caller clears the list.
    if (reader.failed())
        result.outcome = SavedKeysListing::ReadError;
    else if (result.count > 0)
        result.outcome = SavedKeysListing::Listed;
    return result;
}

SavedKeysStartUp ProcessSavedKeysAtStartUp(ApplicationContext& context, const std::string& listPath,
                                           const std::function<void()>& showList)
{
    Interaction& port = context.port();
    const SavedKeysListingResult listing = ListSavedKeyFiles(context.list(), listPath);
    // Reset before any outcome; only the OK answer below sets it again.
    context.setSavedKeysListed(false);
    switch (listing.outcome) {
    case SavedKeysListing::OutOfMemory:
        clearList(context.list());
        port.ShowMessageBox(SavedKeysOutOfMemoryText(listPath), kButtonOk, MessageKind::Error);
        return SavedKeysStartUp::Failed;
    case SavedKeysListing::ReadError:
        clearList(context.list());
        port.ShowMessageBox(SavedKeysReadErrorText(listPath), kButtonOk, MessageKind::Error);
        return SavedKeysStartUp::Failed;
    case SavedKeysListing::NothingListed:
        return SavedKeysStartUp::NothingListed;
    case SavedKeysListing::Listed:
        break;
    }

    // The list is drawn before the question, so the person sees which files are meant.
    if (showList)
        showList();
    const int answer =
        port.ShowMessageBox(kSavedKeysQuestion, kButtonOk | kButtonBreak | kButtonCancel, MessageKind::Caution);
    if (answer == kButtonOk) {
        context.setSavedKeysListed(true);
        context.setWipeRounds(kSavedKeysWipeRounds);
        return SavedKeysStartUp::KeptForWiping;
    }
    // Break, Cancel and any other answer empty the list and redraw it without the key files.
    clearList(context.list());
    if (showList)
        showList();
    if (answer == kButtonBreak) {
        // The wipe's result is not used; the outcome is ListWiped either way.
        WipeSavedKeysListFile(context.keys(), listPath);
        return SavedKeysStartUp::ListWiped;
    }
    return SavedKeysStartUp::ListCleared;
}

bool WipeSavedKeysListFile(KeySet& keys, const std::string& listPath)
{
    // A vector is made first, to seed the data that overwrites the file.
    keys.makeVectorSilent();
    const Result<std::int32_t> attributes = readAttributes(listPath);
    // Protective attributes are cleared only when the attributes could be read and any of them is
    // set.
    if (attributes.ok() && (attributes.value() & kProtectiveAttributes) != 0)
        (void)clearProtectiveAttributes(listPath);

    // Content first, then the name, then the file; a step that fails leaves the rest to the
    // fresh empty file below, which at least drops every name the list held.
    if (WipeFileContentByPath(keys.cipher(), listPath, kSavedKeysWipeRounds) == ContentResult::Done) {
        // The folder ends in a separator, so folder + name forms a path. The name is what follows
        // the last '/', or the whole path when there is none, since npos + 1 is 0.
        const std::string folder = FolderJoin(ParentFolder(listPath), "");
        std::string name = listPath.substr(listPath.find_last_of('/') + 1);
        // name is passed to each round, and the delete uses whatever it holds afterwards. The
        // rounds stop at the first one that fails.
        for (std::uint16_t round = 0; round < kSavedKeysWipeRounds; ++round) {
            if (!WipeNameRound(keys.cipher(), folder, name))
                break;
        }
        (void)deleteFile(folder + name);
        WipeString(name);
    }
    // The cipher and the vector are wiped whether or not the overwrite succeeded.
    keys.cipher().ZorvWipe();
    keys.zeroVector();
    // The result reports only whether the empty file was created.
    return recreateEmpty(listPath);
}

bool CheckSavedKeysAfterWipe(KeySet& keys, const std::string& listPath)
{
    {
        // The inner scope closes the reader before the file is wiped and recreated.
        ListFileReader reader(listPath);
        if (!reader.opened())
            return false;
        while (const std::string* line = reader.next()) {
            // Any named file that can still be read keeps the list file as it is.
            if (readableFileSize(*line) >= 0)
                return false;
        }
        if (reader.failed())
            return false;
    }
    // true reports that the wipe ran; the result of recreating the file is not used.
    WipeSavedKeysListFile(keys, listPath);
    return true;
}

} // namespace zorv
