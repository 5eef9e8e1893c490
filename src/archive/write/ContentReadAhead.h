#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "archive/write/SourceAhead.h"
#include "platform/LargeBlock.h"

namespace zorv {

class SelectionEntry;

// The read-ahead of a plain write. A thread of its own opens the next files in line,
// reads their facts and their first piece (the whole of most files), and the facts of
// the folders among them, while the calling thread encrypts and writes the current one,
// so that the cipher's thread is left with the cipher and the archive's writes. It does
// exactly what the caller would do at a file's turn (OpenSource, ReadFirstPiece), and
// the caller reports every outcome at that turn: questions and failures still come in
// list order.
//
// The line holds up to kJobCount files, and their pieces share one block of memory of
// kRoomBytes, taken in turn like a ring: each piece takes what it needs, so many small
// files or a few large ones can be ahead, and memory does not grow with the files. The
// room a file held is written over by the files after it, and all of it is wiped when
// the line is cleared (as it is at the end of every write).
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
    // The line holds as many files as it can.
    bool full() const { return queuedCount() - m_head == kJobCount; }
    // The last entry in line; null when the line is empty.
    const SelectionEntry* last() const { return empty() ? nullptr : m_jobs[(queuedCount() - 1) % kJobCount].entry; }
    const SelectionEntry* first() const { return empty() ? nullptr : m_jobs[m_head % kJobCount].entry; }

    // Puts the entry's file at the end of the line; not when full(). A folder in line has
    // only its facts read (ReadFolderFacts).
    void queue(const SelectionEntry& entry);
    // The first file in line, once it has been opened and read.
    SourceAhead& front();
    // The first file leaves the line: it is closed and its room given back, to be wiped.
    void popFront();
    // Empties the line, waiting for the thread to finish the file it is reading.
    void clear();

    // True when the room holds no byte of content; for tests of the wiping.
    bool holdsNoContent() const;

    // Files in line at most, and the bytes their first pieces share.
    static constexpr std::size_t kJobCount = 64;
    static constexpr std::size_t kRoomBytes = 16 * kFirstPieceRoom;

private:
    // Job n of the line is element n % kJobCount. The calling thread fills entry, path and
    // folder before the job is counted in m_queued; the thread fills source and roomEnd
    // before it counts the job in m_gathered.
    struct Job {
        const SelectionEntry* entry = nullptr;
        // A copy: the list puts its paths together on demand.
        std::string path;
        bool folder = false;
        SourceAhead source;
        // Where the room of the line ends once this job has taken its own (none for a
        // folder or a file with nothing to read ahead).
        std::uint64_t roomEnd = 0;
    };

    // A sleeping thread is woken for this many files at once (or when the caller waits),
    // not for each: a wake-up costs about as much as opening a small file.
    static constexpr std::size_t kWakeBatch = kJobCount / 4;

    std::uint64_t queuedCount() const { return m_queued.load(std::memory_order_relaxed); }
    void workerLoop();
    // The calling thread's side: waits until the first `count` jobs are done.
    void waitForGathered(std::uint64_t count);
    // Wakes the other side, sleeping on sleeper.
    void wake(std::condition_variable& sleeper);
    void gather(Job& job, std::uint64_t index);
    // Where a piece of `need` bytes begins: next in the ring, or at the start of the
    // block when it would not fit before the block's end.
    std::uint64_t roomStartFor(std::size_t need) const;
    // Waits until the room up to `end` is free; false when the job was dropped meanwhile.
    bool waitForRoom(std::uint64_t end, std::uint64_t index);
    void wipeRoom(std::uint64_t from, std::uint64_t to);
    void release(Job& job);

    const bool m_threaded;
    std::array<Job, kJobCount> m_jobs;
    LargeBlock m_room; // kRoomBytes, zeroed, had from the system at the first file queued
    bool m_roomTried = false;

    // The room is counted in bytes taken since the start, so a place in the block is a
    // count modulo kRoomBytes. Pieces are taken at m_roomTail by whichever side gathers,
    // and given back in line order up to m_roomFreed by the calling thread. Everything
    // taken before m_roomClean has been wiped by clear(), which runs while the thread is
    // idle (every job gathered).
    std::uint64_t m_roomTail = 0;
    std::uint64_t m_roomClean = 0;
    std::atomic<std::uint64_t> m_roomFreed{0};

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
    // The thread sleeps until the room is freed up to m_roomWanted (or its job is dropped).
    std::atomic<bool> m_roomWaits{false};
    std::atomic<std::uint64_t> m_roomWanted{0};
    std::atomic<bool> m_callerWaits{false}; // the calling thread sleeps until a job is done
    bool m_stopping = false;                // under m_mutex
    std::thread m_worker;
};

} // namespace zorv
