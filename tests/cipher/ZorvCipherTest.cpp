/*
 * Checks ZorvCipher's key schedule, keystream, XOR, state copy, reset and wipe, against fixed
 * reference values and against each other. Each test builds a cipher with Init or ZorvKsa, drives
 * it through the public calls and inspects the snapshot returned by State(): the permutation P,
 * the indices s and n, the table T and the registers m1 to m4. Several tests bring two ciphers to
 * the same point by different orders of calls and require equal output, so that a change in one
 * path shows as a mismatch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CipherTestSupport.h"

namespace zorv::test {
namespace {

// Key bytes 0..63 and vector bytes 0..15.
const Bytes kKey = Sequence(64);
const Bytes kVector = Sequence(16);

// Reference values worked out step by step from the algorithm on paper-sized inputs
// (an independent, literal implementation outside this code base).
TEST(ZorvCipher, KnownKeystreamAfterKeyAndVector)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    // Checking s and the first eight permutation bytes before any keystream is drawn separates a
    // fault in the schedule from one in the stream.
    EXPECT_EQ(cipher.State().s, 50);
    EXPECT_EQ(Hex(cipher.State().P.data(), 8), "941efe9bdbf90727");
    Bytes stream(16);
    cipher.ZorvKeystream(stream.data(), stream.size());
    EXPECT_EQ(Hex(stream), "d1e85608cc8fa4e21e9b12183e896b2a");
}

TEST(ZorvCipher, OneByteKeyIsUsedInEveryScheduleStep)
{
    ZorvCipher cipher;
    const std::uint8_t key = 0x5A;
    // keep is false and no vector follows, so the schedule of one byte alone fixes s and the
    // stream checked below.
    cipher.ZorvKsa(&key, 1, false);
    EXPECT_EQ(cipher.State().s, 52);
    Bytes stream(8);
    cipher.ZorvKeystream(stream.data(), stream.size());
    EXPECT_EQ(Hex(stream), "0b1c316059e8e0f8");
}

TEST(ZorvCipher, InitialisationLeavesAPermutationAndFreshMacState)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    const ZorvState state = cipher.State();
    // Sorting P and comparing it with 0..255 proves that every byte value occurs exactly once.
    Bytes sorted(state.P.begin(), state.P.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Sequence(256));
    // n, T and all four registers must start at zero whatever the schedule did to P.
    EXPECT_EQ(state.n, 0);
    EXPECT_TRUE(std::all_of(state.T.begin(), state.T.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(state.m1 | state.m2 | state.m3 | state.m4, 0);
}

TEST(ZorvCipher, ScheduleWithKeepChangesOnlyPermutationAndIndices)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes data = Sequence(37, 7);
    // Thirty-seven bytes are encrypted first, so the comparison below covers a MAC state that has
    // been used, not only a fresh one.
    cipher.ZorvEncryptMac(data.data(), data.size());
    const ZorvState before = cipher.State();

    const Bytes extraKey = Filled(8, 0x33);
    // With keep true, only P may change and n must return to 0; T and the registers must survive
    // the extra key.
    cipher.ZorvKsa(extraKey.data(), 8, true);
    const ZorvState after = cipher.State();
    EXPECT_EQ(after.T, before.T);
    EXPECT_EQ(std::tie(after.m1, after.m2, after.m3, after.m4), std::tie(before.m1, before.m2, before.m3, before.m4));
    EXPECT_NE(after.P, before.P);
    EXPECT_EQ(after.n, 0);
}

TEST(ZorvCipher, SameKeyAndVectorGiveSameStreamOtherVectorAnother)
{
    ZorvCipher first, second, third;
    Init(first, kKey, kVector);
    Init(second, kKey, kVector);
    // This vector differs from kVector in every byte, running 1..16 instead of 0..15.
    Init(third, kKey, Sequence(16, 1));
    Bytes a(1000), b(1000), c(1000);
    first.ZorvKeystream(a.data(), a.size());
    second.ZorvKeystream(b.data(), b.size());
    third.ZorvKeystream(c.data(), c.size());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ZorvCipher, CopiedKeyScheduleThenVectorStartsTheSameStream)
{
    ZorvCipher keyed;
    // Key schedule only, no vector; this state is copied into another cipher below.
    keyed.ZorvKsa(kKey.data(), static_cast<unsigned>(kKey.size()), false);
    ZorvCipher direct, copied;
    Init(direct, kKey, kVector);
    // A context in use, MAC and all, is overwritten completely.
    Init(copied, Sequence(32, 9), Sequence(16, 2));
    Bytes used(300);
    copied.ZorvEncryptMac(used.data(), used.size());
    // The copy must replace all of copied's state, including T and the registers left by its 300
    // encrypted bytes; otherwise the MAC below would differ from direct's.
    copied.ZorvCopyState(keyed);
    // Mixing the vector in with keep true after the copied key schedule must equal Init with key
    // and vector, in ciphertext and in MAC.
    copied.ZorvKsa(kVector.data(), static_cast<unsigned>(kVector.size()), true);

    Bytes a = Sequence(700, 3), b = a;
    direct.ZorvEncryptMac(a.data(), a.size());
    copied.ZorvEncryptMac(b.data(), b.size());
    direct.ZorvMacFinal();
    copied.ZorvMacFinal();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Bytes(direct.MacValue(), direct.MacValue() + ZorvCipher::kMacSize),
              Bytes(copied.MacValue(), copied.MacValue() + ZorvCipher::kMacSize));
}

TEST(ZorvCipher, XorTwiceRestoresAndMatchesKeystream)
{
    const Bytes plain = Sequence(777, 3);
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes data = plain;
    // ZorvXor applies the keystream without touching the MAC; it is compared byte by byte with
    // ZorvKeystream from the same starting state.
    cipher.ZorvXor(data.data(), data.size());
    EXPECT_NE(data, plain);

    Init(cipher, kKey, kVector);
    Bytes stream(plain.size());
    cipher.ZorvKeystream(stream.data(), stream.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(data[i], plain[i] ^ stream[i]) << "byte " << i;

    // A second XOR from a re-initialised cipher restores the input, because x ^ k ^ k = x.
    Init(cipher, kKey, kVector);
    cipher.ZorvXor(data.data(), data.size());
    EXPECT_EQ(data, plain);
}

TEST(ZorvCipher, StepCounterWrapsAfter256Steps)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes first(5);
    // Five steps first, so the lap starts away from the initial value; n must come back to that
    // value after exactly 256 more bytes.
    cipher.ZorvKeystream(first.data(), first.size());
    const std::uint8_t start = cipher.State().n;
    Bytes lap(256);
    cipher.ZorvXor(lap.data(), lap.size());
    EXPECT_EQ(cipher.State().n, start);
}

TEST(ZorvCipher, WipeZeroesTheWholeContext)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes data = Sequence(50);
    cipher.ZorvEncryptMac(data.data(), data.size());
    cipher.ZorvMacFinal();
    // After encryption and finish, the wipe must zero P too, unlike the reset below, which leaves
    // P as 0..255.
    cipher.ZorvWipe();
    const ZorvState state = cipher.State();
    EXPECT_TRUE(std::all_of(state.P.begin(), state.P.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(state.T.begin(), state.T.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(state.s | state.n | state.m1 | state.m2 | state.m3 | state.m4, 0);
}

TEST(ZorvCipher, ResetPermutationGivesTheStartingState)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes data = Sequence(50);
    cipher.ZorvEncryptMac(data.data(), data.size());
    cipher.ZorvResetPermutation();
    const ZorvState state = cipher.State();
    EXPECT_EQ(Bytes(state.P.begin(), state.P.end()), Sequence(256));
    EXPECT_TRUE(std::all_of(state.T.begin(), state.T.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(state.s | state.n | state.m1 | state.m2 | state.m3 | state.m4, 0);

    // Mixing a key in with keep = true from here equals a schedule run with a reset.
    ZorvCipher fresh;
    cipher.ZorvKsa(kKey.data(), 64, true);
    fresh.ZorvKsa(kKey.data(), 64, false);
    Bytes a(32), b(32);
    cipher.ZorvKeystream(a.data(), a.size());
    fresh.ZorvKeystream(b.data(), b.size());
    EXPECT_EQ(a, b);
}

TEST(ZorvCipher, ZeroLengthProcessesNothing)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    const ZorvState before = cipher.State();
    std::uint8_t unused = 0x77;
    // A zero length must leave both the byte behind the pointer and the state untouched.
    cipher.ZorvEncryptMac(&unused, 0);
    cipher.ZorvKeystream(&unused, 0);
    EXPECT_EQ(unused, 0x77);
    EXPECT_EQ(cipher.State().P, before.P);
    EXPECT_EQ(cipher.State().n, before.n);
}

} // namespace
} // namespace zorv::test
