#pragma once

#include <cstdint>

#include "operations/StubSeal.h"

namespace zorv::stub {

// The programs a stub carries packed (see operations/StubSeal.h), unpacked into memory to be
// started from there. Written without the C++ library's strings and streams, so that the
// small launcher in front of a stub can use it and stay small.

enum class PackedProgram { Terminal = 0, Window = 1 };

// Where a packed program lies in the stub and what it unpacks to: an entry of the seal's table.
using PackedPartEntry = StubPart;

// Reads the entry of a program from the seal at the end of the stub that begins the open
// file. False, with a reason, when the file holds no sealed stub or the stub carries no such
// program.
bool ReadPackedPart(int file, PackedProgram program, PackedPartEntry& entry, const char*& problem);

// Unpacks the program into an anonymous file in memory that can be started with fexecve and
// returns its descriptor (closed on exec), or -1 with a reason. The unpacked bytes are
// checked against the entry's CRC-32, so a damaged stub is not started.
int UnpackProgram(int file, const PackedPartEntry& entry, const char*& problem);

} // namespace zorv::stub
