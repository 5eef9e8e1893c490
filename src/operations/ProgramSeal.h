#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/StubSource.h"

namespace zorv {

class Interaction;

// The program's own executable carries the decrypting stub after its program bytes and
// then a seal: a short trailer that says where the stub begins and holds a ZORV-MAC of
// everything before it, computed when the program was built.
//
//   [program] [stub, kStubLength bytes] [seal: "ZORVSEAL", stub offset (8 bytes, little
//   endian), MAC (20 bytes), 4 zero bytes]
//
// The MAC is keyed with a fixed, public key (SealMac.h).
inline constexpr std::size_t kProgramSealSize = 40;

struct ProgramSeal {
    std::int64_t stubOffset = 0;
    std::uint8_t mac[20] = {};
};

// The seal at the end of the file; nothing when the file has none (a build without the
// stub) or cannot be read.
std::optional<ProgramSeal> ReadProgramSeal(const std::string& executable);

// Where the stub lies in a sealed executable.
StubSource StubOf(const std::string& executable, const ProgramSeal& seal);

enum class ProgramIntegrity { Intact, Unreadable, Damaged };

// Computes the MAC of everything before the seal and compares it with the seal's.
ProgramIntegrity CheckProgramIntegrity(const std::string& executable, const ProgramSeal& seal);

// The start-up messages for an executable that could not be read or was changed; nothing
// for an intact one. Start-up goes on after either.
void ReportProgramIntegrity(Interaction& port, const std::string& executable, ProgramIntegrity integrity);

// The seal for program bytes followed by the stub (used when the program is built).
std::vector<std::uint8_t> MakeProgramSeal(const std::vector<std::uint8_t>& programAndStub, std::int64_t stubOffset);

} // namespace zorv
