#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "archive/ArchiveConstants.h"
#include "platform/File.h"

namespace zorv {

class SubChunkDeflater;

// Compresses the sub-chunks of files on worker threads while the caller takes the
// results strictly in order, so that it can cut them into blocks and encrypt them
// serially. The files are read on the calling thread a few pieces ahead (a fixed number
// of slots, so memory does not grow with the files); the cipher, the volumes and the
// interaction port never see a worker. Files queued with queueFile() are read ahead
// across file boundaries, so the workers compress the next small files while the
// caller encrypts and writes the current one. A sub-chunk's stream depends only on its content, not on the
// thread or on what that thread compressed before, so the bytes are those of a
// single-threaded run whatever the number of workers. Each thread keeps one deflater for
// the whole operation; they are wiped when the compression is destroyed.
//
// Per file: begin(), then nextPiece() and subChunk(0 .. subChunkCount() - 1) for every
// piece in order, then end() on every way out (CompressionRunEnd), which settles and
// wipes whatever the file left read ahead; files queued after it stay read ahead.
// reset() drops everything and wipes every buffer that held content.
// While it waits the calling thread compresses queued sub-chunks itself, so a small
// file costs no hand-over and no worker means a plain single-threaded run.
class ParallelCompression {
public:
    // One worker per core, at least one.
    static unsigned defaultWorkerCount();

    // workerCount 0: the calling thread compresses everything, one piece at a time.
    // The workers start with the first file.
    explicit ParallelCompression(unsigned workerCount = defaultWorkerCount());
    ~ParallelCompression();
    ParallelCompression(const ParallelCompression&) = delete;
    ParallelCompression& operator=(const ParallelCompression&) = delete;

    unsigned workerCount() const { return m_workerCount; }
    // Between files only: stops the workers; this many start with the next file.
    void setWorkerCount(unsigned workerCount);

    // Queues a file of length bytes, read from source's current position, after the
    // files already queued, and reads ahead as far as the slots allow. source must stay
    // open and unused by the caller until its file has ended or reset() was called.
    // False when the buffers cannot be had.
    bool queueFile(File& source, std::int64_t length);
    // Starts the first queued file when it is this one; otherwise drops everything
    // queued and starts this file alone. False when the buffers cannot be had.
    bool begin(File& source, std::int64_t length);
    // Moves on to the next piece; the previous one is wiped and its room is used to read
    // further ahead. False when the piece could not be read.
    bool nextPiece();
    std::size_t pieceLength() const;
    std::size_t subChunkCount() const;
    // Waits for sub-chunk index of the current piece: the complete zlib stream, or an
    // empty span when compressing it failed. Valid until the next nextPiece() or end().
    std::span<const std::uint8_t> subChunk(std::size_t index);
    // Ends the file (harmless when none is running); the files queued after it stay.
    void end();
    // Drops every queued file and wipes every buffer.
    void reset();

    // True when none of the buffers holds content; for tests of the wiping.
    bool holdsNoContent() const;

    // Test seam: the sub-chunk with this number in the next files (counted from 0 in
    // each file) fails as if the deflater had refused it; -1 for none.
    void failSubChunkForTesting(std::int64_t number) { m_failingSubChunk = number; }

private:
    enum class TaskState : std::uint8_t { Idle, Queued, Running, Done, Failed };
    struct Task {
        TaskState state = TaskState::Idle;
        bool failOnPurpose = false;
        std::size_t length = 0;   // content bytes
        std::size_t produced = 0; // output bytes to wipe, the whole stretch after a failure
    };
    static constexpr std::size_t kSubChunksPerPiece = (kPieceSize + kSubChunkSize - 1) / kSubChunkSize;
    // One piece read ahead: its content and the zlib streams of its sub-chunks.
    // Zeroed by calloc, so pages a small file never reaches are never touched.
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    using Bytes = std::unique_ptr<std::uint8_t[], FreeBytes>;
    struct Slot {
        Bytes input;            // kPieceSize bytes
        Bytes output;           // one SubChunkBound() stretch per sub-chunk
        std::uint64_t file = 0; // serial of the queued file the piece belongs to
        std::size_t length = 0;
        std::size_t subChunks = 0;
        bool readFailed = false;
        std::array<Task, kSubChunksPerPiece> tasks{};
    };
    struct QueuedFile {
        File* source = nullptr;
        std::int64_t length = 0;
        std::int64_t unread = 0; // bytes not yet read ahead
        std::int64_t piecesRead = 0;
        bool readFailed = false; // nothing more is read after a failed read
        std::uint64_t serial = 0;
    };
    struct TaskRef {
        std::size_t slot = 0;
        std::size_t index = 0;
    };

    void startWorkers();
    void stopWorkers();
    void workerLoop(SubChunkDeflater& deflater);
    // Both with m_mutex held. runTask compresses outside the lock and returns with it held.
    TaskRef popTask();
    void runTask(std::unique_lock<std::mutex>& lock, TaskRef task, SubChunkDeflater& deflater);
    bool reserveDeflaters();
    bool reserveSlots();
    // Reads the next piece, if any and if a slot is free, into the slot after the last
    // one read and queues its sub-chunks. False when nothing was read.
    bool readAhead();
    void fill();
    // Waits for sub-chunk index of the slot, compressing queued ones meanwhile.
    void settle(Slot& slot, std::size_t index);
    // Settles every sub-chunk of the piece with this number, then wipes its slot.
    void release(std::int64_t piece);
    void wipeSlot(Slot& slot);
    Slot& slotOf(std::int64_t piece);
    const Slot& slotOf(std::int64_t piece) const;
    Slot& currentSlot();

    unsigned m_workerCount;
    std::vector<std::thread> m_workers;
    // One per worker, then the calling thread's.
    std::vector<std::unique_ptr<SubChunkDeflater>> m_deflaters;
    std::vector<Slot> m_slots;
    std::int64_t m_failingSubChunk = -1;

    // Calling thread only. Pieces are numbered across files in reading order.
    std::deque<QueuedFile> m_files; // the front is the file begun, or the next to begin
    std::size_t m_reading = 0;      // index in m_files of the file being read ahead
    std::uint64_t m_nextSerial = 0;
    bool m_fileOn = false; // the front file was begun
    std::int64_t m_piecesRead = 0;
    std::int64_t m_nextPiece = 0; // number of the next piece to hand to the caller
    bool m_holding = false;       // the caller holds piece m_nextPiece - 1

    // Shared with the workers, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_workQueued;
    std::condition_variable m_taskFinished;
    std::vector<TaskRef> m_queue; // a ring of capacity slots x sub-chunks per piece
    std::size_t m_queueHead = 0;
    std::size_t m_queueSize = 0;
    unsigned m_running = 0;
    bool m_stopping = false;
};

// Ends the file's compression run on every way out of the caller.
class [[nodiscard]] CompressionRunEnd {
public:
    explicit CompressionRunEnd(ParallelCompression& compression) : m_compression(compression) {}
    ~CompressionRunEnd() { m_compression.end(); }
    CompressionRunEnd(const CompressionRunEnd&) = delete;
    CompressionRunEnd& operator=(const CompressionRunEnd&) = delete;

private:
    ParallelCompression& m_compression;
};

} // namespace zorv
