#include "keys/files/KeyCopyWriter.h"

#include "platform/File.h"
#include "platform/FileAttributes.h"

namespace zorv {

KeyCopyWrite writeKeyCopy(const std::string& path, const KeyBlock& block, bool withHeader, int spacingKB,
                          std::span<const std::uint8_t> spacingBlock)
{
    const Result<std::int32_t> attributes = readAttributes(path);
    if (attributes.ok() && (attributes.value() & kProtectiveAttributes) != 0)
        (void)clearProtectiveAttributes(path); // the open below reports what still stands in the way

    // Nobody but its owner may read a key; a file it replaces loses what others could do with it.
    File file;
    if (file.open(path, OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly))
        return KeyCopyWrite::CreateFailed;

    if (file.write(spacingBlock.data(), kKeyBlockSize))
        return KeyCopyWrite::FillFailed;
    if (withHeader && file.write(kKeyFileHeader.data(), kKeyFileHeaderSize))
        return KeyCopyWrite::FillFailed;
    const std::int64_t spacing = spacingKB * kSpacingUnit;
    const auto blockSize = static_cast<std::int64_t>(kSpacingBlockSize);
    for (std::int64_t block = 0; block < spacing / blockSize; ++block) {
        if (file.write(spacingBlock.data(), kSpacingBlockSize))
            return KeyCopyWrite::FillFailed;
    }
    if (spacing % blockSize != 0 && file.write(spacingBlock.data(), static_cast<std::size_t>(spacing % blockSize)))
        return KeyCopyWrite::FillFailed;

    if (file.seek(0) || file.write(block.data(), block.size()) || file.close())
        return KeyCopyWrite::KeyBlockFailed;
    return KeyCopyWrite::Written;
}

} // namespace zorv
