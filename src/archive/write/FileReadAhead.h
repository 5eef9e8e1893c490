#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/File.h"
#include "platform/FileFacts.h"

namespace zorv {

class ParallelCompression;
class SelectionEntry;

// The disk files of the entries to encrypt, opened on the calling thread ahead of their
// turn and queued on the compression, so that its workers compress the next files while
// the current one is encrypted and written. Only what opens and has a size cleanly is
// taken ahead: a file that fails stops the read-ahead there and meets the usual open
// and its questions at its own turn, so questions and failures still come in list order.
// The number of open files and the bytes queued ahead are bounded.
class FileReadAhead {
public:
    struct Ahead {
        const SelectionEntry* entry = nullptr;
        File file;
        FileFacts facts; // as the file was opened; facts.size is what its record holds
    };

    explicit FileReadAhead(ParallelCompression& compression) : m_compression(compression) {}
    ~FileReadAhead() { drop(); }
    FileReadAhead(const FileReadAhead&) = delete;
    FileReadAhead& operator=(const FileReadAhead&) = delete;

    // Only a compressed write reads ahead; otherwise adopt() just keeps the file.
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The entry's file when it was opened ahead (it is then first in line); otherwise
    // null, and everything read ahead is dropped.
    Ahead* take(const SelectionEntry& entry);
    // Puts the entry's file, opened the usual way, first in line (nothing is ahead).
    Ahead& adopt(const SelectionEntry& entry, File&& file, const FileFacts& facts);
    // Opens and queues the files of the entries after the last one in line.
    void extend();
    // Closes the file first in line, after its turn.
    void finish();
    void drop();

private:
    bool openAndQueue(Ahead& ahead);

    static constexpr std::size_t kMaxFilesAhead = 64;
    static constexpr std::int64_t kMaxBytesAhead = 4 * 1024 * 1024;

    ParallelCompression& m_compression;
    bool m_enabled = false;
    // References stay valid as files are added at the back and taken off the front.
    std::deque<Ahead> m_line;
    std::int64_t m_bytesAhead = 0;
    // The entry whose file would not open ahead: nothing at or after it is read ahead
    // until its turn has come.
    const SelectionEntry* m_blocked = nullptr;
};

} // namespace zorv
