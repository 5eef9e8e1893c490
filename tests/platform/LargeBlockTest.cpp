#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/LargeBlock.h"

namespace zorv::test {
namespace {

// Sizes on both sides of a large page and of a small one: every byte asked for is there,
// zeroed, and stays the owner's through a move.
TEST(LargeBlock, GivesZeroedMemoryOfTheSizeAskedThatMovesWithItsOwner)
{
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{4097}, std::size_t{2} << 20, (std::size_t{3} << 20) + 1}) {
        SCOPED_TRACE(size);
        LargeBlock block(size);
        ASSERT_TRUE(block);
        EXPECT_EQ(block.size(), size);
        EXPECT_TRUE(std::all_of(block.data(), block.data() + size, [](std::uint8_t b) { return b == 0; }));
        std::fill(block.data(), block.data() + size, std::uint8_t{0xA5});

        LargeBlock moved(std::move(block));
        EXPECT_FALSE(block);
        ASSERT_EQ(moved.size(), size);
        EXPECT_EQ(moved.data()[size - 1], 0xA5);
        LargeBlock assigned(16);
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(assigned.data()[0], 0xA5);
    }
    EXPECT_FALSE(LargeBlock(0));
}

} // namespace
} // namespace zorv::test
