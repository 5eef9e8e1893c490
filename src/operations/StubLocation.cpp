/*
 * Picks where the decrypting stub is read from: the caller's file, else the environment variable's
 * file, else the program's own stub.
 */
#include "operations/StubLocation.h"

#include <cstdint>
#include <cstdlib>

#include "archive/ArchiveConstants.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

bool holdsStub(const std::string& file)
{
    const Result<std::int64_t> size = fileSize(file);
    return size && *size >= kStubLength;
}

} // namespace

std::optional<StubSource> LocateStub(const std::string& stubFile, const std::optional<StubSource>& programStub)
{
    std::string file = stubFile;
    if (file.empty()) {
        if (const char* variable = std::getenv(kStubFileVariable))
            file = variable;
    }
    if (file.empty())
        return programStub;
    // A named file that is missing or short gives nothing; the program's own stub is not used
    // instead.
    if (!holdsStub(file))
        return std::nullopt;
    return StubSource{file, 0, {}};
}

} // namespace zorv
