#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

#include "platform/DosDateTime.h"
#include "platform/detail/SystemError.h"

namespace zorv {

static_assert(sizeof(off_t) == 8, "the platform layer needs 64-bit file offsets");

using detail::errorFromErrno;
using detail::lastSystemError;
using detail::plannedFault;

namespace {

int openFlags(OpenMode mode)
{
    switch (mode) {
    case OpenMode::Read:
        return O_RDONLY;
    case OpenMode::ReadWrite:
        return O_RDWR;
    case OpenMode::CreateTruncate:
        return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::CreateNew:
        return O_RDWR | O_CREAT | O_EXCL;
    case OpenMode::Append:
        return O_WRONLY | O_CREAT | O_APPEND;
    case OpenMode::WriteThrough:
        return O_RDWR | O_SYNC;
    }
    return O_RDONLY;
}

std::error_code notOpen()
{
    return errorFromErrno(EBADF);
}

// An owner-only file that already existed is emptied only after its group and others lost
// their permissions, so that another user's file, which this one may write but not restrict,
// is refused untouched. A file system without Unix permissions (vfat, say) refuses the change
// for its owner too: its files show what the mount gives every file, and saving there goes on.
std::error_code makeOwnerOnly(int descriptor, struct stat& status, bool truncate)
{
    if ((status.st_mode & 077) != 0) {
        if (::fchmod(descriptor, status.st_mode & 0700) == 0) {
            status.st_mode &= ~static_cast<mode_t>(077);
        } else if (status.st_uid != ::geteuid() && ::geteuid() != 0) {
            return lastSystemError();
        }
    }
    if (truncate && status.st_size != 0) {
        if (::ftruncate(descriptor, 0) != 0)
            return lastSystemError();
        status.st_size = 0;
    }
    return {};
}

} // namespace

File::~File()
{
    closeQuietly();
}

File::File(File&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_position(std::exchange(other.m_position, -1)),
      m_path(std::move(other.m_path))
{
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        closeQuietly();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_position = std::exchange(other.m_position, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void File::closeQuietly()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    m_position = -1;
}

std::error_code File::open(const std::string& path, OpenMode mode, LinkPolicy links, NewFileAccess access)
{
    return openIn(AT_FDCWD, path, mode, links, access);
}

std::error_code File::openIn(int folder, const std::string& path, OpenMode mode, LinkPolicy links, NewFileAccess access)
{
    closeQuietly();
    m_path.clear();
    if (auto fault = plannedFault(FileOperation::Open)) {
        return fault;
    }
    // Opened without blocking so that a named pipe cannot stall the program; it is
    // refused below, and ordinary blocking comes back for everything else.
    int flags = openFlags(mode) | O_CLOEXEC | O_NONBLOCK;
    if (links == LinkPolicy::DoNotFollow) {
        flags |= O_NOFOLLOW;
    }
    const bool ownerOnly = access == NewFileAccess::OwnerOnly && (flags & O_CREAT) != 0;
    const bool truncate = (flags & O_TRUNC) != 0;
    if (ownerOnly) {
        flags &= ~O_TRUNC;
    }
    int descriptor;
    do {
        descriptor = ::openat(folder, path.c_str(), flags, ownerOnly ? 0600 : 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return lastSystemError();
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const std::error_code error = lastSystemError();
        ::close(descriptor);
        return error;
    }
    // Folders open for reading here, pipes and sockets would block or never end:
    // none of them is a file this program can work with.
    if (S_ISDIR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        ::close(descriptor);
        return errorFromErrno(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    // Reads and writes of a regular file never wait for O_NONBLOCK's sake, so the flag is
    // left on them; anything else gets ordinary blocking back. F_SETFL changes only the
    // status flags (O_NONBLOCK among them) and ignores the rest, so the flags the file was
    // opened with need not be asked for first.
    if (!S_ISREG(status.st_mode)) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    // A device (say /dev/null as an output) is not ours to restrict, and never emptied.
    if (ownerOnly && S_ISREG(status.st_mode)) {
        if (auto error = makeOwnerOnly(descriptor, status, truncate)) {
            ::close(descriptor);
            return error;
        }
    }
    m_descriptor = descriptor;
    m_position = mode == OpenMode::Append ? -1 : 0;
    m_path = path;
    m_opened = OpenedStatus{static_cast<std::int64_t>(status.st_size), static_cast<std::uint32_t>(status.st_mode),
                            static_cast<std::int64_t>(status.st_mtim.tv_sec)};
    return {};
}

std::error_code File::close()
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    const int descriptor = std::exchange(m_descriptor, -1);
    m_position = -1;
    const std::error_code fault = plannedFault(FileOperation::Close);
    // Even when close reports EINTR the descriptor is gone on Linux: never retry it.
    const int result = ::close(descriptor);
    if (fault) {
        return fault;
    }
    return result == 0 || errno == EINTR ? std::error_code{} : lastSystemError();
}

Result<std::int64_t> File::size() const
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Query)) {
        return fault;
    }
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0) {
        return lastSystemError();
    }
    return static_cast<std::int64_t>(status.st_size);
}

Result<std::int64_t> File::tell() const
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Query)) {
        return fault;
    }
    if (m_position >= 0) {
        return m_position;
    }
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    if (position < 0) {
        return lastSystemError();
    }
    m_position = static_cast<std::int64_t>(position);
    return m_position;
}

std::error_code File::seek(std::int64_t position)
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Seek)) {
        return fault;
    }
    if (position < 0) {
        return errorFromErrno(EINVAL);
    }
    if (::lseek(m_descriptor, static_cast<off_t>(position), SEEK_SET) < 0) {
        m_position = -1;
        return lastSystemError();
    }
    m_position = position;
    return {};
}

Result<std::size_t> File::read(void* buffer, std::size_t length)
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Read)) {
        return fault;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t count = ::read(m_descriptor, bytes + done, length - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_position = -1;
            return lastSystemError();
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    if (m_position >= 0) {
        m_position += static_cast<std::int64_t>(done);
    }
    return done;
}

std::error_code File::readFully(void* buffer, std::size_t length)
{
    const Result<std::size_t> result = read(buffer, length);
    if (!result) {
        return result.error();
    }
    return *result == length ? std::error_code{} : makeErrorCode(PlatformError::EndOfFile);
}

std::error_code File::write(const void* data, std::size_t length)
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Write)) {
        return fault;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t count = ::write(m_descriptor, bytes + done, length - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_position = -1;
            return lastSystemError();
        }
        if (count == 0) {
            // A write that accepts nothing and reports nothing would loop for ever.
            m_position = -1;
            return errorFromErrno(EIO);
        }
        done += static_cast<std::size_t>(count);
    }
    if (m_position >= 0) {
        m_position += static_cast<std::int64_t>(done);
    }
    return {};
}

std::error_code File::truncate()
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Truncate)) {
        return fault;
    }
    const off_t position = m_position >= 0 ? static_cast<off_t>(m_position) : ::lseek(m_descriptor, 0, SEEK_CUR);
    if (position < 0) {
        return lastSystemError();
    }
    while (::ftruncate(m_descriptor, position) != 0) {
        if (errno != EINTR) {
            return lastSystemError();
        }
    }
    return {};
}

std::error_code File::resize(std::int64_t length)
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Truncate)) {
        return fault;
    }
    if (length < 0) {
        return errorFromErrno(EINVAL);
    }
    while (::ftruncate(m_descriptor, static_cast<off_t>(length)) != 0) {
        if (errno != EINTR) {
            return lastSystemError();
        }
    }
    return {};
}

std::error_code File::tryLock()
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    int result;
    do {
        result = ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? std::error_code{} : lastSystemError();
}

std::error_code File::sync()
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Sync)) {
        return fault;
    }
    return ::fsync(m_descriptor) == 0 ? std::error_code{} : lastSystemError();
}

std::error_code File::syncData()
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::Sync)) {
        return fault;
    }
    return ::fdatasync(m_descriptor) == 0 ? std::error_code{} : lastSystemError();
}

std::error_code File::setDosDateTime(std::int32_t packed)
{
    if (m_descriptor < 0) {
        return notOpen();
    }
    if (auto fault = plannedFault(FileOperation::SetTime)) {
        return fault;
    }
    const Result<std::time_t> time = timeFromDosDateTime(packed);
    if (!time) {
        return time.error();
    }
    struct timespec times[2]{};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = *time;
    return ::futimens(m_descriptor, times) == 0 ? std::error_code{} : lastSystemError();
}

} // namespace zorv
