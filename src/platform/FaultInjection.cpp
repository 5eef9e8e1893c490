/*
 * Counts calls per file operation and makes chosen calls fail with a planned error. A
 * mutex-guarded table holds one plan per FileOperation. An atomic flag tells whether anything is
 * watched at all, and injectedFaultSlow counts and answers only while it is set. FaultGuard arms a
 * plan or starts counting when built, and disarms every plan when destroyed, so one guard covers a
 * whole scope.
 */
#include "platform/FaultInjection.h"

#include <array>
#include <mutex>

namespace zorv {

namespace detail {
std::atomic<bool> g_fileOperationsWatched{false};
} // namespace detail

namespace {

// calls counts every watched call, armed or not; nthCall is 1-based.
struct FaultPlan {
    bool armed = false;
    std::uint64_t nthCall = 0;
    int error = 0;
    FaultRepeat repeat = FaultRepeat::Once;
    std::uint64_t calls = 0;
};

struct FaultState {
    std::mutex mutex;
    std::array<FaultPlan, kFileOperationCount> plans;
};

FaultState& state()
{
    static FaultState instance;
    return instance;
}

std::size_t indexOf(FileOperation operation)
{
    return static_cast<std::size_t>(operation);
}

} // namespace

int detail::injectedFaultSlow(FileOperation operation)
{
    FaultState& s = state();
    std::lock_guard lock(s.mutex);
    // The flag is read under the same lock that disarmFaults takes, so a call sees either the old
    // plans or none.
    if (!g_fileOperationsWatched.load(std::memory_order_relaxed)) {
        return 0;
    }
    FaultPlan& plan = s.plans[indexOf(operation)];
    ++plan.calls;
    if (!plan.armed) {
        return 0;
    }
    // Example: nthCall 3 with Once fails only the third call, while FromThenOn fails the third and
    // every later call.
    if (plan.calls == plan.nthCall || (plan.repeat == FaultRepeat::FromThenOn && plan.calls > plan.nthCall)) {
        return plan.error;
    }
    return 0;
}

void armFault(FileOperation operation, std::uint64_t nthCall, int error, FaultRepeat repeat)
{
    FaultState& s = state();
    std::lock_guard lock(s.mutex);
    // nthCall 0 is treated as 1, the first call, and calls restart at 0 for this operation only.
    s.plans[indexOf(operation)] = FaultPlan{true, nthCall == 0 ? 1 : nthCall, error, repeat, 0};
    detail::g_fileOperationsWatched.store(true, std::memory_order_relaxed);
}

void startCountingFileOperations()
{
    FaultState& s = state();
    std::lock_guard lock(s.mutex);
    for (FaultPlan& plan : s.plans) {
        plan.calls = 0;
    }
    detail::g_fileOperationsWatched.store(true, std::memory_order_relaxed);
}

std::uint64_t fileOperationCount(FileOperation operation)
{
    FaultState& s = state();
    std::lock_guard lock(s.mutex);
    return s.plans[indexOf(operation)].calls;
}

void disarmFaults()
{
    FaultState& s = state();
    std::lock_guard lock(s.mutex);
    detail::g_fileOperationsWatched.store(false, std::memory_order_relaxed);
    s.plans.fill(FaultPlan{});
}

bool fileOperationsWatched()
{
    return detail::g_fileOperationsWatched.load(std::memory_order_relaxed);
}

FaultGuard::FaultGuard()
{
    startCountingFileOperations();
}

FaultGuard::FaultGuard(FileOperation operation, std::uint64_t nthCall, int error, FaultRepeat repeat)
{
    armFault(operation, nthCall, error, repeat);
}

FaultGuard::~FaultGuard()
{
    disarmFaults();
}

FaultGuard& FaultGuard::also(FileOperation operation, std::uint64_t nthCall, int error, FaultRepeat repeat)
{
    armFault(operation, nthCall, error, repeat);
    return *this;
}

} // namespace zorv
