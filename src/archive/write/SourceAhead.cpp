#include "archive/write/SourceAhead.h"

#include <algorithm>

namespace zorv {

namespace {

std::size_t pieceAheadLength(const FileFacts& facts)
{
    return static_cast<std::size_t>(std::min<std::int64_t>(facts.size, static_cast<std::int64_t>(kPieceSize)));
}

} // namespace

Result<FileFacts> ReadFolderFacts(const std::string& path)
{
    const bool trailing = path.size() > 1 && path.back() == '/';
    return readFileFacts(trailing ? path.substr(0, path.size() - 1) : path);
}

void OpenSource(SourceAhead& source, const std::string& path)
{
    source.openError = source.file.open(path, OpenMode::Read);
    if (!source.openError)
        source.facts = readFileFacts(source.file);
}

std::size_t FirstPieceRoom(const SourceAhead& source)
{
    if (source.openError || !source.facts || source.facts->size <= 0)
        return 0;
    return kRecordHeadSize + pieceAheadLength(*source.facts) + kMacSize;
}

void ReadFirstPiece(SourceAhead& source, std::uint8_t* room)
{
    const std::size_t length = pieceAheadLength(*source.facts);
    std::uint8_t* piece = room + kRecordHeadSize;
    if (source.file.readFully(piece, length)) {
        source.firstPiece.readFailed = true;
        return;
    }
    source.firstPiece.bytes = {piece, length};
    // A file read whole is not needed open any more; its close is not a write, so its
    // outcome says nothing about the record.
    if (static_cast<std::int64_t>(length) == source.facts->size)
        (void)source.file.close();
}

} // namespace zorv
