#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

    bool empty() const { return m_head == queuedCount(); }
    // Every slot is taken by a file in line.
    bool full() const { return queuedCount() - m_head == kSlotCount; }
    // The last entry in line; null when the line is empty.
    const SelectionEntry* last() const { return empty() ? nullptr : m_jobs[(queuedCount() - 1) % kSlotCount].entry; }
    const SelectionEntry* first() const { return empty() ? nullptr : m_jobs[m_head % kSlotCount].entry; }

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
    // Job n of the line uses element and slot n % kSlotCount. The calling thread fills
    // entry, path and folder before the job is counted in m_queued; the thread fills
    // source before it counts the job in m_gathered.
    struct Job {
        const SelectionEntry* entry = nullptr;
        const std::string* path = nullptr;
        bool folder = false;
        SourceAhead source;
    };

    static constexpr std::size_t kSlotCount = 16;
    // A sleeping thread is woken for this many files at once (or when the caller waits),
    // not for each: a wake-up costs about as much as opening a small file.
    static constexpr std::size_t kWakeBatch = kSlotCount * 3 / 4;

    std::uint64_t queuedCount() const { return m_queued.load(std::memory_order_relaxed); }
    void workerLoop();
    // The calling thread's side: waits until the first `count` jobs are done.
    void waitForGathered(std::uint64_t count);
    // Wakes the other side, sleeping on sleeper.
    void wake(std::condition_variable& sleeper);
    void gather(Job& job);
    void release(Job& job);
    void wipeLeftOver(std::size_t slot);

    const bool m_threaded;
    std::array<Job, kSlotCount> m_jobs;
    std::array<Bytes, kSlotCount> m_slots; // allocated zeroed at first use, kFirstPieceRoom bytes each
    // Bytes at the start of each slot that a file which left the line may have left there:
    // wiped before the slot is read into again (on the thread), or when the line is cleared.
    std::array<std::size_t, kSlotCount> m_leftOver{};

    // The line is jobs m_head .. m_queued - 1. Only the calling thread moves m_head and
    // m_queued, only the thread m_gathered (the calling thread too without the thread),
    // so handing a job over takes no lock: the counts are published with release and read
    // with acquire. Jobs below m_dropBefore are passed over unread (the line was cleared).
    std::uint64_t m_head = 0;
    std::atomic<std::uint64_t> m_queued{0};
    std::atomic<std::uint64_t> m_gathered{0};
    std::atomic<std::uint64_t> m_dropBefore{0};

    // Sleeping and waking. A side that goes to sleep raises its flag, then looks at the
    // other side's count once more under m_mutex; the other side publishes its count,
    // then looks at the flag: one of the two always sees the other (sequentially
    // consistent order), so no wake-up is lost.
    std::mutex m_mutex;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobDone;
    std::atomic<bool> m_workerWaits{false}; // the thread sleeps until it is woken
    std::atomic<bool> m_callerWaits{false}; // the calling thread sleeps until a job is done
    bool m_stopping = false;                // under m_mutex
    std::thread m_worker;
};

} // namespace zorv
