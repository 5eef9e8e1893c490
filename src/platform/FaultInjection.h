#pragma once

#include <atomic>
#include <cstdint>

namespace zorv {

// The kinds of file operation that tests can make fail. Every call of the platform
// layer counts as one call of exactly one kind, however many system calls it makes.
enum class FileOperation : std::uint8_t {
    Open,          // File::open
    Close,         // File::close (the handle is closed all the same)
    Read,          // File::read, File::readFully
    Write,         // File::write
    Seek,          // File::seek
    Query,         // File::size, File::tell, fileSize, readAttributes, readDosDateTime, readFileFacts
    Truncate,      // File::truncate, File::resize
    Sync,          // File::sync, File::syncData
    Rename,        // renamePath
    Delete,        // deleteFile
    SetAttributes, // setAttributes, setReadOnlyArchive, clearProtectiveAttributes
    SetTime,       // setDosDateTime, File::setDosDateTime
    CreateFolder,  // createFolders
    RemoveFolder,  // removeFolder
    ListFolder,    // listFolder
    DriveQuery,    // driveInfo, freeSpace
};
inline constexpr int kFileOperationCount = static_cast<int>(FileOperation::DriveQuery) + 1;
// Not counted and never failed: pathExists, isFolder, isSymlink (they answer false when
// the system cannot tell), resolvedPath, the clock, ownExecutablePath and homeFolder.
// configFolder counts only as the CreateFolder call it makes when the folder is missing.

enum class FaultRepeat {
    Once,       // only the chosen call fails
    FromThenOn, // the chosen call and every later call of that kind fail
};

// Makes the nthCall-th call of the given kind, counted from now (the first call is 1),
// fail with the errno value error, without touching the file system (0 counts as 1).
// Arming a kind again replaces its earlier plan and restarts its count; other kinds
// keep theirs.
void armFault(FileOperation operation, std::uint64_t nthCall, int error, FaultRepeat repeat = FaultRepeat::Once);

// Counts the calls of every kind from now on without failing any; with armFault it
// lets a test first learn how many writes an operation makes, then fail each in turn.
void startCountingFileOperations();

// Calls of a kind since it was armed or since counting started (0 when neither).
std::uint64_t fileOperationCount(FileOperation operation);

// Removes every plan and stops counting; the layer runs at full speed again.
void disarmFaults();

// True while calls are counted or a fault is armed. Work that would spread its calls over
// several threads makes them on one thread then, so that "the n-th call" stays one call.
bool fileOperationsWatched();

// Arms on construction, disarms everything on destruction. The default constructor
// only counts. Guards do not nest: the first one to go disarms everything.
class [[nodiscard]] FaultGuard {
public:
    FaultGuard();
    FaultGuard(FileOperation operation, std::uint64_t nthCall, int error, FaultRepeat repeat = FaultRepeat::Once);
    ~FaultGuard();
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    // Arms one more kind under the same guard.
    FaultGuard& also(FileOperation operation, std::uint64_t nthCall, int error, FaultRepeat repeat = FaultRepeat::Once);
};

namespace detail {

extern std::atomic<bool> g_fileOperationsWatched;
int injectedFaultSlow(FileOperation operation);

// Called first by every operation of the layer: 0 to go on, or the errno to fail
// with. Unarmed it is one relaxed load of one flag.
inline int injectedFault(FileOperation operation)
{
    if (!g_fileOperationsWatched.load(std::memory_order_relaxed)) [[likely]] {
        return 0;
    }
    return injectedFaultSlow(operation);
}

} // namespace detail

} // namespace zorv
