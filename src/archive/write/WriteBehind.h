#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zorv {

// A thread that runs one job at a time for its caller: the volume set's write-behind
// hands it a write and goes on encrypting while the bytes go out. The caller starts a
// job only when none is in flight, and learns the job's result by landing it.
class WriteBehind {
public:
    WriteBehind();
    // Lands the job in flight first.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Runs job on the thread; nothing may be in flight.
    void start(std::function<bool()> job);
    // Waits for the job in flight and gives its result; true when none was in flight.
    bool land();
    bool inFlight() const { return m_inFlight; }

private:
    void loop();

    bool m_inFlight = false; // the caller's view: started and not landed yet
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<bool()> m_job; // under m_mutex: the job waiting for the thread
    bool m_done = false;         // under m_mutex: the job has run
    bool m_result = true;        // under m_mutex
    bool m_stopping = false;     // under m_mutex
    std::thread m_thread;
};

} // namespace zorv
