// The return of the pay table, exactly, over every stop combination: line
// pays at one coin per line plus scatter pays, no payout rule, no free spins.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/paytable.h"
#include "plainpays.h"

namespace {

struct Totals {
    std::array<std::int64_t, kLines + 1> linePaid{};  // summed over every outcome
    std::int64_t scatterMultiples = 0;                // scatter pays in total bets
    std::int64_t outcomes = 0;
};

Totals enumerateAllOutcomes()
{
    Totals t;
    std::array<std::int64_t, kReels + 1> sphinxHistogram{};
    plain::forEachOutcome([&](const std::array<std::int32_t, kLines + 1>& pays, int sphinx) {
        for (int l = 1; l <= kLines; ++l)
            t.linePaid[l] += pays[l];
        ++sphinxHistogram[static_cast<size_t>(sphinx)];
    });
    for (int count = 0; count <= kReels; ++count) {
        t.scatterMultiples += sphinxHistogram[static_cast<size_t>(count)] *
                              plain::kScatterPays[static_cast<size_t>(count)];
        t.outcomes += sphinxHistogram[static_cast<size_t>(count)];
    }
    return t;
}

TEST(PayTableReturn, ExactOverAllStopCombinations)
{
    const Totals t = enumerateAllOutcomes();
    ASSERT_EQ(t.outcomes, 22LL * 22 * 22 * 22 * 22);

    // Coins paid over all outcomes at one coin per line, and the return.
    struct Case {
        int lines;
        std::int64_t paid;
        double ret;
    };
    const Case cases[] = {
        {1, 3'289'470, 0.638281895},   {5, 15'627'680, 0.606472484},
        {10, 30'564'970, 0.593076300}, {15, 46'946'460, 0.607292876},
        {20, 61'952'620, 0.601057856},
    };
    std::int64_t linePaid = 0;
    int line = 0;
    for (const Case& c : cases) {
        while (line < c.lines)
            linePaid += t.linePaid[static_cast<size_t>(++line)];
        const std::int64_t paid = linePaid + t.scatterMultiples * c.lines;
        const std::int64_t staked = std::int64_t{c.lines} * t.outcomes;
        EXPECT_EQ(paid, c.paid) << c.lines << " lines";
        EXPECT_NEAR(static_cast<double>(paid) / static_cast<double>(staked), c.ret, 5e-10)
            << c.lines << " lines";
    }
}

// The most a spin can pay, per coin of bet per line, for each number of
// lines: the best of every stop combination, lines and sphinxes together.
TEST(PayTableReturn, LargestWinPerCoinIsTheBestOfEveryOutcome)
{
    std::array<std::int64_t, kLines + 1> best{};
    plain::forEachOutcome([&](const std::array<std::int32_t, kLines + 1>& pays, int sphinx) {
        std::int64_t lines = 0;
        for (int l = 1; l <= kLines; ++l) {
            lines += pays[l];
            const std::int64_t spin = lines + std::int64_t{plain::kScatterPays[static_cast<size_t>(sphinx)]} * l;
            best[l] = std::max(best[l], spin);
        }
    });
    for (int l = 1; l <= kLines; ++l)
        EXPECT_EQ(largestWinPerCoin(l), best[l]) << l << " lines";
    EXPECT_EQ(largestWinPerCoin(0), 0);
}

} // namespace
