// Build steps around the decrypting stub.
//
//   zorv-seal stub STUB LAUNCHER TERMINAL [WINDOW]
//       writes the stub STUB: the launcher as it is, the terminal and window programs
//       packed behind it, zero bytes to the stub's length and the seal with their places
//       (see operations/StubSeal.h)
//   zorv-seal PROGRAM STUB
//       appends the stub STUB and the seal to PROGRAM
//
// A program that already carries a stub and a seal gets them replaced, so running the
// second step twice leaves the same file.

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "archive/ArchiveConstants.h"
#include "operations/ProgramSeal.h"
#include "operations/StubSeal.h"

namespace {

std::vector<std::uint8_t> readAll(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeAll(const char* name, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::cerr << "zorv-seal: cannot write " << name << "\n";
    return static_cast<bool>(out);
}

// The strongest packing: it is done once per build, and every byte saved is room in the stub.
constexpr int kPackingLevel = 12;

// Appends the program packed to the stub and says where it lies; false when it cannot be read.
bool appendPacked(const char* programFile, std::vector<std::uint8_t>& stub, zorv::StubPart& part)
{
    const std::vector<std::uint8_t> program = readAll(programFile);
    if (program.empty()) {
        std::cerr << "zorv-seal: cannot read the program " << programFile << "\n";
        return false;
    }
    libdeflate_compressor* packer = libdeflate_alloc_compressor(kPackingLevel);
    if (packer == nullptr)
        return false;
    std::vector<std::uint8_t> packed(libdeflate_deflate_compress_bound(packer, program.size()));
    packed.resize(libdeflate_deflate_compress(packer, program.data(), program.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(packer);
    part.offset = static_cast<std::uint32_t>(stub.size());
    part.packedLength = static_cast<std::uint32_t>(packed.size());
    part.length = static_cast<std::uint32_t>(program.size());
    part.crc = libdeflate_crc32(0, program.data(), program.size());
    stub.insert(stub.end(), packed.begin(), packed.end());
    return !packed.empty();
}

void describe(const char* what, const zorv::StubPart& part)
{
    std::cout << "  " << what << ": " << part.packedLength << " bytes at " << part.offset << " (" << part.length
              << " unpacked)\n";
}

int sealStub(const char* stubFile, const char* launcherFile, const char* terminalFile, const char* windowFile)
{
    std::vector<std::uint8_t> bytes = readAll(launcherFile);
    const std::size_t launcher = bytes.size();
    zorv::StubParts parts;
    if (launcher == 0 || !appendPacked(terminalFile, bytes, parts.terminal) ||
        (windowFile != nullptr && !appendPacked(windowFile, bytes, parts.window)))
        return 1;
    const std::size_t room = static_cast<std::size_t>(zorv::kStubLength) - zorv::kStubSealSize;
    if (bytes.size() > room) {
        std::cerr << "zorv-seal: the decrypting stub is " << bytes.size() << " bytes; self-decrypting archives reserve "
                  << zorv::kStubLength << " bytes for it, " << zorv::kStubSealSize
                  << " of them for its seal. Make it smaller.\n";
        return 1;
    }
    std::cout << "Decrypting stub of " << zorv::kStubLength << " bytes:\n  launcher: " << launcher << " bytes at 0\n";
    describe("terminal program", parts.terminal);
    if (windowFile != nullptr)
        describe("window program", parts.window);
    std::cout << "  zero padding: " << room - bytes.size() << " bytes\n  seal: " << zorv::kStubSealSize << " bytes\n";
    bytes.resize(static_cast<std::size_t>(zorv::kStubLength), 0);
    if (!zorv::SealStub(bytes, parts))
        return 1;
    return writeAll(stubFile, bytes) ? 0 : 1;
}

int sealProgram(const char* programFile, const char* stubFile)
{
    std::vector<std::uint8_t> bytes = readAll(programFile);
    const std::vector<std::uint8_t> stub = readAll(stubFile);
    if (bytes.empty() || !zorv::StubSealIntact(stub)) {
        std::cerr << "zorv-seal: " << programFile << " is empty or " << stubFile << " is not a sealed stub of "
                  << zorv::kStubLength << " bytes\n";
        return 1;
    }
    if (const std::optional<zorv::ProgramSeal> old = zorv::ReadProgramSeal(programFile))
        bytes.resize(static_cast<std::size_t>(old->stubOffset));
    const auto stubOffset = static_cast<std::int64_t>(bytes.size());
    bytes.insert(bytes.end(), stub.begin(), stub.end());
    const std::vector<std::uint8_t> seal = zorv::MakeProgramSeal(bytes, stubOffset);
    bytes.insert(bytes.end(), seal.begin(), seal.end());
    return writeAll(programFile, bytes) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "stub") == 0)
        return sealStub(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    if (argc == 3)
        return sealProgram(argv[1], argv[2]);
    std::cerr << "usage: zorv-seal stub STUB LAUNCHER TERMINAL [WINDOW] | zorv-seal PROGRAM STUB\n";
    return 64;
}
