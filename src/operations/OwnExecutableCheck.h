#pragma once

#include <optional>
#include <string>

#include "archive/StubSource.h"

namespace zorv {

class Interaction;

// The self-check of start-up: reads the program's own file, finds its seal, checks the MAC
// and reports what is wrong through the port (start-up goes on after any report). Returns
// where the stub lies when the seal locates it.
//
// sealExpected: the program was built with the stub and the seal appended. A seal that is
// missing, cut short, damaged or followed by appended bytes is then reported, with a second
// message saying that the stub cannot be located. A program built without them (a sanitizer
// build) checks nothing and carries no stub.
std::optional<StubSource> CheckOwnExecutable(Interaction& port, bool sealExpected);

// The same for a named file (tests).
std::optional<StubSource> CheckExecutable(Interaction& port, const std::string& executable, bool sealExpected);

// The message after a self-check that could not locate the stub.
std::string StubNotLocatedText(const std::string& executable);

} // namespace zorv
