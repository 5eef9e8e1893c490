/*
 * Checks how a choice of character groups becomes a key alphabet, and how many alphabet characters
 * a key of a given byte size needs. The flags for digits, lower-case and upper-case letters go
 * into buildKeyAlphabet. The tests compare the joined characters, the sampling bound and the
 * length from computeKeyTextLength against fixed tables, then check bounds over every size and
 * group choice.
 */
#include <gtest/gtest.h>

#include "keys/KeyAlphabet.h"

namespace zorv::test {
namespace {

TEST(KeyAlphabet, SelectedGroupsInTableOrderWithTheirSamplingBound)
{
    struct Case {
        CharacterSets sets;
        const char* characters;
        int samplingBound;
    };
    // Each expected bound is the largest multiple of the alphabet size that is not above 256. For
    // example, 10 characters give 25*10 = 250, 33 give 7*33 = 231 and 56 give 4*56 = 224.
    const Case cases[] = {
        {{true, false, false}, "0123456789", 250},
        {{false, true, false}, "abcdefghjkmnpqrstuvwxyz", 253},
        {{false, false, true}, "ABCDEFGHJKMNPQRSTUVWXYZ", 253},
        {{true, true, false}, "0123456789abcdefghjkmnpqrstuvwxyz", 231},
        {{true, false, true}, "0123456789ABCDEFGHJKMNPQRSTUVWXYZ", 231},
        {{false, true, true}, "abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ", 230},
        {{true, true, true}, "0123456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ", 224},
    };
    for (const Case& c : cases) {
        const KeyAlphabet alphabet = buildKeyAlphabet(c.sets);
        EXPECT_EQ(alphabet.view(), c.characters);
        EXPECT_EQ(alphabet.samplingBound, c.samplingBound) << c.characters;
        EXPECT_EQ(alphabet.sets(), c.sets);
    }
}

TEST(KeyAlphabet, NoGroupKeepsThePreviousSamplingBound)
{
    // With no group the alphabet is empty, so the bound passed in is kept and any key size maps to
    // zero characters.
    const KeyAlphabet alphabet = buildKeyAlphabet({false, false, false}, 231);
    EXPECT_EQ(alphabet.size, 0);
    EXPECT_EQ(alphabet.samplingBound, 231);
    EXPECT_EQ(computeKeyTextLength(16, alphabet), 0);
}

TEST(KeyTextLength, HoldsAtLeastAsManyCombinationsAsTheKeyBytes)
{
    struct Case {
        unsigned keySize;
        CharacterSets sets;
        int length;
    };
    // Each length is the smallest n for which alphabetSize^n is at least 256^keySize. For 16 bytes
    // over 33 characters, 33^25 is about 2^126 and 33^26 about 2^131, so the length is 26.
    const Case cases[] = {
        {16, {true, true, false}, 26}, {16, {true, false, false}, 39}, {16, {false, true, false}, 29},
        {16, {true, true, true}, 23},  {16, {false, true, true}, 24},  {64, {true, false, false}, 155},
        {1, {true, false, false}, 3},  {1, {true, true, false}, 2},    {2, {true, true, true}, 3},
        {64, {true, true, true}, 89},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computeKeyTextLength(c.keySize, buildKeyAlphabet(c.sets)), c.length) << "key size " << c.keySize;
}

// Two characters cannot hold a digit, a lower-case and an upper-case letter: the one-byte
// key over all three groups gets a third character.
TEST(KeyTextLength, NeverShorterThanTheNumberOfSelectedGroups)
{
    EXPECT_EQ(computeKeyTextLength(1, buildKeyAlphabet(CharacterSets::all())), 3);
    for (unsigned size = 1; size <= 64; ++size) {
        for (int mask = 1; mask < 8; ++mask) {
            const CharacterSets sets{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
            const unsigned length = computeKeyTextLength(size, buildKeyAlphabet(sets));
            EXPECT_GE(length, static_cast<unsigned>(sets.count()));
            EXPECT_GE(length, size);
            // The upper limit is the longest case in the table: 64 bytes over the ten digits.
            EXPECT_LE(length, 155u);
        }
    }
}

} // namespace
} // namespace zorv::test
