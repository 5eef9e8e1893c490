#include "archive/write/ContentReadAhead.h"

#include <algorithm>

#include "list/SelectionEntry.h"
#include "platform/SecureWipe.h"

namespace zorv {

ContentReadAhead::ContentReadAhead(bool threaded) : m_threaded(threaded) {}

ContentReadAhead::~ContentReadAhead()
{
    clear();
    if (m_worker.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_jobQueued.notify_all();
        m_worker.join();
    }
}

void ContentReadAhead::queue(const SelectionEntry& entry)
{
    const std::uint64_t n = queuedCount();
    if (!m_roomTried) {
        // Without the room, files are only opened ahead and read at their turn.
        m_roomTried = true;
        m_room = LargeBlock(kRoomBytes);
    }
    Job& job = m_jobs[n % kJobCount];
    job.entry = &entry;
    entry.copyPath(job.path);
    job.folder = isFolderKind(entry.kind());
    job.source = SourceAhead{};
    job.source.entry = &entry;
    job.roomEnd = 0;
    m_queued.store(n + 1);
    if (!m_threaded)
        return;
    if (!m_worker.joinable()) {
        m_worker = std::thread([this] { workerLoop(); });
    } else if (m_workerWaits.load() && n + 1 - m_gathered.load() >= kWakeBatch) {
        wake(m_jobQueued);
    }
}

void ContentReadAhead::wake(std::condition_variable& sleeper)
{
    // Once m_mutex has been had, a side that raised its flag sleeps on the condition: the
    // wake-up cannot be lost, and the side woken does not then wait for the mutex.
    {
        const std::lock_guard lock(m_mutex);
    }
    sleeper.notify_all();
}

void ContentReadAhead::gather(Job& job, std::uint64_t index)
{
    if (job.folder) {
        job.source.facts = ReadFolderFacts(job.path);
    } else {
        OpenSource(job.source, job.path);
        const std::size_t need = m_room ? FirstPieceRoom(job.source) : 0;
        if (need > 0) {
            const std::uint64_t start = roomStartFor(need);
            if (waitForRoom(start + need, index)) {
                ReadFirstPiece(job.source, m_room.data() + start % kRoomBytes);
                m_roomTail = start + need;
            }
        }
    }
    job.roomEnd = m_roomTail;
}

std::uint64_t ContentReadAhead::roomStartFor(std::size_t need) const
{
    const std::uint64_t offset = m_roomTail % kRoomBytes;
    return offset + need <= kRoomBytes ? m_roomTail : m_roomTail + (kRoomBytes - offset);
}

bool ContentReadAhead::waitForRoom(std::uint64_t end, std::uint64_t index)
{
    // A piece fits when the line holds no room, or when it ends at most one block after
    // the room held begins.
    const auto fits = [&] {
        const std::uint64_t freed = m_roomFreed.load();
        return freed == m_roomTail || end - freed <= kRoomBytes;
    };
    const auto dropped = [&] { return index < m_dropBefore.load(); };
    if (fits())
        return true;
    // Without the thread the file first in line is read with nothing held before it.
    if (!m_threaded)
        return false;
    m_roomWanted.store(end - kRoomBytes);
    m_roomWaits.store(true);
    std::unique_lock lock(m_mutex);
    m_jobQueued.wait(lock, [&] { return m_stopping || dropped() || fits(); });
    m_roomWaits.store(false);
    return !dropped() && fits();
}

void ContentReadAhead::wipeRoom(std::uint64_t from, std::uint64_t to)
{
    while (from < to) {
        const std::size_t at = static_cast<std::size_t>(from % kRoomBytes);
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, kRoomBytes - at));
        SecureZero(m_room.data() + at, length);
        from += length;
    }
}

void ContentReadAhead::workerLoop()
{
    for (std::uint64_t next = m_gathered.load();;) {
        if (next == m_queued.load()) {
            std::unique_lock lock(m_mutex);
            m_workerWaits.store(true);
            m_jobQueued.wait(lock, [&] { return m_stopping || m_queued.load() != next; });
            m_workerWaits.store(false);
            if (m_stopping)
                return;
        }
        if (next >= m_dropBefore.load())
            gather(m_jobs[next % kJobCount], next);
        m_gathered.store(++next);
        if (m_callerWaits.load())
            wake(m_jobDone);
    }
}

SourceAhead& ContentReadAhead::front()
{
    Job& job = m_jobs[m_head % kJobCount];
    if (!m_threaded) {
        if (m_gathered.load() == m_head) {
            gather(job, m_head);
            m_gathered.store(m_head + 1);
        }
        return job.source;
    }
    waitForGathered(m_head + 1);
    return job.source;
}

void ContentReadAhead::waitForGathered(std::uint64_t count)
{
    if (m_gathered.load() >= count)
        return;
    m_callerWaits.store(true);
    std::unique_lock lock(m_mutex);
    if (m_workerWaits.load() || m_roomWaits.load())
        m_jobQueued.notify_one();
    m_jobDone.wait(lock, [&] { return m_gathered.load() >= count; });
    m_callerWaits.store(false);
}

void ContentReadAhead::release(Job& job)
{
    (void)job.source.file.close();
    job.source.firstPiece = {};
    // A job passed over unread took no room and leaves the count where it is.
    if (job.roomEnd <= m_roomFreed.load(std::memory_order_relaxed))
        return;
    m_roomFreed.store(job.roomEnd);
    if (m_roomWaits.load() && job.roomEnd >= m_roomWanted.load())
        wake(m_jobQueued);
}

void ContentReadAhead::popFront()
{
    if (m_threaded)
        waitForGathered(m_head + 1);
    else if (m_gathered.load() == m_head)
        m_gathered.store(m_head + 1);
    release(m_jobs[m_head % kJobCount]);
    ++m_head;
}

void ContentReadAhead::clear()
{
    const std::uint64_t queued = queuedCount();
    // The thread passes over what it has not begun; the file it is reading is finished first.
    m_dropBefore.store(queued);
    if (m_threaded)
        waitForGathered(queued);
    else
        m_gathered.store(queued);
    for (; m_head < queued; ++m_head)
        release(m_jobs[m_head % kJobCount]);
    // The thread has nothing to do until a file is queued again: what may hold content is
    // wiped here. That is the room taken since the last clearing, and at most the whole
    // block, which the last kRoomBytes taken cover.
    const std::uint64_t lastLap = m_roomTail > kRoomBytes ? m_roomTail - kRoomBytes : 0;
    if (m_room)
        wipeRoom(std::max(m_roomClean, lastLap), m_roomTail);
    m_roomClean = m_roomTail;
}

bool ContentReadAhead::holdsNoContent() const
{
    return !m_room || std::all_of(m_room.data(), m_room.data() + kRoomBytes, [](std::uint8_t b) { return b == 0; });
}

} // namespace zorv
