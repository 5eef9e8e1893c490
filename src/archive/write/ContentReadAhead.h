#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/write/SourceAhead.h"

namespace zorv {

class SelectionEntry;

// The read-ahead of a plain write. A thread of its own opens the next files in line,
// reads their facts and their first piece (the whole of most files), and the facts of
// the folders among them, while the calling
// thread encrypts and writes the current one, so that the cipher's thread is left with
// the cipher and the archive's writes. It does exactly what the caller would do at a
// file's turn (OpenSource), and the caller reports every outcome at that turn: questions
// and failures still come in list order. Pieces are held in a fixed number of slots, so
// memory does not grow with the files; what a file left in its slot is wiped before the
// slot is used again, and every slot when the line is cleared.
//
// Without the thread (threaded false) a file is opened and read only when it becomes
// first in line, on the calling thread: the same steps in the order of a write without
// read-ahead, as counting file operations for fault injection needs.
class ContentReadAhead {
public:
    explicit ContentReadAhead(bool threaded);
    ~ContentReadAhead();
    ContentReadAhead(const ContentReadAhead&) = delete;
    ContentReadAhead& operator=(const ContentReadAhead&) = delete;

    bool empty() const { return m_line.empty(); }
    // Every slot is taken by a file in line.
    bool full() const { return m_freeSlots.empty(); }
    // The last entry in line; null when the line is empty.
    const SelectionEntry* last() const { return m_line.empty() ? nullptr : m_line.back().source.entry; }
    const SelectionEntry* first() const { return m_line.empty() ? nullptr : m_line.front().source.entry; }

    // Puts the entry's file at the end of the line; not when full(). A folder in line has
    // only its facts read (ReadFolderFacts).
    void queue(const SelectionEntry& entry);
    // The first file in line, once it has been opened and read.
    SourceAhead& front();
    // The first file leaves the line: it is closed and its slot wiped.
    void popFront();
    // Empties the line, waiting for the thread to finish the file it is reading.
    void clear();

    // True when no slot holds a byte of content; for tests of the wiping.
    bool holdsNoContent() const;

private:
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    using Bytes = std::unique_ptr<std::uint8_t[], FreeBytes>;
    struct Job {
        SourceAhead source;
        std::string path;
        std::size_t slot = 0;
        bool folder = false;
    };

    void workerLoop();
    // Waits, with m_mutex held, until the first job in line is done.
    void waitForFirst(std::unique_lock<std::mutex>& lock);
    void gather(Job& job);
    void release(Job& job);
    void wipeLeftOver(std::size_t slot);

    static constexpr std::size_t kSlotCount = 16;
    // A sleeping thread is woken for this many files at once (or when the caller waits),
    // not for each: a wake-up costs about as much as opening a small file.
    static constexpr std::size_t kWakeBatch = kSlotCount * 3 / 4;

    const bool m_threaded;
    std::vector<Bytes> m_slots; // allocated zeroed at first use, kFirstPieceRoom bytes each
    // Bytes at the start of each slot that a file which left the line may have left there:
    // wiped before the slot is read into again (on the thread), or when the line is cleared.
    std::vector<std::size_t> m_leftOver;
    std::vector<std::size_t> m_freeSlots; // calling thread only

    // The line is changed by the calling thread under m_mutex; the thread reads it under
    // m_mutex and fills the job it took outside it. The first m_gathered jobs are done.
    std::deque<Job> m_line;
    std::mutex m_mutex;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobDone;
    std::size_t m_gathered = 0;
    bool m_busy = false;        // the thread is filling job m_gathered
    bool m_workerWaits = false; // the thread sleeps until it is woken
    bool m_callerWaits = false; // the calling thread sleeps until the first job is done
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace zorv
