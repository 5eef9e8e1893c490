#pragma once

#include <string>
#include <vector>

#include "keys/files/KeyFileFormat.h"
#include "keys/files/KeyFileSaveReport.h"

namespace zorv {

class Interaction;

// Reads back the first 156 bytes of every saved copy (status Saved) and compares them with
// the key block: Verified when equal, Error with a message when not or when the copy cannot
// be opened, read or closed. A Break in one of those messages, or the progress window's
// break button, ends the verification early (Aborted).
KeyVerificationRun verifyKeyCopies(const std::vector<std::string>& copyNames, std::vector<KeyCopyStatus>& statuses,
                                   const KeyBlock& block, int saved, Interaction& port);

} // namespace zorv
