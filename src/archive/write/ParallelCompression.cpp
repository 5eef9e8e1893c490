/*
 * Compresses files in fixed-size pieces held in a ring of slots. The calling thread reads pieces
 * ahead into free slots and queues each piece's sub-chunks in a FIFO ring. Workers, and the caller
 * while it waits, pop tasks and compress each sub-chunk into its own stretch of the slot's output.
 * The caller walks pieces strictly in order, so results come out in the same order they were read.
 * Pieces carry the serial of their file, which lets read-ahead run on into the next queued file
 * without mixing the two. Each slot is wiped before it is reused.
 */
#include "archive/write/ParallelCompression.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <system_error>

#include "archive/SubChunkCodec.h"
#include "cipher/ZorvCipher.h"

namespace zorv {

unsigned ParallelCompression::defaultWorkerCount()
{
    // hardware_concurrency() may return 0 when the count is unknown; max turns that into one
    // worker.
    return std::max(1u, std::thread::hardware_concurrency());
}

ParallelCompression::ParallelCompression(unsigned workerCount) : m_workerCount(workerCount) {}

ParallelCompression::~ParallelCompression()
{
    reset();
    stopWorkers();
}

void ParallelCompression::setWorkerCount(unsigned workerCount)
{
    reset();
    stopWorkers();
    m_workerCount = workerCount;
    // Clearing the slots and deflaters makes the next queueFile() allocate them for the new count.
    m_slots.clear(); // sized for the old count; wiped by reset()
    m_deflaters.clear();
}

void ParallelCompression::startWorkers()
{
    try {
        while (m_workers.size() < m_workerCount) {
            // Worker i takes deflater i; the last deflater is left for the calling thread.
            SubChunkDeflater& deflater = *m_deflaters[m_workers.size()];
            // If thread creation fails part way, the loop runs again on the next queueFile() and
            // tries to start the rest.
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
        // Set under the lock so a worker cannot miss it between its check and its wait.
        m_stopping = true;
    }
    m_workQueued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    const std::lock_guard lock(m_mutex);
    // Cleared so that workers started later do not exit at once.
    m_stopping = false;
}

bool ParallelCompression::reserveSlots()
{
    // Two pieces for each worker to be busy with and two for the caller: enough to keep
    // every core working through runs of small files, each of which takes a slot of its
    // own, and a fixed amount of memory whatever the file sizes.
    const std::size_t count = m_workerCount == 0 ? 1 : 2 * m_workerCount + 2;
    if (m_slots.size() == count)
        return true;
    try {
        std::vector<Slot> slots(count);
        for (Slot& slot : slots) {
            slot.input.reset(static_cast<std::uint8_t*>(std::calloc(kPieceSize, 1)));
            slot.output.reset(static_cast<std::uint8_t*>(std::calloc(kSubChunksPerPiece * SubChunkBound(), 1)));
            // Returning here leaves the current slots and queue unchanged; the unique_ptrs free
            // what was allocated.
            if (!slot.input || !slot.output)
                return false;
        }
        // Empty here (reset() ran); the head must lie inside the new ring.
        m_queue.assign(count * kSubChunksPerPiece, TaskRef{});
        m_queueHead = 0;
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
        // Rebuilt from scratch; a failure leaves the list empty, so the next call tries again.
        m_deflaters.clear();
        for (unsigned i = 0; i <= m_workerCount; ++i)
            m_deflaters.push_back(std::make_unique<SubChunkDeflater>());
    } catch (const std::bad_alloc&) {
        m_deflaters.clear();
        return false;
    }
    return true;
}

bool ParallelCompression::queueFile(File& source, std::int64_t length)
{
    if (!reserveSlots() || !reserveDeflaters())
        return false;
    startWorkers();
    QueuedFile file;
    file.source = &source;
    file.length = length;
    file.unread = length;
    // The serial marks the file's pieces in the slots, so nextPiece() and end() can tell where one
    // file stops and the next begins.
    file.serial = m_nextSerial++;
    m_files.push_back(file);
    fill();
    return true;
}

bool ParallelCompression::begin(File& source, std::int64_t length)
{
    end();
    // Reuses what queueFile() already read ahead only if the front file matches this one.
    const bool queued = !m_files.empty() && m_files.front().source == &source && m_files.front().length == length;
    if (!queued) {
        reset();
        if (!queueFile(source, length))
            return false;
    }
    m_fileOn = true;
    fill();
    return true;
}

bool ParallelCompression::readAhead()
{
    // Slots in use: pieces read but not yet handed out, plus the one the caller holds. Example: 7
    // read, m_nextPiece 5, holding: 3 in use.
    const std::int64_t occupied = m_piecesRead - m_nextPiece + (m_holding ? 1 : 0);
    if (occupied >= static_cast<std::int64_t>(m_slots.size()))
        return false;
    // Moves past files that are fully read or whose read failed.
    while (m_reading < m_files.size() && (m_files[m_reading].unread <= 0 || m_files[m_reading].readFailed))
        ++m_reading;
    if (m_reading == m_files.size())
        return false;
    QueuedFile& file = m_files[m_reading];
    Slot& slot = slotOf(m_piecesRead);
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(file.unread, static_cast<std::int64_t>(kPieceSize)));
    // Sub-chunks are numbered from 0 within each file, which is what the test seam compares
    // against.
    const std::int64_t firstNumber = file.piecesRead * static_cast<std::int64_t>(kSubChunksPerPiece);
    ++m_piecesRead;
    ++file.piecesRead;
    file.unread -= static_cast<std::int64_t>(n);
    slot.file = file.serial;
    slot.length = n;
    if (file.source->readFully(slot.input.get(), n)) {
        // What came before the failure stays in order ahead of it; nothing after it is read.
        slot.readFailed = true;
        file.readFailed = true;
        return true;
    }
    // Rounds up, so a piece one byte longer than a multiple of kSubChunkSize gets an extra
    // sub-chunk, whose length on the next lines comes out as 1.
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
            // Appends at the tail of the FIFO ring, keeping tasks in piece order and sub-chunk
            // order.
            m_queue[(m_queueHead + m_queueSize++) % m_queue.size()] = TaskRef{slotIndex, k};
        }
    }
    // One sub-chunk is for one thread, likely the caller itself: wake no crowd for it.
    if (slot.subChunks == 1)
        m_workQueued.notify_one();
    else
        m_workQueued.notify_all();
    return true;
}

void ParallelCompression::fill()
{
    while (readAhead()) {
    }
}

bool ParallelCompression::nextPiece()
{
    if (m_holding) {
        m_holding = false;
        // The held piece's slot is settled and wiped, then refilled with further read-ahead.
        release(m_nextPiece - 1);
        fill();
    }
    if (!m_fileOn || m_nextPiece == m_piecesRead)
        return false;
    const Slot& slot = slotOf(m_nextPiece);
    // A piece with another serial belongs to the next file, so this file has no pieces left.
    if (slot.file != m_files.front().serial)
        return false;
    ++m_nextPiece;
    m_holding = true;
    // A failed read still counts as held, so the next call or end() releases its slot.
    return !slot.readFailed;
}

std::size_t ParallelCompression::pieceLength() const
{
    return slotOf(m_nextPiece - 1).length;
}

std::size_t ParallelCompression::subChunkCount() const
{
    return slotOf(m_nextPiece - 1).subChunks;
}

void ParallelCompression::settle(Slot& slot, std::size_t index)
{
    Task& task = slot.tasks[index];
    std::unique_lock lock(m_mutex);
    while (task.state == TaskState::Queued || task.state == TaskState::Running) {
        // Rather than wait, help: the queue's head is this task or one due before it.
        if (m_queueSize > 0)
            runTask(lock, popTask(), *m_deflaters.back());
        else
            m_taskFinished.wait(lock);
    }
}

void ParallelCompression::release(std::int64_t piece)
{
    Slot& slot = slotOf(piece);
    for (std::size_t k = 0; k < slot.subChunks; ++k)
        settle(slot, k); // none the caller skipped may still be running when the slot is reused
    wipeSlot(slot);
}

std::span<const std::uint8_t> ParallelCompression::subChunk(std::size_t index)
{
    Slot& slot = currentSlot();
    settle(slot, index);
    const Task& task = slot.tasks[index];
    // Failed gives an empty span; the caller treats it as a failed compression.
    if (task.state != TaskState::Done)
        return {};
    return {slot.output.get() + index * SubChunkBound(), task.produced};
}

void ParallelCompression::end()
{
    if (m_holding) {
        m_holding = false;
        release(m_nextPiece - 1);
    }
    if (!m_fileOn)
        return;
    // What the file left read ahead is queued before anything of the files after it.
    const std::uint64_t serial = m_files.front().serial;
    // Releases the pieces of this file that were read ahead but never taken, so the next file's
    // pieces come first.
    while (m_nextPiece < m_piecesRead && slotOf(m_nextPiece).file == serial)
        release(m_nextPiece++);
    m_files.pop_front();
    // Popping the front shifts the deque's indices down by one, so m_reading must follow.
    if (m_reading > 0)
        --m_reading;
    m_fileOn = false;
    fill();
}

void ParallelCompression::reset()
{
    {
        std::unique_lock lock(m_mutex);
        // Queued tasks are dropped without running: their state goes back to Idle.
        while (m_queueSize > 0) {
            const TaskRef dropped = popTask();
            m_slots[dropped.slot].tasks[dropped.index].state = TaskState::Idle;
        }
        // Waits for tasks already running on workers, since their slots are about to be wiped.
        m_taskFinished.wait(lock, [this]() { return m_running == 0; });
    }
    for (Slot& slot : m_slots)
        wipeSlot(slot);
    m_files.clear();
    m_reading = 0;
    m_fileOn = false;
    m_piecesRead = 0;
    m_nextPiece = 0;
    m_holding = false;
}

void ParallelCompression::workerLoop(SubChunkDeflater& deflater)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workQueued.wait(lock, [this]() { return m_stopping || m_queueSize > 0; });
        // Stopping is checked before the queue; reset() runs before stopWorkers() in the
        // destructor and in setWorkerCount(), so no task is left behind.
        if (m_stopping)
            return;
        runTask(lock, popTask(), deflater);
    }
}

ParallelCompression::TaskRef ParallelCompression::popTask()
{
    const TaskRef task = m_queue[m_queueHead];
    // The caller must hold m_mutex and the queue must not be empty.
    m_queueHead = (m_queueHead + 1) % m_queue.size();
    --m_queueSize;
    return task;
}

void ParallelCompression::runTask(std::unique_lock<std::mutex>& lock, TaskRef ref, SubChunkDeflater& deflater)
{
    Slot& slot = m_slots[ref.slot];
    Task& task = slot.tasks[ref.index];
    task.state = TaskState::Running;
    // m_running lets reset() wait for tasks that are already out of the queue.
    ++m_running;
    const bool failOnPurpose = task.failOnPurpose;
    const std::size_t length = task.length;
    // Compresses outside the lock so the other threads can pop and run tasks at the same time.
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
    // Wakes both settle() and reset(), which wait on different conditions.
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
        // Scans whole buffers, not only the lengths recorded, so a missed wipe anywhere shows up.
        // With no slots allocated, the result is true.
        return zero(slot.input.get(), kPieceSize) && zero(slot.output.get(), kSubChunksPerPiece * SubChunkBound());
    });
}

ParallelCompression::Slot& ParallelCompression::slotOf(std::int64_t piece)
{
    // Pieces are numbered across files, and piece n uses slot n modulo the slot count.
    return m_slots[static_cast<std::size_t>(piece % static_cast<std::int64_t>(m_slots.size()))];
}

const ParallelCompression::Slot& ParallelCompression::slotOf(std::int64_t piece) const
{
    return m_slots[static_cast<std::size_t>(piece % static_cast<std::int64_t>(m_slots.size()))];
}

ParallelCompression::Slot& ParallelCompression::currentSlot()
{
    // The piece last handed out by nextPiece().
    return slotOf(m_nextPiece - 1);
}

} // namespace zorv
