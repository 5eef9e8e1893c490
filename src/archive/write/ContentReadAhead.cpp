#include "archive/write/ContentReadAhead.h"

#include <algorithm>

#include "list/SelectionEntry.h"
#include "platform/SecureWipe.h"

namespace zorv {

ContentReadAhead::ContentReadAhead(bool threaded) : m_threaded(threaded), m_slots(kSlotCount), m_leftOver(kSlotCount)
{
    for (std::size_t slot = kSlotCount; slot > 0; --slot)
        m_freeSlots.push_back(slot - 1);
}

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
    const std::size_t slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    if (!m_slots[slot]) {
        // Zeroed pages from the system: a slot's pages are touched only by what is read into them.
        m_slots[slot].reset(static_cast<std::uint8_t*>(std::calloc(kFirstPieceRoom, 1)));
    }
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        Job& job = m_line.emplace_back();
        job.source.entry = &entry;
        job.path = entry.path();
        job.slot = slot;
        job.folder = isFolderKind(entry.kind());
        wake = m_workerWaits && m_line.size() - m_gathered >= kWakeBatch;
    }
    if (!m_threaded)
        return;
    if (!m_worker.joinable())
        m_worker = std::thread([this] { workerLoop(); });
    else if (wake)
        m_jobQueued.notify_one();
}

void ContentReadAhead::wipeLeftOver(std::size_t slot)
{
    if (m_leftOver[slot] > 0)
        SecureZero(m_slots[slot].get(), m_leftOver[slot]);
    m_leftOver[slot] = 0;
}

void ContentReadAhead::gather(Job& job)
{
    wipeLeftOver(job.slot);
    if (job.folder) {
        job.source.facts = ReadFolderFacts(job.path);
        return;
    }
    // Without its slot's memory the file is only opened; its content is then read at its turn.
    OpenSource(job.source, job.path, m_slots[job.slot].get());
}

void ContentReadAhead::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_stopping && m_gathered == m_line.size()) {
            m_workerWaits = true;
            m_jobQueued.wait(lock, [this] { return m_stopping || m_gathered < m_line.size(); });
            m_workerWaits = false;
        }
        if (m_stopping)
            return;
        // References into a deque survive additions at its back and removals at its front.
        Job& job = m_line[m_gathered];
        m_busy = true;
        lock.unlock();
        gather(job);
        lock.lock();
        m_busy = false;
        ++m_gathered;
        if (m_callerWaits)
            m_jobDone.notify_all();
    }
}

SourceAhead& ContentReadAhead::front()
{
    Job& job = m_line.front();
    if (!m_threaded) {
        if (m_gathered == 0) {
            gather(job);
            m_gathered = 1;
        }
        return job.source;
    }
    std::unique_lock lock(m_mutex);
    waitForFirst(lock);
    return job.source;
}

void ContentReadAhead::waitForFirst(std::unique_lock<std::mutex>& lock)
{
    if (m_gathered > 0)
        return;
    if (m_workerWaits)
        m_jobQueued.notify_one();
    m_callerWaits = true;
    m_jobDone.wait(lock, [this] { return m_gathered > 0; });
    m_callerWaits = false;
}

void ContentReadAhead::release(Job& job)
{
    (void)job.source.file.close();
    // A job that never began leaves the slot's earlier left-over to be wiped.
    m_leftOver[job.slot] = std::max(m_leftOver[job.slot], job.source.roomUsed);
    m_freeSlots.push_back(job.slot);
}

void ContentReadAhead::popFront()
{
    std::unique_lock lock(m_mutex);
    if (m_threaded)
        waitForFirst(lock);
    release(m_line.front());
    m_line.pop_front();
    if (m_gathered > 0)
        --m_gathered;
}

void ContentReadAhead::clear()
{
    std::unique_lock lock(m_mutex);
    // The thread takes no new job once the line is empty; the one it holds is finished first.
    m_callerWaits = true;
    m_jobDone.wait(lock, [this] { return !m_busy; });
    m_callerWaits = false;
    for (Job& job : m_line)
        release(job);
    m_line.clear();
    m_gathered = 0;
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
