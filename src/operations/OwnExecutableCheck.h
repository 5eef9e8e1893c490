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
//
// scope: the desktop program checks the MAC of its whole file; the command-line tool, which
// starts at every command, reads only the seal and the stub and checks the stub's own seal,
// so that its start does not grow with its size while it still never offers a damaged stub.
enum class SelfCheckScope { WholeFile, SealAndStub };
std::optional<StubSource> CheckOwnExecutable(Interaction& port, bool sealExpected,
                                             SelfCheckScope scope = SelfCheckScope::WholeFile);

// The same for a named file (tests).
std::optional<StubSource> CheckExecutable(Interaction& port, const std::string& executable, bool sealExpected,
                                          SelfCheckScope scope = SelfCheckScope::WholeFile);

// The message after a self-check that could not locate the stub.
std::string StubNotLocatedText(const std::string& executable);

} // namespace zorv
