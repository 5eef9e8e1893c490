/*
 * Checks cutIntoLines against a table of cases. Each case gives a text, the widest line that the
 * fit test accepts, and the lines expected back. The fit predicate counts UCS-4 code points, so a
 * character outside the basic plane counts as one even though QString holds it as two UTF-16
 * units. PrintTo and the suite's name generator both use the case's name, so each case is named in
 * failure output and in the test list.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "ui/MessageLineCutter.h"

namespace zorv {
namespace {

struct CutCase {
    const char* name;
    QString text;
    qsizetype widestFitting; // in characters
    QStringList expected;
};

// GoogleTest calls this to print the parameter of a failing case. Without it, the case would be
// shown as a byte dump of the struct.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageLineCutterTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(MessageLineCutterTest, CutsAfterTheLastSpaceThatFitsAndInsideWordsOnlyWhenAWordIsTooLong)
{
    const CutCase& c = GetParam();
    // The count comes from toUcs4, not QString::size. For example, "a" + kSmiley is 2 code points
    // and fits a width of 2, although its QString size is 3.
    const auto fits = [&c](const QString& line) {
        return static_cast<qsizetype>(line.toUcs4().size()) <= c.widestFitting;
    };
    EXPECT_EQ(cutIntoLines(c.text, fits), c.expected);
}

// The last case uses this as one character outside the basic plane. A cut between its two UTF-16
// units would break it.
const QString kSmiley = QString::fromUtf8("\xF0\x9F\x98\x80");

// Worked cut: with "Delete file now" at width 8, "Delete f" would fit, but the cut goes after the
// last space that fits, giving "Delete " and then "file now". A space just past the width stays on
// its line, as "abc " shows at width 3. Width 0 still makes progress, one character per line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLineCutterTest,
    ::testing::Values(CutCase{"FitsOnOneLine", "abcdefghij", 10, {"abcdefghij"}},
                      CutCase{
                          "AWordLongerThanALineIsCutWhereTheLineIsFull", "abcdefghij", 3, {"abc", "def", "ghi", "j"}},
                      CutCase{"CutsAfterTheLastSpace", "Delete file now", 8, {"Delete ", "file now"}},
                      CutCase{"ASpaceJustPastTheLineStaysOnIt", "abc def", 3, {"abc ", "def"}},
                      CutCase{"WordsAndALongPath",
                              "Cannot open /very/long/path/name now",
                              12,
                              {"Cannot open ", "/very/long/p", "ath/name now"}},
                      CutCase{"SentenceOfShortWords", "a bb ccc dd e", 6, {"a bb ", "ccc dd ", "e"}},
                      CutCase{"NothingFitsEndsWithOneCharacterPerLine", "abcd", 0, {"a", "b", "c", "d"}},
                      CutCase{"EmptyTextStaysOneEmptyLine", "", 0, {""}},
                      CutCase{"NeverSplitsACharacterOutsideTheBasicPlane",
                              "a" + kSmiley + "b" + kSmiley,
                              2,
                              {"a" + kSmiley, "b" + kSmiley}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
