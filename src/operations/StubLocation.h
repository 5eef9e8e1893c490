#pragma once

#include <optional>
#include <string>

#include "archive/StubSource.h"

namespace zorv {

// The environment variable that can name a file holding the decrypting stub.
inline constexpr const char* kStubFileVariable = "ZORV_STUB";

// Where the stub of a self-decrypting archive is read from: the file the caller names
// (an override, for tests and for builds without an appended stub), else the file the
// environment variable names, else the program's own stub as start-up found it. Nothing
// when the chosen source is missing or shorter than the stub.
std::optional<StubSource> LocateStub(const std::string& stubFile, const std::optional<StubSource>& programStub);

} // namespace zorv
