#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "archive/ArchiveChunkReader.h"
#include "archive/ArchiveCrypto.h"
#include "archive/FileRecordDecryption.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"

namespace zorv {

// Where a file's record starts in the archive and the size its name record gives.
struct RecordPlace {
    std::int64_t position = 0;
    std::int64_t size = 0;
    // Where the next record of the archive starts, when known (0 otherwise): a compressed
    // record then lies within [position, end) and is read whole without first decrypting
    // its length unit, which a worker authenticates instead of the calling thread.
    std::int64_t end = 0;
};

// Gives every place the start of the record that follows it among recordStarts (every
// record of the archive, in any order).
void BoundRecordPlaces(std::vector<RecordPlace>& places, std::vector<std::int64_t> recordStarts);

// A record decrypted, authenticated and inflated ahead of its turn.
struct ReadAheadRecord {
    std::span<const std::uint8_t> content; // empty when content is not kept (verifying)
    DecryptedFileInfo info;
};

// Decrypts the file records of a run on every core while the caller writes the files
// before them. Each record carries its own vector, so records are independent: worker
// threads take them in list order, each with a cipher context and work buffers of its
// own, and the caller takes the results strictly in list order.
//
// Only what succeeded is handed out. A record that is large, unreadable, damaged or that
// does not authenticate is left to the caller, who decrypts it from the archive as it
// always does, with its partial output, progress and questions; so a run gives the same
// files and messages whatever the number of workers. The archive is read on the calling
// thread only (between its own reads, at explicit positions, a megabyte at a time through
// an ArchiveChunkReader), a bounded number of records
// and bytes ahead: memory stays flat whatever the number and size of the files. Content is wiped
// as soon as its turn has passed.
class RecordReadAhead {
public:
    // Records longer than this, in content or in the archive, are left to the caller.
    static constexpr std::size_t kLargestContent = 256 * 1024;
    static constexpr std::size_t kLargestRecord = kLargestContent + kLargestContent / 4 + 1024;

    // Records handed to the workers at most this far ahead of the one being taken, and
    // at most about this many of their bytes: memory stays flat.
    static constexpr std::size_t kMostRecordsAhead = 16;
    static constexpr std::size_t kMostBytesAhead = 2 * 1024 * 1024;
    // Idle workers are woken for a batch of records, not for each one: on small files a
    // wake-up per record costs more than decrypting it.
    static constexpr std::size_t kWakeBatch = 8;

    static unsigned defaultWorkerCount();

    // The calling thread uses crypto's cipher and the buffers when it decrypts a record
    // itself; both belong to it.
    RecordReadAhead(VolumeSet& volumes, int slot, ArchiveCrypto crypto, WorkBuffers& buffers);
    ~RecordReadAhead();
    RecordReadAhead(const RecordReadAhead&) = delete;
    RecordReadAhead& operator=(const RecordReadAhead&) = delete;

    // Zero leaves every record to the calling thread, in turn: the same results one at a
    // time. Takes effect at the next begin().
    void setWorkerCount(unsigned workerCount) { m_workerCount = workerCount; }

    // Starts a run over the records of the files in the order they will be taken.
    // keepContent is false when only verifying.
    void begin(std::vector<RecordPlace> places, bool compressed, bool keepContent);
    // The record of places[index], decrypted and good; nullopt when the caller is to
    // decrypt it from the archive. index only grows from call to call; records passed
    // over are dropped. What is returned holds until the next call.
    std::optional<ReadAheadRecord> take(std::size_t index);
    // Stops the workers and wipes everything read ahead.
    void end();

private:
    enum class JobState { Empty, Queued, Running, Done };
    struct Job {
        std::size_t record = 0;
        JobState state = JobState::Empty;
        bool good = false;
        std::uint64_t bodyLength = 0; // of a compressed record, from its authenticated length unit
        std::vector<std::uint8_t> raw;
        std::vector<std::uint8_t> content;
        DecryptedFileInfo info;
    };

    void stopWorkers();
    void workerLoop();
    void fill(std::size_t upTo);
    Job& jobFor(std::size_t record) { return m_jobs[record % m_jobs.size()]; }
    // Waits on the lock until the job is in none of the given states.
    void waitWhile(Job& job, std::unique_lock<std::mutex>& lock, JobState state);
    std::size_t bytesAhead(std::size_t from) const;
    static void releaseLarge(std::vector<std::uint8_t>& bytes);
    // Reads the record's bytes; false leaves it to the caller.
    bool readRaw(Job& job, const RecordPlace& place);
    void decrypt(Job& job, ZorvCipher& cipher, WorkBuffers& buffers) const;
    ArchiveCrypto keyedCrypto(ZorvCipher& cipher, std::span<std::uint8_t, kVectorSize> vector) const
    {
        return ArchiveCrypto{cipher, m_crypto.key, vector, &m_keyed};
    }
    static void wipeJob(Job& job);

    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    unsigned m_workerCount;

    // Run state, on the calling thread.
    ZorvCipher m_keyed; // the key's schedule, run once for the run; read by every thread
    std::vector<RecordPlace> m_places;
    bool m_compressed = false;
    bool m_keepContent = false;
    std::size_t m_nextRead = 0;
    ArchiveChunkReader m_chunks;
    std::vector<std::thread> m_workers;

    // Shared with the workers, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::vector<Job> m_jobs;
    std::deque<std::size_t> m_queue; // record numbers, oldest first
    unsigned m_idleWorkers = 0;      // waiting for records
    bool m_callerWaiting = false;    // for a job to finish
    bool m_stopping = false;
};

} // namespace zorv
