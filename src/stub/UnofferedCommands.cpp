// What the decrypting program's shared windows name but the program does not offer. The wipe
// rounds box is part of the shared main window, hidden with the rest of the wiping controls:
// it keeps the count it has, and the wiping engine stays out of the program.
#include "wipe/WipeRounds.h"

namespace zorv {

std::optional<std::uint16_t> ParseWipeRounds(std::string_view)
{
    return std::nullopt;
}

} // namespace zorv
