#pragma once

#include <cstdint>
#include <string>

#include "platform/DosDateTime.h"
#include "platform/Result.h"

namespace zorv {

class File;

// What an archive's record keeps of a file or folder, from one look at the file system
// instead of one for each.
struct FileFacts {
    std::int32_t attributes = 0;               // as readAttributes gives them
    std::int32_t dosDateTime = kNoDosDateTime; // as readDosDateTime gives it
    std::int64_t size = 0;
};

// By path, following a link as readAttributes and readDosDateTime do: one stat().
Result<FileFacts> readFileFacts(const std::string& path);
// Of an open file, from what its open saw: no system call. Each is one query for fault
// injection (FaultInjection.h), as the separate reads were.
Result<FileFacts> readFileFacts(const File& file);

} // namespace zorv
