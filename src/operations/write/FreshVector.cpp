/*
 * Makes the initialisation vector of one encryption in two steps: the cipher fills it first, then
 * MixSystemRandomness XORs in 16 bytes from the system's random source. Both report whether all 16
 * random bytes arrived; on failure the vector is left all zero.
 */
#include "operations/write/FreshVector.h"

#include <array>
#include <cerrno>

#include <sys/random.h>

#include "cipher/ZorvCipher.h"
#include "keys/InitializationVector.h"

namespace zorv {

bool MakeFreshVector(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector)
{
    MakeVectorSilent(cipher, vector);
    return MixSystemRandomness(vector);
}

bool MixSystemRandomness(std::span<std::uint8_t, 16> vector)
{
    std::array<std::uint8_t, 16> random{};
    std::size_t done = 0;
    while (done < random.size()) {
        // getrandom may return fewer bytes than asked, so the loop asks again for the rest; EINTR
        // is retried, while zero or any other error stops it short.
        const ssize_t got = ::getrandom(random.data() + done, random.size() - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    const bool complete = done == random.size();
    for (std::size_t i = 0; i < vector.size(); ++i)
        vector[i] = complete ? static_cast<std::uint8_t>(vector[i] ^ random[i]) : std::uint8_t{0};
    SecureZero(random.data(), random.size());
    return complete;
}

} // namespace zorv
