/*
 * Checks the MAC that ZorvEncryptMac and ZorvDecryptMac build alongside the data and that
 * ZorvMacFinal closes. Known answers pin the ciphertext, the MAC and the stream drawn after the
 * finish. Other tests show that the result does not depend on how the input is cut into calls or
 * on whether it is encrypted in place, that decryption reproduces the sender's MAC, and that a
 * changed text, key or vector changes it. The last tests look at the state: the finish keeps the
 * registers and leaves n at 20, and bytes passed with ZorvXor or ZorvKeystream move n without
 * entering the MAC.
 */
#include <gtest/gtest.h>

#include "CipherTestSupport.h"

namespace zorv::test {
namespace {

const Bytes kKey = Sequence(64);
const Bytes kVector = Sequence(16);

// Byte-for-byte copy with no encoding, so that failure messages show the text readably.
std::string ToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
Bytes FromString(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Encrypts in pieces of the given sizes (the last size repeats) and returns ciphertext and MAC.
std::pair<Bytes, std::string> EncryptInPieces(Bytes data, const std::vector<std::size_t>& pieces)
{
    // A fixed key of all 0xA5 and vector of all 0xFF, so results from different calls can be
    // compared with each other.
    ZorvCipher cipher;
    Init(cipher, Filled(64, 0xA5), Filled(16, 0xFF));
    std::size_t at = 0;
    for (std::size_t i = 0; at < data.size(); ++i) {
        // The index is clamped to the last entry, so the last size repeats, and each piece is
        // clamped to what remains: {255, 1} over 300 bytes gives 255 and then forty-five 1-byte
        // pieces, and {7, 256} gives 7, 256 and 37.
        const std::size_t piece = std::min(pieces[std::min(i, pieces.size() - 1)], data.size() - at);
        cipher.ZorvEncryptMac(data.data() + at, piece);
        at += piece;
    }
    cipher.ZorvMacFinal();
    return {data, MacHex(cipher)};
}

Bytes Pattern300()
{
    // Values run 0..250 and restart at i = 251, so byte 255 holds 4 and byte 299 holds 48.
    Bytes data(300);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i % 251);
    return data;
}

TEST(ZorvMac, KnownAnswers)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes text = FromString("Hello, World!");
    cipher.ZorvEncryptMac(text.data(), text.size());
    cipher.ZorvMacFinal();
    EXPECT_EQ(Hex(text), "998d3a64a3a384b571e97e7c1f");
    EXPECT_EQ(MacHex(cipher), "c3686a4672102cba157896332bb26e83c597bb7e");

    // The stream goes on after the finish: the archive draws the next vector from here.
    Bytes next(8);
    cipher.ZorvKeystream(next.data(), next.size());
    EXPECT_EQ(Hex(next), "8ee539cac85cfce4");

    const auto [cipherText, mac] = EncryptInPieces(Pattern300(), {300});
    EXPECT_EQ(Hex(cipherText.data(), 8), "49778a174fc4b180");
    // Offset 292 is where the last eight of the 300 bytes begin.
    EXPECT_EQ(Hex(cipherText.data() + 292, 8), "2c1d03c80adcd314");
    EXPECT_EQ(mac, "98fa192117a84c9db7b76329b0c81dbc694b8aef");
}

TEST(ZorvMac, OfZeroBytesIsDefined)
{
    ZorvCipher cipher;
    Init(cipher, Filled(64, 0), Filled(16, 0));
    // With no data the finish runs alone, yet n still ends at 20, as it does below after ten
    // encrypted bytes; the finish must therefore leave n at 20 regardless of what came before.
    cipher.ZorvMacFinal();
    EXPECT_EQ(MacHex(cipher), "1036403555d661cbab7ed6a55a3a6786d29592f3");
    EXPECT_EQ(cipher.State().n, 20);
}

TEST(ZorvMac, SplittingTheStreamChangesNeitherCiphertextNorMac)
{
    const auto whole = EncryptInPieces(Pattern300(), {300});
    // The cuts are single bytes, an odd size, splits around the 256th byte and uneven pieces; each
    // one must match the one-call result in ciphertext and in MAC.
    for (const std::vector<std::size_t>& pieces :
         std::vector<std::vector<std::size_t>>{{1}, {7}, {255, 1}, {256, 44}, {3, 100, 1, 196}}) {
        EXPECT_EQ(EncryptInPieces(Pattern300(), pieces), whole) << "first piece " << pieces.front();
    }
}

// Encrypting into another buffer gives the bytes and MAC of encrypting in place, in
// pieces too, and leaves the source as it was.
TEST(ZorvMac, EncryptingIntoAnotherBufferMatchesEncryptingInPlace)
{
    const auto inPlace = EncryptInPieces(Pattern300(), {7, 256});
    ZorvCipher cipher;
    Init(cipher, Filled(64, 0xA5), Filled(16, 0xFF));
    const Bytes source = Pattern300();
    Bytes target(source.size(), 0);
    // The two-pointer overload reads the source and writes the target; the rest goes in as a
    // single 293-byte call, a split unlike inPlace's 7, 256 and 37, and the result must still
    // match.
    cipher.ZorvEncryptMac(source.data(), target.data(), 7);
    cipher.ZorvEncryptMac(source.data() + 7, target.data() + 7, source.size() - 7);
    cipher.ZorvMacFinal();
    EXPECT_EQ(target, inPlace.first);
    EXPECT_EQ(MacHex(cipher), inPlace.second);
    EXPECT_EQ(source, Pattern300());
}

TEST(ZorvMac, DecryptionComputesTheSameMacAndDetectsChanges)
{
    const Bytes plain = FromString("Keys are the only secret here.");
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes data = plain;
    cipher.ZorvEncryptMac(data.data(), data.size());
    cipher.ZorvMacFinal();
    const std::string sentMac = MacHex(cipher);
    const Bytes sent = data;

    Init(cipher, kKey, kVector);
    // Decryption with the same key and vector must return the plain text and produce the same MAC
    // that encryption produced.
    cipher.ZorvDecryptMac(data.data(), data.size());
    cipher.ZorvMacFinal();
    EXPECT_EQ(ToString(data), ToString(plain));
    EXPECT_EQ(MacHex(cipher), sentMac);

    struct Case {
        const char* what;
        Bytes key, vector, text;
    };
    Bytes flipped = sent;
    // One bit flipped in the ciphertext, the top bit of the last key byte, and the low bit of the
    // first vector byte: each change alone must alter the MAC.
    flipped[5] ^= 0x01;
    Bytes otherKey = kKey;
    otherKey[63] ^= 0x80;
    Bytes otherVector = kVector;
    otherVector[0] ^= 0x01;
    for (const Case& c : {Case{"altered ciphertext", kKey, kVector, flipped},
                          Case{"wrong key", otherKey, kVector, sent}, Case{"wrong vector", kKey, otherVector, sent}}) {
        Bytes received = c.text;
        Init(cipher, c.key, c.vector);
        cipher.ZorvDecryptMac(received.data(), received.size());
        cipher.ZorvMacFinal();
        EXPECT_NE(MacHex(cipher), sentMac) << c.what;
    }
}

TEST(ZorvMac, KeepsRegistersAndStepCounterThroughFinish)
{
    ZorvCipher cipher;
    Init(cipher, kKey, kVector);
    Bytes data = Sequence(10);
    cipher.ZorvEncryptMac(data.data(), data.size());
    const ZorvState before = cipher.State();
    cipher.ZorvMacFinal();
    const ZorvState after = cipher.State();
    EXPECT_EQ(std::tie(after.m1, after.m2, after.m3, after.m4), std::tie(before.m1, before.m2, before.m3, before.m4));
    EXPECT_EQ(after.n, 20);
}

// Bytes passed with ZorvXor or drawn with ZorvKeystream are not authenticated, but
// they move the step counter and so the table group every later byte lands in.
TEST(ZorvMac, SkippedBytesAreNotCoveredButShiftLaterTablePositions)
{
    // Four MACed bytes, then three bytes skipped by XOR or keystream, then one MACed tail byte;
    // the lambda returns the 4-byte group of T that the tail changed, together with the final MAC.
    auto macWithSkipped = [](std::uint8_t skippedValue, bool useKeystream) {
        ZorvCipher cipher;
        Init(cipher, kKey, kVector);
        Bytes head = Sequence(4);
        cipher.ZorvEncryptMac(head.data(), head.size());
        Bytes skipped(3, skippedValue);
        if (useKeystream)
            cipher.ZorvKeystream(skipped.data(), skipped.size());
        else
            cipher.ZorvXor(skipped.data(), skipped.size());
        const ZorvState beforeTail = cipher.State();
        Bytes tail = Sequence(1, 9);
        cipher.ZorvEncryptMac(tail.data(), tail.size());
        const ZorvState afterTail = cipher.State();
        // The one tail byte changed exactly the group of step 4 + 3 = 7.
        int changedGroup = -1;
        // The first 32 bytes of T are read as 8 groups of 4; the last group that differs is
        // reported, and -1 means no group changed.
        for (int group = 0; group < 8; ++group) {
            if (!std::equal(beforeTail.T.begin() + 4 * group, beforeTail.T.begin() + 4 * group + 4,
                            afterTail.T.begin() + 4 * group))
                changedGroup = group;
        }
        cipher.ZorvMacFinal();
        return std::make_pair(changedGroup, MacHex(cipher));
    };

    const auto [groupA, macA] = macWithSkipped(0x00, false);
    const auto [groupB, macB] = macWithSkipped(0xFF, false);
    const auto [groupC, macC] = macWithSkipped(0x00, true);
    EXPECT_EQ(groupA, 7);
    EXPECT_EQ(groupC, 7);
    // Equal MACs for 0x00 and 0xFF show that the values of skipped bytes do not enter the MAC.
    EXPECT_EQ(macA, macB) << "XORed bytes are not part of the MAC";
    EXPECT_EQ(macA, macC) << "keystream steps and XOR steps advance the state alike";

    // The same head and tail without the three skipped steps must give a different MAC.
    ZorvCipher plain;
    Init(plain, kKey, kVector);
    Bytes noSkip = Sequence(4);
    plain.ZorvEncryptMac(noSkip.data(), noSkip.size());
    Bytes tail = Sequence(1, 9);
    plain.ZorvEncryptMac(tail.data(), tail.size());
    plain.ZorvMacFinal();
    EXPECT_NE(MacHex(plain), macA) << "skipped steps change the later keystream and finish";
}

} // namespace
} // namespace zorv::test
