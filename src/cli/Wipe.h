#pragma once

#include <string>

#include "cipher/ZorvCipher.h"

namespace zorv::cli {

// Zeroes the whole allocation of a string, its spare capacity included, and empties it.
// Texts, key texts and key file names pass through here before the tool lets go of them.
inline void wipeString(std::string& text)
{
    text.resize(text.capacity());
    SecureZero(text.data(), text.size());
    text.clear();
}

// Wipes a string when the scope ends, whichever way it ends.
class [[nodiscard]] WipeStringOnExit {
public:
    explicit WipeStringOnExit(std::string& text) : m_text(text) {}
    ~WipeStringOnExit() { wipeString(m_text); }
    WipeStringOnExit(const WipeStringOnExit&) = delete;
    WipeStringOnExit& operator=(const WipeStringOnExit&) = delete;

private:
    std::string& m_text;
};

} // namespace zorv::cli
