// One pass of the cipher with its MAC over a given number of bytes, in the 256,000-byte
// pieces that plain writing encrypts, and nothing else: the yardstick that bench/peers.sh
// times plain writing against, as a whole process like the archiver it is compared with.
//
//   bench_cipher_pass BYTES
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cipher/ZorvCipher.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_cipher_pass BYTES\n");
        return 2;
    }
    const long long total = std::atoll(argv[1]);
    constexpr std::size_t kPiece = 256'000;
    std::vector<std::uint8_t> buffer(kPiece);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(i * 31 + 7);
    std::array<std::uint8_t, 64> key{};
    std::array<std::uint8_t, 16> vector{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    zorv::ZorvCipher cipher;
    cipher.ZorvInitKeyIv(key.data(), 64, vector.data(), 16);
    for (long long done = 0; done < total; done += static_cast<long long>(kPiece)) {
        const std::size_t n =
            total - done < static_cast<long long>(kPiece) ? static_cast<std::size_t>(total - done) : kPiece;
        cipher.ZorvEncryptMac(buffer.data(), n);
    }
    cipher.ZorvMacFinal();
    // The MAC's first byte as the exit status's witness keeps the work from being dropped.
    return cipher.MacValue()[0] == 0 && buffer[0] == 0 ? 1 : 0;
}
