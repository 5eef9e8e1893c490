#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/NewFileAccess.h"

namespace zorv {

class SelectionEntry;

// Makes empty files on a thread of its own while extraction goes on with the next entries,
// so that the system calls of a run of many empty files are spread over two cores. A file is
// made new or not at all (exclusive creation, never through a link), in its folder opened
// once, with its stored time and the permissions it is to keep. Nothing here asks a
// question: the caller takes the outcomes in order and gives a file that was not made the
// usual way, with its checks and questions.
class EmptyFileMaker {
public:
    enum class Outcome {
        Pending,
        Made,    // complete, with its time and permissions
        NotMade, // something stands there, or a step failed: nothing was left (a file made was deleted again)
    };
    struct Job {
        const SelectionEntry* entry = nullptr;
        std::string target;     // the whole path
        std::size_t nameAt = 0; // where the file's name begins in target
        std::int32_t dosDateTime = -1;
        std::int32_t attributes = -1;
        Outcome outcome = Outcome::Pending;
    };

    explicit EmptyFileMaker(NewFileAccess access);
    // Waits for the jobs handed over; their files stay as made.
    ~EmptyFileMaker();
    EmptyFileMaker(const EmptyFileMaker&) = delete;
    EmptyFileMaker& operator=(const EmptyFileMaker&) = delete;

    // Queues a file; jobs go to the thread in batches.
    void add(Job job);
    // True when a job has been queued and its outcome not yet taken.
    bool busy() const { return !m_jobs.empty(); }
    // The oldest job whose outcome is known, waiting for it when wait is set; null when none
    // is known (or none is queued). It stays valid until the next call of take or add.
    Job* take(bool wait);

private:
    static constexpr std::size_t kBatch = 64;

    void handOver();
    void loop();
    void make(Job& job, int folder, const std::string& name) const;

    NewFileAccess m_access;
    std::deque<Job> m_jobs;       // caller's: every job not yet taken, oldest first
    std::size_t m_handedOver = 0; // caller's: how many of m_jobs the thread has been given
    bool m_taken = false;         // the front of m_jobs was handed out by take and goes next

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::vector<Job*> m_queue;    // under m_mutex: jobs for the thread
    std::size_t m_finished = 0;   // under m_mutex: jobs the thread has finished, counted from the start
    std::size_t m_takenCount = 0; // caller's: jobs taken, counted from the start
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace zorv
