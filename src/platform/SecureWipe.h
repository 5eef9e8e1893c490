#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv {

// Overwrites memory in a way the compiler cannot drop as a dead store.
void SecureZero(void* data, std::size_t length);

// Zeroes the whole allocation of a string or byte vector, its spare capacity included,
// and empties it. Growing a container frees its old block unwiped, so buffers that hold
// secrets or paths are sized once and wiped with these before they are let go.
void WipeString(std::string& text);
void WipeBytes(std::vector<std::uint8_t>& bytes);

inline void Wipe(std::string& text)
{
    WipeString(text);
}
inline void Wipe(std::vector<std::uint8_t>& bytes)
{
    WipeBytes(bytes);
}

// Wipes a string or byte vector when the scope ends, whichever way it ends.
template <typename Buffer> class [[nodiscard]] WipeOnExit {
public:
    explicit WipeOnExit(Buffer& buffer) : m_buffer(buffer) {}
    ~WipeOnExit() { Wipe(m_buffer); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    Buffer& m_buffer;
};

} // namespace zorv
