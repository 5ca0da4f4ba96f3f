// The return of the pay table, exactly, over every stop combination: line
// pays at one coin per line plus scatter pays, no payout rule, no free spins.
#include <gtest/gtest.h>

#include <vector>

#include "plainpays.h"

namespace {

constexpr int kSymbols = kSymbolCount;
constexpr int kCodes = kSymbols * kSymbols * kSymbols * kSymbols * kSymbols;

struct Totals {
    std::array<std::int64_t, kLines + 1> linePaid{};  // summed over every outcome
    std::int64_t scatterMultiples = 0;                // scatter pays in total bets
    std::int64_t outcomes = 0;
};

Totals enumerateAllOutcomes()
{
    // A line's pay depends only on its five symbols: evaluate each symbol
    // combination once, then look it up per outcome.
    std::vector<std::int32_t> payOfCode(kCodes);
    for (int code = 0; code < kCodes; ++code) {
        plain::LineCells cells{};
        int rest = code;
        for (auto& cell : cells) {
            cell = static_cast<Symbol>(rest % kSymbols);
            rest /= kSymbols;
        }
        payOfCode[static_cast<size_t>(code)] = plain::linePay(cells).pay;
    }

    // part[reel][stop][line]: the line's symbol on that reel times the reel's
    // place value in the code.
    std::array<std::array<std::array<std::int32_t, kLines + 1>, kStops + 1>, kReels + 1> part{};
    std::array<std::array<int, kStops + 1>, kReels + 1> sphinxes{};
    int place = 1;
    for (int reel = 1; reel <= kReels; ++reel, place *= kSymbols)
        for (int stop = 1; stop <= kStops; ++stop) {
            plain::Stops stops{};
            stops.fill(1);
            stops[reel] = stop;
            for (int line = 1; line <= kLines; ++line)
                part[reel][stop][line] =
                    place * static_cast<int>(plain::cellsOfLine(stops, line)[reel - 1]);
            for (int row = 0; row < 3; ++row)
                sphinxes[reel][stop] += reelStrip(reel, stop + row) == Symbol::Sphinx;
        }

    Totals t;
    std::array<std::int64_t, kReels + 1> sphinxHistogram{};
    std::array<std::int32_t, kLines + 1> c1{}, c2{}, c3{}, c4{};
    for (int s1 = 1; s1 <= kStops; ++s1) {
        for (int l = 1; l <= kLines; ++l) c1[l] = part[1][s1][l];
        for (int s2 = 1; s2 <= kStops; ++s2) {
            for (int l = 1; l <= kLines; ++l) c2[l] = c1[l] + part[2][s2][l];
            for (int s3 = 1; s3 <= kStops; ++s3) {
                for (int l = 1; l <= kLines; ++l) c3[l] = c2[l] + part[3][s3][l];
                for (int s4 = 1; s4 <= kStops; ++s4) {
                    for (int l = 1; l <= kLines; ++l) c4[l] = c3[l] + part[4][s4][l];
                    const int sphinx4 = sphinxes[1][s1] + sphinxes[2][s2] + sphinxes[3][s3] +
                                        sphinxes[4][s4];
                    for (int s5 = 1; s5 <= kStops; ++s5) {
                        for (int l = 1; l <= kLines; ++l)
                            t.linePaid[l] += payOfCode[static_cast<size_t>(c4[l] + part[5][s5][l])];
                        ++sphinxHistogram[static_cast<size_t>(sphinx4 + sphinxes[5][s5])];
                    }
                }
            }
        }
    }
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

} // namespace
