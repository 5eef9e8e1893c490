/*
 * Runs one job at a time on its own thread. start stores the job under m_mutex and clears m_done;
 * the thread runs the job outside the lock and stores its result with m_done; land waits for
 * m_done. m_inFlight is touched only by the caller's thread, so it needs no lock.
 */
#include "archive/write/WriteBehind.h"

#include <utility>

namespace zorv {

WriteBehind::WriteBehind() : m_thread([this] { loop(); }) {}

WriteBehind::~WriteBehind()
{
    (void)land();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void WriteBehind::start(std::function<bool()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_done = false;
    }
    m_inFlight = true;
    m_changed.notify_all();
}

bool WriteBehind::land()
{
    if (!m_inFlight)
        return true;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_done; });
    m_inFlight = false;
    return m_result;
}

void WriteBehind::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_job; });
        if (m_stopping)
            return;
        std::function<bool()> job = std::move(m_job);
        m_job = nullptr;
        lock.unlock();
        const bool result = job();
        lock.lock();
        m_result = result;
        m_done = true;
        m_changed.notify_all();
    }
}

} // namespace zorv
