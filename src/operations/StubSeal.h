#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/StubSource.h"

namespace zorv {

// The decrypting stub ends with its own seal, in the zero bytes it is padded with, so that a
// stub can be checked wherever it comes from (a program's own file, a file named on the
// command line) before it is copied in front of an archive:
//
//   [stub program, its parts and padding] [seal: "ZORVSTUB" (8 bytes), the part table (32
//   bytes), MAC of everything before it (20 bytes), 4 zero bytes]
//
// The part table says where the stub keeps the programs it carries packed (see
// stub/StubLauncher.cpp): two entries of four little-endian u32 (offset in the stub, packed
// length, length, CRC-32 of the unpacked bytes), first the terminal program, then the
// window program; zeros for a part it does not carry.
inline constexpr std::size_t kStubSealSize = 64;
inline constexpr std::size_t kStubSealMagicSize = 8;
inline constexpr std::size_t kStubPartTableSize = 32;
inline constexpr std::size_t kStubSealMacAt = kStubSealMagicSize + kStubPartTableSize;
inline constexpr char kStubSealMagic[kStubSealMagicSize + 1] = "ZORVSTUB";

struct StubPart {
    std::uint32_t offset = 0;
    std::uint32_t packedLength = 0;
    std::uint32_t length = 0;
    std::uint32_t crc = 0;
};

struct StubParts {
    StubPart terminal;
    StubPart window;
};

// Writes the seal into the last kStubSealSize bytes of a stub of the full length; false when
// the stub has another length or those bytes are not free (zero).
bool SealStub(std::vector<std::uint8_t>& stub, const StubParts& parts = {});

// The stub has the full length and its seal matches its bytes.
bool StubSealIntact(std::span<const std::uint8_t> stub);

enum class StubLoad { Intact, Unreadable, Damaged };

// Reads the stub from where it lies into bytes and checks its seal. bytes holds the stub
// only when the result is Intact.
StubLoad LoadCheckedStub(const StubSource& source, std::vector<std::uint8_t>& bytes);

// What a program says when the stub it would copy could not be read or is damaged: no
// self-decrypting archive is made. file names where the stub was read from.
std::string StubProblemText(StubLoad problem, const std::string& file);

} // namespace zorv
