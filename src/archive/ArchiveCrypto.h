#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/ArchiveConstants.h"
#include "cipher/ZorvCipher.h"

namespace zorv {

// The cipher context, key and running vector that archive units are encrypted with.
// All three belong to the caller (the application's single cipher context, the key
// set's accumulator, the process's current InitializationVector); this only refers to
// them, so a change of key or vector by the caller is seen at once.
struct ArchiveCrypto {
    ZorvCipher& cipher;
    std::span<const std::uint8_t, kArchiveKeySize> key;
    // The vector the next unit written by this program is encrypted under. It is
    // replaced by fresh keystream after every unit, so no two units share one.
    std::span<std::uint8_t, kVectorSize> vector;

    // A context that has run the schedule of this key and nothing else, when the caller
    // keeps one for a run of many units; it starts every unit's stream in half the time.
    const ZorvCipher* keyed = nullptr;

    // Starts a unit: a fresh stream and MAC under the key and the given vector.
    void begin(const std::uint8_t* unitVector) const
    {
        if (keyed != nullptr) {
            cipher.ZorvCopyState(*keyed);
            cipher.ZorvKsa(unitVector, static_cast<unsigned>(kVectorSize), true);
            return;
        }
        cipher.ZorvInitKeyIv(key.data(), static_cast<std::uint8_t>(kArchiveKeySize), unitVector,
                             static_cast<std::uint8_t>(kVectorSize));
    }
    // After a unit: the next vector is drawn from the state the unit left behind.
    void advanceVector() const { cipher.ZorvKeystream(vector.data(), vector.size()); }
};

// The MAC bytes stored with a unit against those the cipher computed.
inline bool MacMatches(const std::uint8_t* computed, const std::uint8_t* stored, std::size_t length)
{
    return ConstantTimeEqual(computed, stored, length);
}

} // namespace zorv
