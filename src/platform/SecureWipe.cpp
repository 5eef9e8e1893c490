/*
 * Zeroes memory with explicit_bzero, which the compiler cannot drop, and first resizes containers
 * to their capacity so bytes past their size are zeroed too.
 */
#include "platform/SecureWipe.h"

#include <cstring>

namespace zorv {

void SecureZero(void* data, std::size_t length)
{
    if (length != 0)
        explicit_bzero(data, length);
}

void WipeString(std::string& text)
{
    text.resize(text.capacity());
    SecureZero(text.data(), text.size());
    text.clear();
}

void WipeBytes(std::vector<std::uint8_t>& bytes)
{
    bytes.resize(bytes.capacity());
    SecureZero(bytes.data(), bytes.size());
    bytes.clear();
}

} // namespace zorv
