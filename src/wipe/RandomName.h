#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv {

class ZorvCipher;

// The characters of the names a wiped file or folder passes through. None of them is a
// separator or a dot, so a name drawn from them is never "." or "..", never hidden and
// never leaves its folder.
inline constexpr std::string_view kRandomNameAlphabet = "!#$%&'()+,-0123456789;=@abcdefghijklmnopqrstuvwxyz[]^_`}{~";
static_assert(kRandomNameAlphabet.size() == 58);

// A name of length characters from the alphabet, drawn from the cipher's keystream: one
// byte per position, its low six bits index the alphabet, and a position whose value is
// 58 to 63 is drawn again from one more byte until it fits.
std::string RandomName(ZorvCipher& cipher, std::size_t length);

} // namespace zorv
