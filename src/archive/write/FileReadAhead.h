#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "archive/write/ContentReadAhead.h"
#include "archive/write/SourceAhead.h"

namespace zorv {

class ParallelCompression;
class SelectionEntry;

// The disk files of the entries to encrypt, opened ahead of their turn so that the next
// files are read while the current one is encrypted and written.
//
// Compressed writing: files are opened on the calling thread and queued on the
// compression, whose workers compress them. Only what opens and has a size cleanly is
// taken ahead: a file that fails stops the read-ahead there and meets the usual open
// and its questions at its own turn. Plain writing: a ContentReadAhead opens the files
// and reads their first piece on a thread of its own, and every outcome is reported at
// the file's turn. Either way questions and failures come in list order, and the number
// of open files and the bytes held ahead are bounded.
class FileReadAhead {
public:
    using Ahead = SourceAhead;

    explicit FileReadAhead(ParallelCompression& compression) : m_compression(compression) {}
    ~FileReadAhead() { drop(); }
    FileReadAhead(const FileReadAhead&) = delete;
    FileReadAhead& operator=(const FileReadAhead&) = delete;

    // Chooses the read-ahead of the next write. A plain write reads on a thread of its own
    // unless file operations are counted for fault injection; with foldersAhead the facts
    // of the folders that get a fresh record are read ahead too.
    void setCompressed(bool compressed, bool foldersAhead);

    // The entry's file when it is first in line; otherwise null, and everything read
    // ahead is dropped. A plain write always has the file: when it is not in line, the
    // line starts again with it.
    Ahead* take(const SelectionEntry& entry);
    // Opens the entry's file at its turn and puts it first in line (nothing is ahead).
    Ahead& openAtTurn(const SelectionEntry& entry);
    // A folder's facts at its turn: from the line in a plain write, else read now.
    Result<FileFacts> folderFacts(const SelectionEntry& folder);
    // Opens and queues the files of the entries after the last one in line.
    void extend();
    // Closes the file first in line, after its turn.
    void finish();
    void drop();

private:
    void extendCompressed();
    void extendPlain();
    bool openAndQueue(Ahead& ahead);

    static constexpr std::size_t kMaxFilesAhead = 64;
    static constexpr std::int64_t kMaxBytesAhead = 4 * 1024 * 1024;

    ParallelCompression& m_compression;
    bool m_compressed = false;
    bool m_foldersAhead = false;
    // Plain writing's line; compressed writing keeps its own below.
    std::unique_ptr<ContentReadAhead> m_content;
    // References stay valid as files are added at the back and taken off the front.
    std::deque<Ahead> m_line;
    std::int64_t m_bytesAhead = 0;
    // The entry whose file would not open ahead: nothing at or after it is read ahead
    // until its turn has come.
    const SelectionEntry* m_blocked = nullptr;
};

} // namespace zorv
