/*
 * Pins the initialization vector built from a fixed clock: the raw 16-byte layout of tick and date
 * fields, the keyed vector and its display, and the cipher state it leaves behind. The keystream
 * bytes read after each vector show how the shown and silent builders leave the cipher apart.
 * Changing the layout, the schedule or the label format will change these literal expectations.
 */
#include <gtest/gtest.h>

#include <array>

#include "KeyTestSupport.h"
#include "cipher/ZorvCipher.h"
#include "keys/InitializationVector.h"
#include "keys/KeySet.h"

namespace zorv::test {
namespace {

TEST(InitializationVector, RawVectorLayout)
{
    std::array<std::uint8_t, 16> raw{};
    buildRawVector(FixedClock(), raw);
    // tick 0x12345679; 35 ms; 07 s; 04 min; 09 h; day 5; month 3; year 2026 = 0x07EA; tick again
    EXPECT_EQ(Hex(raw), "79563423000704090503ea0779563412");
}

// The reference vector is the first 16 keystream bytes after a reset schedule run keyed
// by the raw vector, computed by an independent literal implementation.
TEST(InitializationVector, MakeVectorFromFixedClockInputs)
{
    ZorvCipher cipher;
    std::array<std::uint8_t, 16> vector{};
    const VectorDisplay display = MakeVector(cipher, FixedClock(), vector);
    EXPECT_EQ(display.hex, "12 02 E3 9B A5 E5 81 04 11 43 EB 70 13 5F 9F 57");
    // Sixteen bytes as two hex digits each with fifteen single spaces between them give 47
    // characters.
    EXPECT_EQ(display.hex.size(), 47u);
    // Shown millisecond: 35 + the tick count's last digit 7.
    EXPECT_EQ(display.timeLabel, "[Time: 05.03.2026;  09:04:07:042]");

    // Reading keystream after the vector fixes the cipher state that MakeVector leaves, not only
    // the bytes it returns.
    std::array<std::uint8_t, 8> after{};
    cipher.ZorvKeystream(after.data(), after.size());
    EXPECT_EQ(Hex(after), "5ff4e4975b4dc673");
}

TEST(InitializationVector, SilentVectorIsTheSameVectorMixedInOnceMore)
{
    ZorvCipher cipher;
    std::array<std::uint8_t, 16> shown{};
    std::array<std::uint8_t, 16> silent{};
    MakeVector(cipher, FixedClock(), shown);
    MakeVectorSilent(cipher, FixedClock(), silent);
    EXPECT_EQ(shown, silent);
    std::array<std::uint8_t, 8> after{};
    cipher.ZorvKeystream(after.data(), after.size());
    // The vector matches the shown one, yet these bytes differ from the shown case's
    // 5ff4e4975b4dc673, so the cipher state after the silent call is not the same.
    EXPECT_EQ(Hex(after), "aba27a6a91d45aa4");
}

TEST(InitializationVector, SameMillisecondSameVectorNextMillisecondAnother)
{
    ZorvCipher cipher;
    std::array<std::uint8_t, 16> a{}, b{}, c{};
    MakeVector(cipher, FixedClock(1000, 500), a);
    MakeVector(cipher, FixedClock(1000, 500), b);
    MakeVector(cipher, FixedClock(1001, 501), c);
    EXPECT_EQ(a, b);
    int equalBytes = 0;
    for (std::size_t i = 0; i < 16; ++i)
        equalBytes += a[i] == c[i];
    // A one-millisecond change should alter nearly every byte; allowing two equal bytes leaves
    // room for chance matches out of sixteen.
    EXPECT_LE(equalBytes, 2);
}

TEST(InitializationVector, ShownMillisecondStopsAt999)
{
    // The tick 1237 ends in 7, and 995 + 7 = 1002 is held at 999; with tick 1230 the added digit
    // is 0, so 995 shows as is.
    EXPECT_EQ(shownMillisecond(FixedClock(1237, 995)), 999);
    EXPECT_EQ(shownMillisecond(FixedClock(1230, 995)), 995);
    EXPECT_EQ(vectorTimeLabel(FixedClock().time, 999), "[Time: 05.03.2026;  09:04:07:999]");
    LocalDateTime early;
    early.year = 987;
    early.month = 12;
    early.day = 31;
    // Fields left at their defaults show as zeros, and the year is zero-padded to four digits.
    EXPECT_EQ(vectorTimeLabel(early, 5), "[Time: 31.12.0987;  00:00:00:005]");
}

TEST(InitializationVector, KeySetVectorFromTheClock)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    const VectorDisplay display = keys.makeVector();
    EXPECT_EQ(display.hex.size(), 47u);
    EXPECT_EQ(display.hex, vectorHexText(keys.InitializationVector()));
    // A vector from the real clock is expected to have some nonzero byte, so the check after
    // zeroVector shows that the clearing took effect.
    EXPECT_FALSE(AllZero(keys.InitializationVector()));
    keys.zeroVector();
    EXPECT_TRUE(AllZero(keys.InitializationVector()));
}

} // namespace
} // namespace zorv::test
