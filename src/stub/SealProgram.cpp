// Build step: appends the decrypting stub and the seal to a program.
//
//   zorv-seal PROGRAM STUB
//
// A program that already carries a stub and a seal gets them replaced, so running the
// step twice leaves the same file.

#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "archive/ArchiveConstants.h"
#include "operations/ProgramSeal.h"

namespace {

std::vector<std::uint8_t> readAll(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: zorv-seal PROGRAM STUB\n";
        return 64;
    }
    std::vector<std::uint8_t> bytes = readAll(argv[1]);
    const std::vector<std::uint8_t> stub = readAll(argv[2]);
    if (bytes.empty() || stub.size() != static_cast<std::size_t>(zorv::kStubLength)) {
        std::cerr << "zorv-seal: " << argv[1] << " is empty or " << argv[2] << " is not a stub of " << zorv::kStubLength
                  << " bytes\n";
        return 1;
    }
    if (const std::optional<zorv::ProgramSeal> old = zorv::ReadProgramSeal(argv[1]))
        bytes.resize(static_cast<std::size_t>(old->stubOffset));
    const auto stubOffset = static_cast<std::int64_t>(bytes.size());
    bytes.insert(bytes.end(), stub.begin(), stub.end());
    const std::vector<std::uint8_t> seal = zorv::MakeProgramSeal(bytes, stubOffset);
    bytes.insert(bytes.end(), seal.begin(), seal.end());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "zorv-seal: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
