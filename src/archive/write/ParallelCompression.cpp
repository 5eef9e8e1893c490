#include "archive/write/ParallelCompression.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "archive/SubChunkCodec.h"
#include "cipher/ZorvCipher.h"

namespace zorv {

unsigned ParallelCompression::defaultWorkerCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

ParallelCompression::ParallelCompression(unsigned workerCount) : m_workerCount(workerCount) {}

ParallelCompression::~ParallelCompression()
{
    end();
    stopWorkers();
}

void ParallelCompression::setWorkerCount(unsigned workerCount)
{
    end();
    stopWorkers();
    m_workerCount = workerCount;
    m_slots.clear(); // sized for the old count; wiped by end()
    m_deflaters.clear();
}

void ParallelCompression::startWorkers()
{
    try {
        while (m_workers.size() < m_workerCount) {
            SubChunkDeflater& deflater = *m_deflaters[m_workers.size()];
            m_workers.emplace_back([this, &deflater]() { workerLoop(deflater); });
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the calling thread compresses what they leave.
    }
}

void ParallelCompression::stopWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workQueued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    const std::lock_guard lock(m_mutex);
    m_stopping = false;
}

bool ParallelCompression::reserveSlots()
{
    // A piece for each worker to be busy with and one for the caller to consume: enough
    // to keep every core working, and a fixed amount of memory whatever the file size.
    const std::size_t count = m_workerCount == 0 ? 1 : m_workerCount + 1;
    if (m_slots.size() == count)
        return true;
    try {
        std::vector<Slot> slots(count);
        for (Slot& slot : slots) {
            slot.input.reset(new (std::nothrow) std::uint8_t[kPieceSize]());
            slot.output.reset(new (std::nothrow) std::uint8_t[kSubChunksPerPiece * SubChunkBound()]());
            if (!slot.input || !slot.output)
                return false;
        }
        m_queue.assign(count * kSubChunksPerPiece, TaskRef{});
        m_slots = std::move(slots);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ParallelCompression::reserveDeflaters()
{
    if (m_deflaters.size() == m_workerCount + 1)
        return true;
    try {
        m_deflaters.clear();
        for (unsigned i = 0; i <= m_workerCount; ++i)
            m_deflaters.push_back(std::make_unique<SubChunkDeflater>());
    } catch (const std::bad_alloc&) {
        m_deflaters.clear();
        return false;
    }
    return true;
}

bool ParallelCompression::begin(File& source, std::int64_t length)
{
    end();
    if (!reserveSlots() || !reserveDeflaters())
        return false;
    startWorkers();
    m_source = &source;
    m_unread = length;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        readAhead();
    return true;
}

void ParallelCompression::readAhead()
{
    if (m_unread <= 0 || m_readFailed)
        return;
    Slot& slot = m_slots[static_cast<std::size_t>(m_piecesRead % static_cast<std::int64_t>(m_slots.size()))];
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(m_unread, static_cast<std::int64_t>(kPieceSize)));
    const std::int64_t firstNumber = m_piecesRead * static_cast<std::int64_t>(kSubChunksPerPiece);
    ++m_piecesRead;
    m_unread -= static_cast<std::int64_t>(n);
    slot.length = n;
    if (m_source->readFully(slot.input.get(), n)) {
        // What came before the failure stays in order ahead of it; nothing after it is read.
        slot.readFailed = true;
        m_readFailed = true;
        return;
    }
    slot.subChunks = (n + kSubChunkSize - 1) / kSubChunkSize;
    const auto slotIndex = static_cast<std::size_t>(&slot - m_slots.data());
    {
        const std::lock_guard lock(m_mutex);
        for (std::size_t k = 0; k < slot.subChunks; ++k) {
            Task& task = slot.tasks[k];
            task.state = TaskState::Queued;
            task.failOnPurpose = firstNumber + static_cast<std::int64_t>(k) == m_failingSubChunk;
            task.length = std::min(kSubChunkSize, n - k * kSubChunkSize);
            task.produced = 0;
            m_queue[(m_queueHead + m_queueSize++) % m_queue.size()] = TaskRef{slotIndex, k};
        }
    }
    // One sub-chunk is for one thread, likely the caller itself: wake no crowd for it.
    if (slot.subChunks == 1)
        m_workQueued.notify_one();
    else
        m_workQueued.notify_all();
}

bool ParallelCompression::nextPiece()
{
    if (m_current >= 0) {
        Slot& done = currentSlot();
        for (std::size_t k = 0; k < done.subChunks; ++k)
            (void)subChunk(k); // none the caller skipped may still be running when the slot is reused
        wipeSlot(done);
        readAhead();
    }
    ++m_current;
    return m_current < m_piecesRead && !currentSlot().readFailed;
}

std::size_t ParallelCompression::pieceLength() const
{
    return m_slots[currentSlotIndex()].length;
}

std::size_t ParallelCompression::subChunkCount() const
{
    return m_slots[currentSlotIndex()].subChunks;
}

std::span<const std::uint8_t> ParallelCompression::subChunk(std::size_t index)
{
    Slot& slot = currentSlot();
    Task& task = slot.tasks[index];
    std::unique_lock lock(m_mutex);
    while (task.state == TaskState::Queued || task.state == TaskState::Running) {
        // Rather than wait, help: the queue's head is this task or one due before it.
        if (m_queueSize > 0)
            runTask(lock, popTask(), *m_deflaters.back());
        else
            m_taskFinished.wait(lock);
    }
    if (task.state != TaskState::Done)
        return {};
    return {slot.output.get() + index * SubChunkBound(), task.produced};
}

void ParallelCompression::end()
{
    {
        std::unique_lock lock(m_mutex);
        while (m_queueSize > 0) {
            const TaskRef dropped = popTask();
            m_slots[dropped.slot].tasks[dropped.index].state = TaskState::Idle;
        }
        m_taskFinished.wait(lock, [this]() { return m_running == 0; });
    }
    for (Slot& slot : m_slots)
        wipeSlot(slot);
    m_source = nullptr;
    m_unread = 0;
    m_readFailed = false;
    m_piecesRead = 0;
    m_current = -1;
}

void ParallelCompression::workerLoop(SubChunkDeflater& deflater)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workQueued.wait(lock, [this]() { return m_stopping || m_queueSize > 0; });
        if (m_stopping)
            return;
        runTask(lock, popTask(), deflater);
    }
}

ParallelCompression::TaskRef ParallelCompression::popTask()
{
    const TaskRef task = m_queue[m_queueHead];
    m_queueHead = (m_queueHead + 1) % m_queue.size();
    --m_queueSize;
    return task;
}

void ParallelCompression::runTask(std::unique_lock<std::mutex>& lock, TaskRef ref, SubChunkDeflater& deflater)
{
    Slot& slot = m_slots[ref.slot];
    Task& task = slot.tasks[ref.index];
    task.state = TaskState::Running;
    ++m_running;
    const bool failOnPurpose = task.failOnPurpose;
    const std::size_t length = task.length;
    lock.unlock();

    const std::size_t bound = SubChunkBound();
    std::uint8_t* out = slot.output.get() + ref.index * bound;
    std::size_t produced = 0;
    const bool compressed =
        !failOnPurpose && deflater.compress(slot.input.get() + ref.index * kSubChunkSize, length, out, bound, produced);

    lock.lock();
    // A failed stream may have left content behind anywhere in its stretch.
    task.produced = compressed ? produced : bound;
    task.state = compressed ? TaskState::Done : TaskState::Failed;
    --m_running;
    m_taskFinished.notify_all();
}

void ParallelCompression::wipeSlot(Slot& slot)
{
    // Called only when no task of the slot is queued or running.
    if (slot.input)
        SecureZero(slot.input.get(), slot.length);
    const std::size_t bound = SubChunkBound();
    for (std::size_t k = 0; k < slot.tasks.size(); ++k) {
        Task& task = slot.tasks[k];
        if (task.produced > 0)
            SecureZero(slot.output.get() + k * bound, task.produced);
        task = Task{};
    }
    slot.length = 0;
    slot.subChunks = 0;
    slot.readFailed = false;
}

bool ParallelCompression::holdsNoContent() const
{
    const auto zero = [](const std::uint8_t* bytes, std::size_t length) {
        return std::all_of(bytes, bytes + length, [](std::uint8_t byte) { return byte == 0; });
    };
    return std::all_of(m_slots.begin(), m_slots.end(), [&](const Slot& slot) {
        return zero(slot.input.get(), kPieceSize) && zero(slot.output.get(), kSubChunksPerPiece * SubChunkBound());
    });
}

ParallelCompression::Slot& ParallelCompression::currentSlot()
{
    return m_slots[currentSlotIndex()];
}

std::size_t ParallelCompression::currentSlotIndex() const
{
    return static_cast<std::size_t>(m_current % static_cast<std::int64_t>(m_slots.size()));
}

} // namespace zorv
