/*
 * After key files are wiped, checks whether any key file named in the saved-keys list can still be
 * opened, and when none can, wipes the list file itself and recreates it empty. The list is
 * scanned line by line through a fixed block, and each line and the block are wiped once used. The
 * list wipe runs under the key set's silent vector, and the cipher and vector are wiped again
 * afterwards.
 */
#include "operations/SavedKeysAfterWipe.h"

#include <array>

#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"
#include "keys/files/SavedKeysList.h"
#include "list/EntryList.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "wipe/WipeContent.h"

namespace zorv {

namespace {

enum class ListScan { NoneRemain, OneRemains, ReadError };

bool canBeOpened(std::string& name)
{
    // A trailing CR is dropped so that lists with CRLF line ends still name the file; an empty
    // line names nothing.
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    if (name.empty())
        return false;
    File keyFile;
    return !keyFile.open(name, OpenMode::Read);
}

// Reads the list line by line, stopping at the first key file that still exists.
ListScan scanList(File& list)
{
    std::array<char, 4096> block{};
    std::string line;
    ListScan scan = ListScan::NoneRemain;
    for (;;) {
        const Result<std::size_t> got = list.read(block.data(), block.size());
        if (!got.ok()) {
            scan = ListScan::ReadError;
            break;
        }
        if (got.value() == 0) {
            // At end of data the last line may have no newline, so it is checked here.
            if (canBeOpened(line))
                scan = ListScan::OneRemains;
            break;
        }
        bool found = false;
        for (std::size_t i = 0; i < got.value() && !found; ++i) {
            if (block[i] != '\n') {
                line.push_back(block[i]);
                continue;
            }
            // Each line is wiped right after its check, and found stops the inner loop at the
            // first key file that opens.
            found = canBeOpened(line);
            WipeString(line);
        }
        if (found) {
            scan = ListScan::OneRemains;
            break;
        }
    }
    WipeString(line);
    SecureZero(block.data(), block.size());
    return scan;
}

} // namespace

std::error_code WipeAndRecreateSavedKeysList(KeySet& keys, const std::string& path)
{
    const Result<std::int32_t> attributes = readAttributes(path);
    if (attributes.ok() && (attributes.value() & kProtectiveAttributes) != 0)
        (void)clearProtectiveAttributes(path); // the wipe below reports what still stands in the way
    keys.makeVectorSilent();
    const ContentResult wiped = WipeFileContentByPath(keys.cipher(), path, kSavedKeysListWipeRounds);
    // The cipher state and the vector are wiped whether the content wipe worked or not.
    keys.cipher().ZorvWipe();
    keys.zeroVector();
    if (wiped != ContentResult::Done)
        return std::make_error_code(std::errc::io_error);
    File fresh;
    // Recreated with CreateTruncate, so the list exists again but names nothing.
    if (const std::error_code error = fresh.open(path, OpenMode::CreateTruncate))
        return error;
    return fresh.close();
}

SavedKeysCheck CheckSavedKeysAfterWipe(KeySet& keys)
{
    const SavedKeysList names;
    std::string path = names.path();
    File list;
    // With no list file there is nothing to check.
    if (list.open(path, OpenMode::Read)) {
        WipeString(path);
        return SavedKeysCheck::NoList;
    }
    const ListScan scan = scanList(list);
    (void)list.close();
    SavedKeysCheck result = SavedKeysCheck::FilesRemain;
    if (scan == ListScan::ReadError)
        result = SavedKeysCheck::ReadError;
    else if (scan == ListScan::NoneRemain)
        result = WipeAndRecreateSavedKeysList(keys, path) ? SavedKeysCheck::WipeFailed : SavedKeysCheck::Wiped;
    WipeString(path);
    return result;
}

} // namespace zorv
