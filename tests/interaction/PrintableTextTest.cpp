/*
 * Checks that stored entry names turn into printable text and back. Control bytes and DEL become
 * \xHH escapes, and a backslash followed by x becomes \x5c so that it cannot be read as the start
 * of an escape. NonUtf8::Keep leaves invalid byte sequences raw, while NonUtf8::Escape writes each
 * of their bytes as \xHH. Valid UTF-8 sequences can pass through unchanged. UnescapeStoredName
 * turns either form back into the exact name.
 */
#include <gtest/gtest.h>

#include "interaction/PrintableText.h"

namespace zorv {
namespace {

TEST(PrintableText, StoredNamesAreEscapedReversibly)
{
    struct Case {
        std::string name;
        std::string plain; // NonUtf8::Keep
        std::string json;  // NonUtf8::Escape
    };
    const std::string latin1 = "caf\xe9";
    for (const Case& c : {
             Case{"/docs/plain name.txt", "/docs/plain name.txt", "/docs/plain name.txt"},
             Case{"/a\nb", "/a\\x0ab", "/a\\x0ab"},
             Case{"/x\x1b[2J\x07\x7f", "/x\\x1b[2J\\x07\\x7f", "/x\\x1b[2J\\x07\\x7f"},
             Case{"/\xc2\x9b"
                  "31m",
                  "/\\xc2\\x9b31m", "/\\xc2\\x9b31m"},
             Case{latin1, latin1, "caf\\xe9"},
             Case{"/\xc3\xa9t\xc3\xa9/\xf0\x9f\x94\x91", "/\xc3\xa9t\xc3\xa9/\xf0\x9f\x94\x91",
                  "/\xc3\xa9t\xc3\xa9/\xf0\x9f\x94\x91"},
             Case{"\xc0\xaf\xed\xa0\x80", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"}, // overlong, surrogate
             Case{"C:\\dir\\xen\\y", "C:\\dir\\x5cxen\\y", "C:\\dir\\x5cxen\\y"},
             Case{"\\x41", "\\x5cx41", "\\x5cx41"},
         }) {
        // Both escaped forms of every case must unescape to the original name, so the printable
        // text always leads back to one stored name.
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(EscapeStoredName(c.name), c.plain);
        EXPECT_EQ(EscapeStoredName(c.name, NonUtf8::Escape), c.json);
        EXPECT_EQ(UnescapeStoredName(c.plain), c.name);
        EXPECT_EQ(UnescapeStoredName(c.json), c.name);
    }
    // A backslash that starts no escape reads back as itself.
    EXPECT_EQ(UnescapeStoredName("a\\xg1\\x4"), "a\\xg1\\x4");
}

TEST(PrintableText, TerminalMessagesKeepTheirLineBreaksOnly)
{
    // A CR directly before an LF is dropped so that the line break stays, while every other
    // control byte, a lone CR included, is escaped.
    EXPECT_EQ(EscapeForTerminal("Error in file /a\x1b]0;x\x07\r\nnext line\n"),
              "Error in file /a\\x1b]0;x\\x07\nnext line\n");
    EXPECT_EQ(EscapeForTerminal("carriage\rreturn"), "carriage\\x0dreturn");
}

} // namespace
} // namespace zorv
