#pragma once

#include <array>
#include <cstdint>
#include <numeric>

#include <gtest/gtest.h>

#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"
#include "operations/ApplicationContext.h"

namespace zorv::test {

// Nothing of a key is left outside the accumulator once a key window has closed: no key
// text, a zero work buffer, and the cipher's permutation back at its start.
inline void expectNoKeyTraces(ApplicationContext& context)
{
    EXPECT_TRUE(context.keys().KeyText().empty());
    EXPECT_TRUE(context.keys().workBuffer().isZero());
    const ZorvState state = context.cipher().State();
    std::array<std::uint8_t, 256> identity{};
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(state.P, identity);
    EXPECT_EQ(state.s, 0);
    EXPECT_EQ(state.n, 0);
}

} // namespace zorv::test
