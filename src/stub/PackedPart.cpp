/*
 * Finds and unpacks a program carried in a stub at the start of an open file, using only raw
 * descriptors and malloc. ReadPackedPart reads the seal at the stub's fixed end, checks its magic
 * and copies one table entry. UnpackProgram then takes that entry, inflates the packed bytes,
 * checks their CRC-32 and writes them to a memory file. Both report failure through a pointer to a
 * literal or strerror text, which the caller must not free.
 */
#include "stub/PackedPart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <libdeflate.h>
#include <sys/mman.h>
#include <unistd.h>

#include "archive/ArchiveConstants.h"
#include "operations/StubSeal.h"

namespace zorv::stub {

namespace {

// The table holds one entry per PackedProgram value, two in all, so each entry takes half of it.
constexpr std::uint32_t kEntrySize = kStubPartTableSize / 2;

// Little-endian: the bytes 01 02 03 04 give 0x04030201.
std::uint32_t getU32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Reads until length bytes have arrived and retries on EINTR. A read of zero bytes means the file
// ended early and counts as a failure.
bool readAt(int file, void* buffer, std::size_t length, off_t offset)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t got = ::pread(file, bytes, length, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        length -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

bool writeAll(int file, const unsigned char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t put = ::write(file, bytes, length);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

// Frees its buffers however the unpacking ends.
struct Buffers {
    unsigned char* packed = nullptr;
    unsigned char* program = nullptr;
    libdeflate_decompressor* inflater = nullptr;
    ~Buffers()
    {
        std::free(packed);
        std::free(program);
        if (inflater != nullptr)
            libdeflate_free_decompressor(inflater);
    }
};

} // namespace

bool ReadPackedPart(int file, PackedProgram program, PackedPartEntry& entry, const char*& problem)
{
    unsigned char seal[kStubSealSize];
    if (!readAt(file, seal, sizeof seal, static_cast<off_t>(kStubLength - static_cast<std::int64_t>(kStubSealSize))) ||
        std::memcmp(seal, kStubSealMagic, kStubSealMagicSize) != 0) {
        problem = "the file holds no sealed decrypting program";
        return false;
    }
    const unsigned char* at = seal + kStubSealMagicSize + kEntrySize * static_cast<std::uint32_t>(program);
    entry = {getU32(at), getU32(at + 4), getU32(at + 8), getU32(at + 12)};
    const std::uint64_t end = std::uint64_t{entry.offset} + entry.packedLength;
    // The end is summed in 64 bits. For example, offset 0xFFFFFFF0 plus packedLength 0x20 gives
    // 0x100000010 and is refused, where a 32-bit sum would wrap to 0x10.
    if (entry.length == 0 || entry.packedLength == 0 || end > static_cast<std::uint64_t>(kStubLength) - kStubSealSize) {
        problem = "this copy carries no such program";
        return false;
    }
    return true;
}

int UnpackProgram(int file, const PackedPartEntry& entry, const char*& problem)
{
    // Declared before any early return, so every path frees what was allocated, including the
    // successful one once the bytes are in the memory file.
    Buffers buffers;
    buffers.packed = static_cast<unsigned char*>(std::malloc(entry.packedLength));
    buffers.program = static_cast<unsigned char*>(std::malloc(entry.length));
    buffers.inflater = libdeflate_alloc_decompressor();
    if (buffers.packed == nullptr || buffers.program == nullptr || buffers.inflater == nullptr) {
        problem = "out of memory";
        return -1;
    }
    if (!readAt(file, buffers.packed, entry.packedLength, static_cast<off_t>(entry.offset))) {
        problem = "its file cannot be read";
        return -1;
    }
    // With no pointer for the actual size, libdeflate fails unless the output fills exactly
    // entry.length bytes.
    if (libdeflate_deflate_decompress(buffers.inflater, buffers.packed, entry.packedLength, buffers.program,
                                      entry.length, nullptr) != LIBDEFLATE_SUCCESS ||
        libdeflate_crc32(0, buffers.program, entry.length) != entry.crc) {
        problem = "the program packed in it is damaged";
        return -1;
    }
    const int memory = ::memfd_create("zorv-stub", MFD_CLOEXEC);
    if (memory < 0) {
        problem = std::strerror(errno);
        return -1;
    }
    if (!writeAll(memory, buffers.program, entry.length)) {
        problem = std::strerror(errno);
        ::close(memory);
        return -1;
    }
    return memory;
}

} // namespace zorv::stub
