#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>

#include "archive/ArchiveConstants.h"
#include "platform/File.h"
#include "platform/FileFacts.h"
#include "platform/Result.h"

namespace zorv {

class SelectionEntry;

// A first piece read ahead, the record's head before it and the MAC that may follow it.
inline constexpr std::size_t kFirstPieceRoom = kRecordHeadSize + kPieceSize + kMacSize;

// The first piece of a file's content, read before the file's turn, and whether that
// read failed. The record is encrypted from it as if it had been read at that moment,
// in place: kRecordHeadSize bytes of room precede the piece for the record's head, and
// kMacSize bytes follow it for its MAC, so that the three go out in one write.
struct FirstPiece {
    std::span<std::uint8_t> bytes; // empty: nothing was read ahead
    bool readFailed = false;
};

// A disk file to encrypt, as its turn finds it: opened, its facts read and, in a plain
// write, its first piece read. What failed is kept to be reported at the turn.
struct SourceAhead {
    const SelectionEntry* entry = nullptr;
    std::error_code openError;             // the open failed; nothing after it was tried
    Result<FileFacts> facts = FileFacts{}; // facts->size is what the record will hold
    File file;                             // closed once the first piece is the whole file
    FirstPiece firstPiece;
};

// A folder's facts, by its path (a trailing separator is left out).
Result<FileFacts> ReadFolderFacts(const std::string& path);

// Opens the file at path and reads its facts.
void OpenSource(SourceAhead& source, const std::string& path);

// The room that ReadFirstPiece needs for a file opened by OpenSource: the piece with the
// record's head before it and its MAC after it. 0 when there is nothing to read ahead.
std::size_t FirstPieceRoom(const SourceAhead& source);

// Reads the first piece into room (FirstPieceRoom bytes, which the record's head and MAC
// may later be written into too), and closes a file that piece holds entirely.
void ReadFirstPiece(SourceAhead& source, std::uint8_t* room);

} // namespace zorv
