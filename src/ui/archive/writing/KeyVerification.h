#pragma once

#include <cstdint>
#include <span>

namespace zorv {

class Interaction;
class KeyInputWindow;
class Workspace;

enum class KeyVerification {
    Verified, // the keys typed again give the same key
    Aborted,  // the person cancelled: the first keys stand, unverified
    Different // the keys differ: reported, and the encryption does not go on
};

// Asks for the keys of an encryption a second time, in the key input window under its
// verification title and label, and compares what they fold into with key. No accepted
// key is left in the workspace however it ends: key stays the one copy of the key.
KeyVerification VerifyKeys(KeyInputWindow& window, Workspace& workspace, Interaction& port,
                           std::span<const std::uint8_t, 64> key);

} // namespace zorv
