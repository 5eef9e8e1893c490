#pragma once

#include <string>
#include <string_view>

namespace zorv {

// Names stored in an archive come from whoever made it: a newline would split one entry
// over two lines, an escape sequence would drive the terminal. Before such a name is
// printed, every byte that could do harm is written as \xHH (two hex digits):
//   - control characters (below 0x20, and 0x7F), and the C1 controls U+0080 to U+009F,
//     which some terminals obey too;
//   - with escapeNonUtf8, every byte that is not part of a valid UTF-8 sequence, so that
//     the text can go into JSON;
//   - a backslash followed by 'x', so that the escape reads back without doubt.
// Everything else, a backslash before anything but 'x' included, stays as it is.
enum class NonUtf8 { Keep, Escape };
std::string EscapeStoredName(std::string_view name, NonUtf8 nonUtf8 = NonUtf8::Keep);

// The inverse of EscapeStoredName: every \xHH becomes the byte HH.
std::string UnescapeStoredName(std::string_view text);

// A message for a terminal: its line breaks (LF, or CR LF) stay line breaks, every other
// control character is escaped as in EscapeStoredName.
std::string EscapeForTerminal(std::string_view text);

} // namespace zorv
