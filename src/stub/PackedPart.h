#pragma once

#include <cstdint>

namespace zorv::stub {

// The programs a stub carries packed (see operations/StubSeal.h), unpacked into memory to be
// started from there. Written without the C++ library's strings and streams, so that the
// small launcher in front of a stub can use it and stay small.

enum class PackedProgram { Terminal = 0, Window = 1 };

struct PackedPartEntry {
    std::uint32_t offset = 0;
    std::uint32_t packedLength = 0;
    std::uint32_t length = 0;
    std::uint32_t crc = 0;
};

// Reads the entry of a program from the seal at the end of the stub that begins the open
// file. False, with a reason, when the file holds no sealed stub or the stub carries no such
// program.
bool ReadPackedPart(int file, PackedProgram program, PackedPartEntry& entry, const char*& problem);

// Unpacks the program into an anonymous file in memory that can be started with fexecve and
// returns its descriptor (closed on exec), or -1 with a reason. The unpacked bytes are
// checked against the entry's CRC-32, so a damaged stub is not started.
int UnpackProgram(int file, const PackedPartEntry& entry, const char*& problem);

} // namespace zorv::stub
