#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cipher/ZorvCipher.h"

namespace zorv::text_detail {

// Zeroes the whole allocation of a string or byte vector (its spare capacity included)
// and empties it. Growing a container frees its old block unwiped, so the buffers of a
// text command are sized once and wiped with these.
inline void wipe(std::string& text)
{
    text.resize(text.capacity());
    SecureZero(text.data(), text.size());
    text.clear();
}

inline void wipe(std::vector<std::uint8_t>& bytes)
{
    bytes.resize(bytes.capacity());
    SecureZero(bytes.data(), bytes.size());
    bytes.clear();
}

// Wipes a buffer when the scope ends, whichever way it ends.
template <typename Buffer> class [[nodiscard]] WipeOnExit {
public:
    explicit WipeOnExit(Buffer& buffer) : m_buffer(buffer) {}
    ~WipeOnExit() { wipe(m_buffer); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    Buffer& m_buffer;
};

} // namespace zorv::text_detail
