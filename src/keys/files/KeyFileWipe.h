#pragma once

#include <string>

#include "cipher/ZorvCipher.h"

namespace zorv::keyfile_detail {

// Zeroes the whole allocation of a string, its spare capacity included, and empties it.
// Key blocks, key texts and the names of key files go through here before they are let go.
inline void wipe(std::string& text)
{
    text.resize(text.capacity());
    SecureZero(text.data(), text.size());
    text.clear();
}

// Wipes a string when the scope ends, whichever way it ends.
class [[nodiscard]] WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : m_text(text) {}
    ~WipeOnExit() { wipe(m_text); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& m_text;
};

} // namespace zorv::keyfile_detail
