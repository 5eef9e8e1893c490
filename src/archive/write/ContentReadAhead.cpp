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
    const std::size_t slot = n % kSlotCount;
    if (!m_slots[slot]) {
        // Zeroed pages from the system: a slot's pages are touched only by what is read into them.
        m_slots[slot].reset(static_cast<std::uint8_t*>(std::calloc(kFirstPieceRoom, 1)));
    }
    Job& job = m_jobs[slot];
    job.entry = &entry;
    job.path = &entry.path();
    job.folder = isFolderKind(entry.kind());
    job.source = SourceAhead{};
    job.source.entry = &entry;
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

void ContentReadAhead::wipeLeftOver(std::size_t slot)
{
    if (m_leftOver[slot] > 0)
        SecureZero(m_slots[slot].get(), m_leftOver[slot]);
    m_leftOver[slot] = 0;
}

void ContentReadAhead::gather(Job& job)
{
    const std::size_t slot = static_cast<std::size_t>(&job - m_jobs.data());
    wipeLeftOver(slot);
    if (job.folder) {
        job.source.facts = ReadFolderFacts(*job.path);
        return;
    }
    // Without its slot's memory the file is only opened; its content is then read at its turn.
    OpenSource(job.source, *job.path, m_slots[slot].get());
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
            gather(m_jobs[next % kSlotCount]);
        m_gathered.store(++next);
        if (m_callerWaits.load())
            wake(m_jobDone);
    }
}

SourceAhead& ContentReadAhead::front()
{
    Job& job = m_jobs[m_head % kSlotCount];
    if (!m_threaded) {
        if (m_gathered.load() == m_head) {
            gather(job);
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
    if (m_workerWaits.load())
        m_jobQueued.notify_one();
    m_jobDone.wait(lock, [&] { return m_gathered.load() >= count; });
    m_callerWaits.store(false);
}

void ContentReadAhead::release(Job& job)
{
    (void)job.source.file.close();
    const std::size_t slot = static_cast<std::size_t>(&job - m_jobs.data());
    // A job that never began leaves the slot's earlier left-over to be wiped.
    m_leftOver[slot] = std::max(m_leftOver[slot], job.source.roomUsed);
    job.source.firstPiece = {};
}

void ContentReadAhead::popFront()
{
    if (m_threaded)
        waitForGathered(m_head + 1);
    else if (m_gathered.load() == m_head)
        m_gathered.store(m_head + 1);
    release(m_jobs[m_head % kSlotCount]);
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
        release(m_jobs[m_head % kSlotCount]);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot)
        wipeLeftOver(slot);
}

bool ContentReadAhead::holdsNoContent() const
{
    for (const Bytes& slot : m_slots) {
        if (slot && std::any_of(slot.get(), slot.get() + kFirstPieceRoom, [](std::uint8_t b) { return b != 0; }))
            return false;
    }
    return true;
}

} // namespace zorv
