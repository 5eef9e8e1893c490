#include "archive/RecordReadAhead.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

#include "archive/SmallUnits.h"
#include "cipher/ZorvCipher.h"

namespace zorv {
namespace {

class MemoryRecordInput : public RecordInput {
public:
    explicit MemoryRecordInput(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool read(std::uint8_t* data, std::size_t length) override
    {
        if (m_bytes.size() - m_at < length)
            return false;
        std::memcpy(data, m_bytes.data() + m_at, length);
        m_at += length;
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

} // namespace

void BoundRecordPlaces(std::vector<RecordPlace>& places, std::vector<std::int64_t> recordStarts)
{
    std::sort(recordStarts.begin(), recordStarts.end());
    for (RecordPlace& place : places) {
        const auto next = std::upper_bound(recordStarts.begin(), recordStarts.end(), place.position);
        place.end = next == recordStarts.end() ? 0 : *next;
    }
}

unsigned RecordReadAhead::defaultWorkerCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

RecordReadAhead::RecordReadAhead(VolumeSet& volumes, int slot, ArchiveCrypto crypto, WorkBuffers& buffers)
    : m_crypto(crypto), m_buffers(buffers), m_workerCount(defaultWorkerCount()), m_chunks(volumes, slot)
{
}

RecordReadAhead::~RecordReadAhead()
{
    end();
}

void RecordReadAhead::begin(std::vector<RecordPlace> places, bool compressed, bool keepContent)
{
    end();
    m_places = std::move(places);
    m_compressed = compressed;
    m_keepContent = keepContent;
    m_nextRead = 0;
    if (m_places.empty())
        return;
    m_keyed.ZorvKsa(m_crypto.key.data(), static_cast<unsigned>(m_crypto.key.size()), false);
    m_chunks.begin();
    // Without workers the caller decrypts each record at its turn; with them, enough
    // records ahead that a batch keeps each worker busy while the caller writes files.
    const std::size_t depth = m_workerCount == 0 ? 1 : std::max(kMostRecordsAhead, 2 * std::size_t{m_workerCount} + 1);
    m_jobs = std::vector<Job>(std::min(depth, m_places.size()));
    if (m_workerCount == 0 || m_places.size() < 2)
        return;
    try {
        for (unsigned i = 0; i < m_workerCount; ++i)
            m_workers.emplace_back([this]() { workerLoop(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the calling thread decrypts what they leave.
    }
}

void RecordReadAhead::end()
{
    stopWorkers();
    for (Job& job : m_jobs)
        wipeJob(job);
    m_jobs.clear();
    m_queue.clear();
    m_places.clear();
    m_nextRead = 0;
    m_keyed.ZorvWipe();
    m_chunks.end();
}

void RecordReadAhead::stopWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    const std::lock_guard lock(m_mutex);
    m_stopping = false;
}

void RecordReadAhead::workerLoop()
{
    // Plain content passes through these; both wipe themselves when the thread ends.
    ZorvCipher cipher;
    WorkBuffers buffers;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_stopping && m_queue.empty()) {
            ++m_idleWorkers;
            m_queued.wait(lock, [this]() { return m_stopping || !m_queue.empty(); });
            --m_idleWorkers;
        }
        if (m_stopping)
            return;
        const std::size_t record = m_queue.front();
        m_queue.pop_front();
        Job& job = jobFor(record);
        // A record passed over may have had its job given to a later one.
        if (job.record != record || job.state != JobState::Queued)
            continue;
        job.state = JobState::Running;
        lock.unlock();
        decrypt(job, cipher, buffers);
        lock.lock();
        job.state = JobState::Done;
        if (m_callerWaiting)
            m_finished.notify_one();
    }
}

void RecordReadAhead::waitWhile(Job& job, std::unique_lock<std::mutex>& lock, JobState state)
{
    m_callerWaiting = true;
    m_finished.wait(lock, [&job, state]() { return job.state != state; });
    m_callerWaiting = false;
}

std::optional<ReadAheadRecord> RecordReadAhead::take(std::size_t index)
{
    if (m_jobs.empty() || index >= m_places.size())
        return std::nullopt;
    fill(index);
    Job& job = jobFor(index);
    std::unique_lock lock(m_mutex);
    if (job.record != index || job.state == JobState::Empty)
        return std::nullopt;
    if (job.state == JobState::Queued) {
        // No worker has come to it yet: rather than wait, decrypt it here.
        job.state = JobState::Running;
        lock.unlock();
        decrypt(job, m_crypto.cipher, m_buffers);
        lock.lock();
        job.state = JobState::Done;
    }
    waitWhile(job, lock, JobState::Running);
    if (!job.good)
        return std::nullopt;
    return ReadAheadRecord{{job.content.data(), job.content.size()}, job.info};
}

void RecordReadAhead::fill(std::size_t index)
{
    m_nextRead = std::max(m_nextRead, index);
    const std::size_t limit = std::min(m_places.size(), index + m_jobs.size());
    for (std::size_t ahead = bytesAhead(index); m_nextRead < limit; ++m_nextRead) {
        // The record at its turn is always read; later ones only within the byte bound.
        if (m_nextRead > index && ahead >= kMostBytesAhead)
            break;
        Job& job = jobFor(m_nextRead);
        {
            // The job's last record has had its turn or was passed over; a worker may
            // still be on it.
            std::unique_lock lock(m_mutex);
            waitWhile(job, lock, JobState::Running);
            job.state = JobState::Empty;
        }
        wipeJob(job);
        job.record = m_nextRead;
        const bool read = readRaw(job, m_places[m_nextRead]);
        ahead += job.raw.size();
        const std::lock_guard lock(m_mutex);
        job.state = read ? JobState::Queued : JobState::Done;
        if (read && !m_workers.empty())
            m_queue.push_back(m_nextRead);
    }
    // A record no worker has come to by its turn is decrypted by the caller, so a short
    // queue can wait for more.
    const std::lock_guard lock(m_mutex);
    if (m_idleWorkers == 0 || m_queue.empty())
        return;
    if (m_queue.size() >= kWakeBatch * m_idleWorkers)
        m_queued.notify_all();
    else if (m_queue.size() >= kWakeBatch)
        m_queued.notify_one();
}

std::size_t RecordReadAhead::bytesAhead(std::size_t from) const
{
    std::size_t bytes = 0;
    for (std::size_t record = from; record < m_nextRead; ++record)
        bytes += m_jobs[record % m_jobs.size()].raw.size();
    return bytes;
}

bool RecordReadAhead::readRaw(Job& job, const RecordPlace& place)
{
    if (place.size < 0 || static_cast<std::uint64_t>(place.size) > kLargestContent)
        return false;
    if (!m_compressed) {
        job.raw.resize(static_cast<std::size_t>(place.size) + kUncompressedRecordOverhead);
        return m_chunks.read(place.position, job.raw.data(), job.raw.size());
    }
    // Bounded by the next record: read whole, the length unit is a worker's to check.
    const std::int64_t bound = place.end - place.position;
    if (bound > 0 && static_cast<std::uint64_t>(bound) <= kLargestRecord) {
        job.bodyLength = 0;
        job.raw.resize(static_cast<std::size_t>(bound));
        return m_chunks.read(place.position, job.raw.data(), job.raw.size());
    }
    // The length unit says how long the record is.
    std::array<std::uint8_t, kLengthUnitSize> unit{};
    if (!m_chunks.read(place.position, unit.data(), unit.size()))
        return false;
    std::uint64_t bodyLength = 0;
    if (!DecryptLengthUnit(keyedCrypto(m_crypto.cipher, m_crypto.vector), unit.data(), bodyLength) ||
        bodyLength > kLargestRecord - kLengthUnitSize)
        return false;
    job.bodyLength = bodyLength;
    job.raw.resize(kLengthUnitSize + static_cast<std::size_t>(bodyLength));
    std::memcpy(job.raw.data(), unit.data(), unit.size());
    return m_chunks.read(place.position + static_cast<std::int64_t>(kLengthUnitSize), job.raw.data() + kLengthUnitSize,
                         static_cast<std::size_t>(bodyLength));
}

void RecordReadAhead::decrypt(Job& job, ZorvCipher& cipher, WorkBuffers& buffers) const
{
    const RecordPlace& place = m_places[job.record];
    std::array<std::uint8_t, kVectorSize> unusedVector{}; // reading never draws a new vector
    const ArchiveCrypto crypto = keyedCrypto(cipher, unusedVector);
    // Room for the content the name record announces; a record that inflates to more is
    // left to the caller rather than moved around in memory that would not be wiped.
    job.content.reserve(static_cast<std::size_t>(place.size));
    DecryptedSink sink;
    if (m_keepContent) {
        sink = [&job](const std::uint8_t* data, std::size_t length) {
            if (job.content.capacity() - job.content.size() < length)
                return false;
            job.content.insert(job.content.end(), data, data + length);
            return true;
        };
    }
    MemoryRecordInput input(job.raw);
    // Zero: the record was read up to the next one, and its length unit is checked here.
    const std::optional<std::uint64_t> bodyLength =
        m_compressed && job.bodyLength > 0 ? std::optional<std::uint64_t>(job.bodyLength) : std::nullopt;
    job.good = DecryptRecord(input, m_compressed, place.size, crypto, buffers, sink, job.info, nullptr, bodyLength) ==
               DecryptFileResult::Ok;
    // A good record left its head and no more than its content in buffer A, and no more
    // than its own bytes in B; a failure can leave content anywhere in them.
    if (job.good)
        buffers.wipeFirst(static_cast<std::size_t>(job.info.contentLength) + kCompressedRecordHeadSize, job.raw.size());
    else
        buffers.wipe();
    cipher.ZorvWipe();
}

void RecordReadAhead::wipeJob(Job& job)
{
    SecureZero(job.content.data(), job.content.size());
    job.content.clear();
    job.raw.clear();
    releaseLarge(job.content);
    releaseLarge(job.raw);
    job.info = DecryptedFileInfo{};
    job.good = false;
    job.bodyLength = 0;
}

// A job keeps the room of small records for the next ones; the room of a large one is
// given back, so what stays allocated is bounded by the number of jobs.
void RecordReadAhead::releaseLarge(std::vector<std::uint8_t>& bytes)
{
    constexpr std::size_t kKeptRoom = 32 * 1024;
    if (bytes.capacity() > kKeptRoom)
        std::vector<std::uint8_t>().swap(bytes);
}

} // namespace zorv
