#pragma once

#include "keys/SecureBuffer.h"

namespace zorv::cli {

enum class SecretLine {
    Read,       // a line, possibly empty, is in the text
    TooLong,    // the line did not fit; the text is wiped and the rest of the line consumed
    EndOfInput, // the input had ended before the line began
};

// Reads one line of a key text byte by byte straight into locked memory, so that no copy
// of it is left in an ordinary buffer. The line ends at LF; a CR just before it belongs to
// the line end (CR LF), any other CR to the text. nextByte returns 0..255, or a negative
// value at the end of the input. The text is wiped before reading.
template <typename NextByte> SecretLine readSecretLine(NextByte&& nextByte, SecureText& text)
{
    text.clear();
    bool begun = false;
    bool pendingCr = false;
    bool overflow = false;
    const auto keep = [&](char character) {
        if (!overflow && !text.push_back(character))
            overflow = true;
    };
    for (;;) {
        const int byte = nextByte();
        if (byte < 0) {
            if (!begun)
                return SecretLine::EndOfInput;
            break;
        }
        begun = true;
        if (byte == '\n') {
            pendingCr = false;
            break;
        }
        if (pendingCr)
            keep('\r');
        pendingCr = byte == '\r';
        if (!pendingCr)
            keep(static_cast<char>(byte));
    }
    if (pendingCr) // a CR at the very end of the input is no line end
        keep('\r');
    if (overflow) {
        text.clear();
        return SecretLine::TooLong;
    }
    return SecretLine::Read;
}

} // namespace zorv::cli
