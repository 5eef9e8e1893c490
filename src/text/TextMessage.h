#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cipher/ZorvCipher.h"

namespace zorv {

// A text message is the ciphertext of the text, then the 20-byte MAC, then the 16-byte
// vector it was encrypted with; no header, no length, no marker. The armour is Base64.
inline constexpr std::size_t kTextKeySize = 64;
inline constexpr std::size_t kTextVectorSize = 16;
inline constexpr std::size_t kTextMacSize = ZorvCipher::kMacSize;
inline constexpr std::size_t kTextMessageOverhead = kTextMacSize + kTextVectorSize;
// One byte of text at least: anything shorter is not a message.
inline constexpr std::size_t kTextMessageMinimum = kTextMessageOverhead + 1;

// The key material of one text command. The command zeroes every byte of both before it
// returns, whatever the outcome: keys live only for one Encrypt or Decrypt.
struct TextKeys {
    std::span<std::uint8_t, kTextKeySize> key;
    std::span<std::uint8_t, kTextVectorSize> vector;
};

// Inside a message every line ends with CR LF, whatever the editor uses: an LF that is
// not preceded by CR becomes CR LF. Returns the length the text takes in a message.
std::size_t messageTextLength(std::string_view text);
// Writes the text with message line ends to out, which holds messageTextLength(text) bytes.
void copyWithMessageLineEnds(std::string_view text, std::uint8_t* out);

// How the bytes of a text enter a message: line ends made CR LF (the editor's text), or
// exactly as they are (data that only looks like text, or must come back bit for bit).
enum class TextLineEnds { ToMessage, Exact };

// The counterpart for a system whose lines end with LF: every CR LF becomes LF, in place;
// a CR on its own stays. The bytes freed at the end stay in the string's capacity, to be
// wiped with it.
void toLocalLineEnds(std::string& text);

} // namespace zorv
