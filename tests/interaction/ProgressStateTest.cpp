/*
 * Tests ProgressState, the counter behind a progress display. Start sets the headline with "..."
 * appended and clears the detail, the abort request and the may-close flag; finish sets may-close.
 * The bar counts the done amount against the total on a 500-step scale, rounded up and capped at
 * full.
 */
#include <gtest/gtest.h>

#include "interaction/ProgressState.h"

namespace zorv {
namespace {

TEST(ProgressState, StartSetsHeadlineAndClearsFlags)
{
    ProgressState state;
    state.requestAbort();
    state.setDetail("old detail");
    state.start("Encrypting", 1000);
    EXPECT_EQ(state.headline(), "Encrypting...");
    EXPECT_EQ(state.detail(), "");
    EXPECT_FALSE(state.abortRequested());
    EXPECT_FALSE(state.mayClose());
    EXPECT_EQ(state.bar(), 0);
    state.finish();
    EXPECT_TRUE(state.mayClose());
}

TEST(ProgressState, BarFollowsDoneAmountOnTheScale)
{
    struct Step {
        enum { Add, Set } how;
        std::int64_t amount;
        int expectedBar;
    };
    ProgressState state;
    state.start("Work", 1000);                             // scale 2 units per bar step
    for (const Step step : {Step{Step::Add, 1, 1},         // 0.5 rounds up
                            Step{Step::Add, 2, 2},         // 1.5
                            Step{Step::Set, 500, 250},     //
                            Step{Step::Set, -5, 250},      // negative set ignored
                            Step{Step::Add, -1, 500},      // negative add fills the bar
                            Step{Step::Set, 10, 5},        //
                            Step{Step::Add, 5000, 500}}) { // beyond the total stays full
        if (step.how == Step::Add)
            state.add(step.amount);
        else
            state.set(step.amount);
        EXPECT_EQ(state.bar(), step.expectedBar) << "amount " << step.amount;
    }
}

// With a zero total there is no scale, so neither add nor set moves the done amount or the bar.
TEST(ProgressState, ZeroTotalChangesNothing)
{
    ProgressState state;
    state.start("Nothing to do", 0);
    state.add(100);
    state.add(-1);
    state.set(50);
    EXPECT_EQ(state.bar(), 0);
    EXPECT_EQ(state.done(), 0);
}

TEST(ProgressState, LargeTotalsKeepSixtyFourBitAmounts)
{
    ProgressState state;
    const std::int64_t total = 6'000'000'000'000LL;
    state.start("Big", total);
    state.add(total / 2);
    state.add(total / 4);
    EXPECT_EQ(state.done(), total / 4 * 3);
    // Three quarters of the total gives 0.75 × 500 = 375. The done amount of 4.5e12 is far beyond
    // 32 bits, so the sums must be kept in int64.
    EXPECT_EQ(state.bar(), 375);
}

} // namespace
} // namespace zorv
