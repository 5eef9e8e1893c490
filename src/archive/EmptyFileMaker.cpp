/*
 * Creates empty files on a worker thread for jobs the caller queues. The caller's deque keeps each
 * job until its outcome is taken, and pointers to the jobs reach the thread in batches under the
 * mutex. The thread makes them in order, adds to m_finished and wakes the caller. take then
 * returns the oldest finished job after dropping the one it returned before.
 */
#include "archive/EmptyFileMaker.h"

#include <utility>

#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {

// m_thread is declared last, so every other member exists before loop starts.
EmptyFileMaker::EmptyFileMaker(NewFileAccess access) : m_access(access), m_thread([this] { loop(); }) {}

EmptyFileMaker::~EmptyFileMaker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_one();
    m_thread.join();
}

void EmptyFileMaker::add(Job job)
{
    // A deque keeps the addresses of its elements on push_back, so the pointers already given to
    // the thread stay good.
    m_jobs.push_back(std::move(job));
    if (m_jobs.size() - m_handedOver >= kBatch)
        handOver();
}

void EmptyFileMaker::handOver()
{
    if (m_handedOver == m_jobs.size())
        return;
    {
        const std::lock_guard lock(m_mutex);
        for (std::size_t i = m_handedOver; i < m_jobs.size(); ++i)
            m_queue.push_back(&m_jobs[i]);
    }
    m_handedOver = m_jobs.size();
    m_work.notify_one();
}

EmptyFileMaker::Job* EmptyFileMaker::take(bool wait)
{
    if (std::exchange(m_taken, false)) {
        m_jobs.pop_front();
        --m_handedOver;
        ++m_takenCount;
    }
    if (m_jobs.empty())
        return nullptr;
    // With nothing handed over the wait below would never end, so the jobs held back go to the
    // thread first.
    if (wait && m_handedOver == 0)
        handOver();
    std::unique_lock lock(m_mutex);
    // Jobs finish in the order they were queued, so more finished than taken means the front job
    // is done.
    if (wait)
        m_done.wait(lock, [this] { return m_finished > m_takenCount; });
    else if (m_finished <= m_takenCount)
        return nullptr;
    m_taken = true;
    return &m_jobs.front();
}

void EmptyFileMaker::loop()
{
    FolderPlace place;
    std::vector<Job*> batch;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        batch.swap(m_queue);
        lock.unlock();
        for (Job* job : batch) {
            place.enter(std::string_view(job->target).substr(0, job->nameAt));
            make(*job, place.descriptor(), place.name(std::string_view(job->target).substr(job->nameAt)));
        }
        lock.lock();
        m_finished += batch.size();
        batch.clear();
        m_done.notify_one();
    }
}

void EmptyFileMaker::make(Job& job, int folder, const std::string& name) const
{
    File file;
    if (file.openIn(folder, name, OpenMode::CreateNew, LinkPolicy::DoNotFollow, m_access)) {
        job.outcome = Outcome::NotMade;
        return;
    }
    // A step that fails takes back what this made; the usual way then asks about it.
    const std::uint32_t mode = file.openedStatus().mode;
    // A time or attributes of -1 is left unset and counts as done; a failed close counts as a
    // failed step too.
    const bool timed = job.dosDateTime == -1 || !file.setDosDateTime(job.dosDateTime);
    const bool closed = !file.close();
    const bool permitted = job.attributes == -1 || !setAttributes(job.target, job.attributes, mode);
    if (timed && closed && permitted) {
        job.outcome = Outcome::Made;
        return;
    }
    (void)deleteFileIn(folder, name);
    job.outcome = Outcome::NotMade;
}

} // namespace zorv
