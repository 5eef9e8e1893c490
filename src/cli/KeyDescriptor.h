#pragma once

#include <string>
#include <vector>

#include "keys/SecureBuffer.h"

namespace zorv::cli {

// Reads key texts from an open file descriptor up to its end: one key per line, LF or
// CR LF ended, empty lines skipped. The descriptor stays open; it belongs to the caller.
// Every byte passes through locked memory only. On failure returns false with the reason
// in error; the texts read so far stay in texts for the caller to wipe.
bool readKeyTextsFromDescriptor(int descriptor, std::vector<SecureText>& texts, std::string& error);

} // namespace zorv::cli
