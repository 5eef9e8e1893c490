/*
 * Tests the capture that builds key text from pointer moves, the key text generator behind it, and
 * captureKey, which feeds a capture from a SampleSource. A capture is started on a KeySet whose
 * key size sets how many accepted samples it needs. Each move is answered Accepted, Mixed,
 * Finished or Ignored, and the last needed sample ends generation. Accepting a move needs both
 * enough distance and enough time since the last accepted sample. The generation tests seed the
 * cipher directly and check the text's length, its alphabet and that each selected character group
 * appears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KeyTestSupport.h"
#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"
#include "keys/generation/KeyTextGenerator.h"
#include "keys/generation/MouseEntropyCapture.h"
#include "keys/generation/SampleSource.h"

namespace zorv::test {
namespace {

using Move = MouseEntropyCapture::Move;

// A key of 4 bytes over digits and a..z (7 characters) from a fixed series of moves; the
// reference text comes from an independent literal implementation of the sample layout,
// the schedule runs and the rejection sampling.
TEST(MouseEntropyCapture, KnownKeyFromFixedMoves)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    keys.setKeySize(4);
    MouseEntropyCapture capture(keys);
    capture.start();
    EXPECT_EQ(keys.KeyTextLength(), 7);
    // The samples needed follow the key size: 4 here, and 16 under the default size used further
    // down.
    EXPECT_EQ(capture.samplesNeeded(), 4);

    const MouseSample moves[] = {{10, 10, 1000}, {12, 12, 1010}, {40, 30, 1100},
                                 {41, 30, 1200}, {80, 90, 1300}, {120, 100, 1400}};
    // Traced against the last accepted move: move 2 is 4 pixels from move 1; move 3 is 50 pixels
    // and 100 ms from move 1; move 4 is 1 pixel from move 3; moves 5 and 6 are far enough. So
    // moves 1, 3, 5 and 6 make the 4 samples, and the fourth of them finishes.
    const Move expected[] = {Move::Accepted, Move::Mixed, Move::Accepted, Move::Mixed, Move::Accepted, Move::Finished};
    for (std::size_t i = 0; i < std::size(moves); ++i)
        EXPECT_EQ(capture.mouseMove(moves[i].x, moves[i].y, moves[i].tick), expected[i]) << "move " << i;
    EXPECT_EQ(keys.KeyText(), "94xyc3y");
    EXPECT_FALSE(capture.generating());
    EXPECT_EQ(keys.LargestKeySize(), 4);
    EXPECT_EQ(capture.progress(), 4);
    // After Finished the capture no longer generates, so a later move, however far, only returns
    // Ignored.
    EXPECT_EQ(capture.mouseMove(200, 200, 5000), Move::Ignored);
}

TEST(MouseEntropyCapture, AcceptsMovesOfEightPixelsAndSixtyMilliseconds)
{
    struct Case {
        int x, y;
        std::uint32_t tick;
        Move move;
    };
    // After the first accepted move at (100, 100, 10000).
    const Case cases[] = {
        {104, 103, 20000, Move::Mixed},    // 7 pixels
        {104, 104, 20000, Move::Accepted}, // 8 pixels
        {92, 100, 20000, Move::Accepted},  // 8 pixels the other way
        {200, 200, 10059, Move::Mixed},    // 59 ms
        {200, 200, 10060, Move::Accepted}, // 60 ms
        {200, 200, 9940, Move::Accepted},  // 60 ms the other way
    };
    // Each case gets a fresh capture, so only the one move after the first accepted sample is
    // judged.
    for (const Case& c : cases) {
        ZorvCipher cipher;
        KeySet keys(cipher);
        MouseEntropyCapture capture(keys);
        capture.start();
        ASSERT_EQ(capture.mouseMove(100, 100, 10000), Move::Accepted);
        const std::string before = std::string(keys.KeyText());
        // The cases show the rule: the sum of the x and y distances must be at least 8, and the
        // tick difference in either direction must be at least 60. (104, 103) sums to 7, (104,
        // 104) to 8, and the time cases lie far apart in space.
        EXPECT_EQ(capture.mouseMove(c.x, c.y, c.tick), c.move) << c.x << "," << c.y << " at " << c.tick;
        // Only an accepted move adds to the sample count; a mixed move leaves it at the first
        // sample's 1.
        EXPECT_EQ(capture.sampleCount(), c.move == Move::Accepted ? 2 : 1);
        EXPECT_NE(keys.KeyText(), before); // every move, counted or not, makes a new text
    }
}

TEST(MouseEntropyCapture, TickCountWrapIsOneShortInterval)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    MouseEntropyCapture capture(keys);
    capture.start();
    ASSERT_EQ(capture.mouseMove(10, 10, 0xFFFFFF00u), Move::Accepted);
    ASSERT_EQ(capture.mouseMove(30, 30, 0xFFFFFFF0u), Move::Accepted);
    // Tick differences are taken the short way round the 32-bit counter, so 0xFFFFFFF0 to 0x10 is
    // 32 ms, too short. The next move is measured from the last accepted tick 0xFFFFFFF0, not from
    // the mixed move at 0x10, so its 64 ms pass.
    EXPECT_EQ(capture.mouseMove(50, 50, 0x00000010u), Move::Mixed);    // 32 ms across the wrap
    EXPECT_EQ(capture.mouseMove(90, 90, 0x00000030u), Move::Accepted); // 64 ms across the wrap
}

TEST(MouseEntropyCapture, SixteenSamplesMakeTheDefaultKey)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    MouseEntropyCapture capture(keys);
    capture.start();
    EXPECT_EQ(capture.samplesNeeded(), 16);
    Move move = Move::Ignored;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(capture.progress(), i);
        // x alternates between 8 and 28 and y climbs by 9, so each move is 29 pixels and 100 ms
        // from the one before; every move is accepted and the sixteenth returns Finished.
        move = capture.mouseMove(8 + 20 * (i % 2), 9 * i, 1000u + 100u * static_cast<std::uint32_t>(i));
    }
    EXPECT_EQ(move, Move::Finished);
    EXPECT_EQ(capture.progress(), 16);
    // The random-bytes counter is the decimal count of accepted samples.
    EXPECT_EQ(capture.randomBytesText(), "16");
    EXPECT_EQ(keys.KeyText().size(), 26u);
    EXPECT_TRUE(holdsEverySelectedSet(keys.KeyText(), keys.alphabet()));
}

TEST(MouseEntropyCapture, CountersShowStampsInHexadecimal)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    MouseEntropyCapture capture(keys);
    capture.start();
    EXPECT_EQ(capture.cursorStampText(), "0");
    EXPECT_EQ(capture.timeStampText(), "0");
    ASSERT_EQ(capture.mouseMove(13, 11, 1002), Move::Accepted);
    // 13 x 11 = 143 = 0x8F; 1002 x 157 = 157314 = 0x26682
    EXPECT_EQ(capture.cursorStampText(), "8F");
    // Only the low byte of the time stamp shows, so 0x26682 appears as "82".
    EXPECT_EQ(capture.timeStampText(), "82");
    EXPECT_EQ(capture.randomBytesText(), "1");
    // Cancelling clears the counters and the key text, leaving nothing of the partial capture.
    capture.cancel();
    EXPECT_EQ(capture.cursorStampText(), "0");
    EXPECT_EQ(capture.randomBytesText(), "0");
    EXPECT_TRUE(keys.KeyText().empty());
}

// Every group combination and every key size, the one-byte key over all three groups
// among them: the generation ends and the text holds every selected group.
TEST(GenerateKeyText, EndsAndHoldsEverySelectedGroup)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    // Masks 1 to 7 pick every non-empty combination of the three groups. The seed holds the mask
    // and the size in its first two bytes, so each setting starts from its own cipher state.
    for (int mask = 1; mask < 8; ++mask) {
        keys.setCharacterSets({(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0});
        for (unsigned size : {1u, 2u, 3u, 16u, 64u}) {
            keys.setKeySize(size);
            const std::uint8_t seed[8] = {static_cast<std::uint8_t>(mask), static_cast<std::uint8_t>(size)};
            cipher.ZorvKsa(seed, 8, false);
            for (int round = 0; round < 20; ++round) {
                generateCompleteKeyText(keys);
                ASSERT_EQ(keys.KeyText().size(), keys.KeyTextLength());
                ASSERT_TRUE(holdsEverySelectedSet(keys.KeyText(), keys.alphabet())) << keys.KeyText();
                ASSERT_EQ(keys.KeyText().find_first_not_of(keys.alphabet().view()), std::string_view::npos);
            }
        }
    }
    keys.setCharacterSets(CharacterSets::all());
    keys.setKeySize(1);
    // With all three groups, even a one-byte key gets three characters, enough for one of each
    // group.
    EXPECT_EQ(keys.KeyTextLength(), 3);
}

// The rejection keeps the characters uniform: over many texts every character of the
// 56-character alphabet turns up about equally often.
TEST(GenerateKeyText, UsesEveryCharacterOfTheAlphabetAlike)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    keys.setCharacterSets(CharacterSets::all());
    keys.setKeySize(64);
    const std::uint8_t seed[8] = {9};
    cipher.ZorvKsa(seed, 8, false);
    // The counts are indexed by unsigned char value, so any byte the text holds can be tallied.
    std::vector<int> counts(256, 0);
    int total = 0;
    for (int round = 0; round < 600; ++round) {
        GenerateKeyText(keys);
        for (const char c : keys.KeyText())
            ++counts[static_cast<unsigned char>(c)];
        total += static_cast<int>(keys.KeyText().size());
    }
    // Each of the 56 characters should appear total / 56 times; the band of 15% either way allows
    // for chance over 600 texts of a 64-byte key.
    const double expected = total / 56.0;
    for (const char c : keys.alphabet().view()) {
        EXPECT_GT(counts[static_cast<unsigned char>(c)], expected * 0.85) << c;
        EXPECT_LT(counts[static_cast<unsigned char>(c)], expected * 1.15) << c;
    }
}

// Replays a fixed list of samples in order, then reports the source empty with nullopt on every
// later call.
class ScriptedSamples : public SampleSource {
public:
    explicit ScriptedSamples(std::vector<MouseSample> samples) : m_samples(std::move(samples)) {}
    std::optional<MouseSample> nextSample() override
    {
        if (m_next == m_samples.size())
            return std::nullopt;
        return m_samples[m_next++];
    }

private:
    std::vector<MouseSample> m_samples;
    std::size_t m_next = 0;
};

TEST(CaptureKey, FromASourceGivesTheSameKeyAsTheMoves)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    keys.setKeySize(4);
    MouseEntropyCapture capture(keys);
    ScriptedSamples samples({{10, 10, 1000},
                             {12, 12, 1010},
                             {40, 30, 1100},
                             {41, 30, 1200},
                             {80, 90, 1300},
                             {120, 100, 1400},
                             {200, 210, 1500}});
    // No start call comes first here, yet the text matches the one from the same moves fed by
    // hand, so captureKey starts the capture itself. The key is done at the sixth sample, leaving
    // the seventh unused.
    EXPECT_TRUE(captureKey(capture, samples));
    EXPECT_EQ(keys.KeyText(), "94xyc3y");
}

TEST(CaptureKey, GivesUpWhenTheSourceRunsDryOrNeverMoves)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    MouseEntropyCapture capture(keys);
    // Two samples, both acceptable, fall far short of the 16 needed, so the source runs dry first;
    // the capture ends stopped with no key text.
    ScriptedSamples tooFew({{10, 10, 1000}, {40, 40, 2000}});
    EXPECT_FALSE(captureKey(capture, tooFew));
    EXPECT_FALSE(capture.generating());
    EXPECT_TRUE(keys.KeyText().empty());

    ScriptedSamples still(std::vector<MouseSample>(50, MouseSample{0, 0, 0}));
    // The same capture is reused. Fifty identical samples give at most one accepted sample, since
    // each later one is 0 pixels and 0 ms from it.
    EXPECT_FALSE(captureKey(capture, still, 50));
    EXPECT_TRUE(keys.KeyText().empty());
}

TEST(CaptureKey, SystemRandomSamplesMakeKeysOfEveryGroup)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    keys.setCharacterSets(CharacterSets::all());
    keys.setKeySize(32);
    MouseEntropyCapture capture(keys);
    SystemRandomSampleSource random;
    ASSERT_TRUE(captureKey(capture, random));
    const std::string first(keys.KeyText());
    EXPECT_EQ(first.size(), keys.KeyTextLength());
    EXPECT_TRUE(holdsEverySelectedSet(first, keys.alphabet()));
    ASSERT_TRUE(captureKey(capture, random));
    // A second capture from the same source must give a different key.
    EXPECT_NE(keys.KeyText(), first);
}

} // namespace
} // namespace zorv::test
