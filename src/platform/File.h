#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/NewFileAccess.h"
#include "platform/Result.h"

namespace zorv {

enum class OpenMode {
    Read,           // an existing file, for reading only
    ReadWrite,      // an existing file, for reading and writing; its content is kept
    CreateTruncate, // for reading and writing; created when missing, emptied when present
    CreateNew,      // for reading and writing; a new file, the open fails (EEXIST) when anything is there
    Append,         // for writing at the end; created when missing
    WriteThrough,   // an existing file, for reading and writing; every write reaches the device
                    // before it returns (O_SYNC), as overwriting for wiping needs
};

enum class LinkPolicy {
    Follow,      // a symbolic link at the path is opened as the file it points to
    DoNotFollow, // a symbolic link at the path makes the open fail (ELOOP)
};

// One open file, closed when the object goes away. Sizes and positions are 64-bit;
// failures come back as values, never as exceptions. Each call is one file operation
// for fault injection (FaultInjection.h).
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens path; a file already open in this object is closed first. access decides the
    // permissions of a file that the open creates (CreateTruncate, Append).
    std::error_code open(const std::string& path, OpenMode mode, LinkPolicy links = LinkPolicy::Follow,
                         NewFileAccess access = NewFileAccess::Umask);
    // The same for a name relative to an open folder (FolderPlace::descriptor(); AT_FDCWD
    // takes it from the working folder): path() then gives that name.
    std::error_code openIn(int folder, const std::string& name, OpenMode mode, LinkPolicy links = LinkPolicy::Follow,
                           NewFileAccess access = NewFileAccess::Umask);
    bool isOpen() const { return m_descriptor >= 0; }
    const std::string& path() const { return m_path; }

    // Closes the file and reports whether the system accepted it (buffered data may
    // only fail to reach the disk at this point). The handle is closed in any case.
    std::error_code close();

    Result<std::int64_t> size() const;
    Result<std::int64_t> tell() const;
    // Moves to an absolute position; a position past the end is allowed (a write
    // there leaves a hole that reads as zeros).
    std::error_code seek(std::int64_t position);

    // Reads up to length bytes at the current position; fewer only at the end of
    // the file. Interrupted and partial system reads are resumed.
    Result<std::size_t> read(void* buffer, std::size_t length);
    // Reads exactly length bytes; PlatformError::EndOfFile when the file ends first.
    std::error_code readFully(void* buffer, std::size_t length);
    // Writes all length bytes at the current position, or reports why not.
    std::error_code write(const void* data, std::size_t length);

    // Sets the end of the file at the current position; the position stays.
    std::error_code truncate();
    // Sets the length of the file; the position stays.
    std::error_code resize(std::int64_t length);

    // Waits until content and metadata (sync) or the content (syncData) are on the device.
    std::error_code sync();
    std::error_code syncData();

    // Sets the modification time from a packed DOS date-time in local time (DosDateTime.h).
    std::error_code setDosDateTime(std::int32_t packed);

    // What the open saw of the file (it looks once, to refuse folders and pipes): its
    // length, permission bits and type, and modification time. For a file this program
    // only reads, this spares asking the system again.
    struct OpenedStatus {
        std::int64_t size = 0;
        std::uint32_t mode = 0;
        std::int64_t modifiedSeconds = 0;
    };
    const OpenedStatus& openedStatus() const { return m_opened; }

    // Takes the advisory lock on the file without waiting; EWOULDBLOCK when another
    // process holds it. The lock goes when the file is closed or its process ends, so a
    // file locked by a program that was killed is free again. Not counted for faults.
    std::error_code tryLock();

    // The POSIX descriptor, -1 when closed; for the rare call this class does not offer.
    int descriptor() const { return m_descriptor; }

private:
    void closeQuietly();

    int m_descriptor = -1;
    // Where the descriptor stands, as this class moved it; -1 when not known (after a
    // failed read or write, or when opened for appending). Telling the position then
    // costs no system call, and extraction asks for it before every read.
    mutable std::int64_t m_position = -1;
    std::string m_path;
    OpenedStatus m_opened;
};

} // namespace zorv
