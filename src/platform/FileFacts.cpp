/*
 * Collects a path's attributes, packed DOS modification time and size into one FileFacts. The
 * by-path form makes one stat call. The File form reuses what File::openIn recorded, so it makes
 * no system call and shows the size and time as they were at open. Both forms count as one Query
 * for fault injection.
 */
#include "platform/FileFacts.h"

#include <sys/stat.h>

#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/detail/SystemError.h"

namespace zorv {

namespace {

FileFacts factsOf(const std::string& path, std::uint32_t mode, std::int64_t modifiedSeconds, std::int64_t size)
{
    // Attributes come from the same mode bits and name that readAttributes would use.
    return FileFacts{attributesFromMode(path, mode), dosDateTimeFromTime(static_cast<std::time_t>(modifiedSeconds)),
                     size};
}

} // namespace

Result<FileFacts> readFileFacts(const std::string& path)
{
    if (auto fault = detail::plannedFault(FileOperation::Query)) {
        return fault;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return detail::lastSystemError();
    }
    return factsOf(path, status.st_mode, status.st_mtim.tv_sec, status.st_size);
}

Result<FileFacts> readFileFacts(const File& file)
{
    // The fault is checked before isOpen, so an armed Query fails even for a closed File.
    if (auto fault = detail::plannedFault(FileOperation::Query)) {
        return fault;
    }
    if (!file.isOpen()) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    const File::OpenedStatus& status = file.openedStatus();
    // The hidden bit comes from path(), which after openIn is the name relative to the folder.
    return factsOf(file.path(), status.mode, status.modifiedSeconds, status.size);
}

} // namespace zorv
