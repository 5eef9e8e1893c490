// Build steps around the decrypting stub.
//
//   zorv-seal stub PROGRAM STUB    pads the stub program PROGRAM with zero bytes to the
//                                  stub's length and seals it, written to STUB
//   zorv-seal PROGRAM STUB         appends the stub STUB and the seal to PROGRAM
//
// A program that already carries a stub and a seal gets them replaced, so running the
// second step twice leaves the same file.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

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

int sealStub(const char* programFile, const char* stubFile)
{
    std::vector<std::uint8_t> bytes = readAll(programFile);
    const std::size_t room = static_cast<std::size_t>(zorv::kStubLength) - zorv::kStubSealSize;
    if (bytes.empty() || bytes.size() > room) {
        std::cerr << "zorv-seal: the decrypting stub " << programFile << " is " << bytes.size()
                  << " bytes; self-decrypting archives reserve " << zorv::kStubLength << " bytes for it, "
                  << zorv::kStubSealSize << " of them for its seal. Make it smaller.\n";
        return 1;
    }
    std::cout << "Decrypting stub: " << bytes.size() << " bytes, padded with " << room - bytes.size()
              << " zero bytes and a seal of " << zorv::kStubSealSize << " to " << zorv::kStubLength << "\n";
    bytes.resize(static_cast<std::size_t>(zorv::kStubLength), 0);
    if (!zorv::SealStub(bytes))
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
    if (argc == 4 && std::string(argv[1]) == "stub")
        return sealStub(argv[2], argv[3]);
    if (argc == 3)
        return sealProgram(argv[1], argv[2]);
    std::cerr << "usage: zorv-seal stub PROGRAM STUB | zorv-seal PROGRAM STUB\n";
    return 64;
}
