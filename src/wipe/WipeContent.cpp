#include "wipe/WipeContent.h"

#include <algorithm>
#include <vector>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "wipe/WipeMessages.h"

namespace zorv {

namespace {

// Asks whether the user really wants to stop; true confirms it, anything else goes on.
bool abortConfirmed(Interaction& port)
{
    const int answer =
        port.ShowMessageBox(kWipeAbortQuestion, kButtonNo | kButtonCancel | kButtonBreak, MessageKind::Caution);
    if (answer == kButtonBreak) {
        return true;
    }
    port.ClearAbort();
    return false;
}

// The rounds over an open file. port is null for the quiet variant.
ContentOutcome overwriteRounds(ZorvCipher& cipher, Interaction* port, std::span<std::uint8_t> buffer, File& file,
                               std::int64_t size, unsigned rounds)
{
    const std::size_t blockLimit = std::min(buffer.size(), kWipeBlockSize);
    // An empty file has no content to overwrite: it is opened (which proves the access) and no more.
    for (unsigned round = 0; round < rounds && size > 0; ++round) {
        if (file.seek(0)) {
            return {ContentResult::WriteError, false};
        }
        for (std::int64_t remaining = size; remaining > 0;) {
            const std::size_t block =
                static_cast<std::size_t>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(blockLimit)));
            cipher.ZorvKeystream(buffer.data(), block);
            if (file.write(buffer.data(), block)) {
                return {ContentResult::WriteError, false};
            }
            remaining -= static_cast<std::int64_t>(block);
            if (port != nullptr) {
                port->ProgressAdd(static_cast<std::int64_t>(block));
                if (port->AbortRequested() && abortConfirmed(*port)) {
                    return {ContentResult::Done, true};
                }
            }
        }
    }
    return {ContentResult::Done, false};
}

// Closes the file; a close the system refuses means the last writes may not have landed.
ContentOutcome closeAfter(File& file, ContentOutcome outcome)
{
    const bool closeFailed = static_cast<bool>(file.close());
    if (closeFailed && outcome.result == ContentResult::Done && !outcome.aborted) {
        outcome.result = ContentResult::WriteError;
    }
    return outcome;
}

} // namespace

ContentOutcome WipeFileContent(ZorvCipher& cipher, Interaction& port, std::span<std::uint8_t> buffer,
                               const std::string& path, std::int64_t recordedSize, unsigned rounds)
{
    return WipeFileContentIn(cipher, port, buffer, FolderPlace::kWorkingFolder, path, recordedSize, rounds);
}

ContentOutcome WipeFileContentIn(ZorvCipher& cipher, Interaction& port, std::span<std::uint8_t> buffer, int folder,
                                 const std::string& name, std::int64_t recordedSize, unsigned rounds)
{
    File file;
    if (file.openIn(folder, name, OpenMode::WriteThrough, LinkPolicy::DoNotFollow)) {
        return {ContentResult::CannotOpen, false};
    }
    // A file that grew after it was put on the list would otherwise keep its tail
    // readable on the disk after the delete.
    // The size the open saw is the present one: no second look is needed.
    const std::int64_t size = std::max(recordedSize, file.openedStatus().size);
    return closeAfter(file, overwriteRounds(cipher, &port, buffer, file, size, rounds));
}

ContentResult WipeFileContentByPath(ZorvCipher& cipher, const std::string& path, unsigned rounds)
{
    File file;
    if (file.open(path, OpenMode::WriteThrough, LinkPolicy::DoNotFollow)) {
        return ContentResult::CannotOpen;
    }
    const Result<std::int64_t> size = file.size();
    if (!size) {
        file.close();
        return ContentResult::CannotOpen;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(*size, 1), static_cast<std::int64_t>(kWipeBlockSize))));
    const ContentOutcome outcome = closeAfter(file, overwriteRounds(cipher, nullptr, buffer, file, *size, rounds));
    SecureZero(buffer.data(), buffer.size());
    return outcome.result;
}

} // namespace zorv
