// The long-run return to the player of each payout setting and number of
// lines: exactly, from every stop combination, and by a seeded simulation
// through the settlement's own functions.
//
// How the exact figure follows (one coin per line on L lines, total bet L):
// - The payout rule throws away a spin that pays more than 1.9 L unless its
//   draw gives 1 (chance 1/machinePay), and draws a new one from scratch. So
//   the spin that stands is outcome o with a chance proportional to a(o):
//   1 for a win up to 1.9 L, 1/machinePay above it. Let mu be its mean win and
//   p its chance of three or more Sphinx.
// - A spin of a feature re-triggers 16 more with chance p, so one feature
//   spin brings e = 1 + 16 p e spins with it (itself included): e = 1/(1-16p).
//   A base spin that triggers is the first of its 16, so 15 feature spins
//   follow it: a base spin and its feature play 1 + 15 p e = (1-p)/(1-16p)
//   spins on average.
// - Whether a spin is played depends only on the spins before it, so the
//   expected win of all of them is mu times that count (Wald).
// - Every feature spin but the last gets its bet back and the triggering spin
//   is the first of them, so a base spin with everything it triggers costs L.
//   Return = mu (1-p) / ((1-16p) L).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "machine/outcome.h"
#include "machine/paytable.h"
#include "machine/settlement.h"
#include "platform/randomsource.h"
#include "plainpays.h"
#include "support/sanitized.h"

namespace {

constexpr std::array<int, 5> kLineChoices = {1, 5, 10, 15, 20};

bool aboveThreshold(std::int64_t win, int lines)
{
    // The rule's own expression: (1.9 x bet per line) x lines, in doubles.
    return static_cast<double>(win) > (kPayoutRuleFactor * 1) * lines;
}

// Sums over all 22^5 outcomes at one coin per line, for the spins the rule
// always keeps and for those it may throw away.
struct Sums {
    std::int64_t count = 0, win = 0, triggers = 0;
};
struct LineSetting {
    Sums kept, risky;
};
using Enumeration = std::array<LineSetting, kLineChoices.size()>;

Enumeration enumerate()
{
    Enumeration e{};
    plain::forEachOutcome([&](const std::array<std::int32_t, kLines + 1>& pays, int sphinx) {
        std::int64_t linesWin = 0;
        size_t choice = 0;
        for (int l = 1; l <= kLines; ++l) {
            linesWin += pays[l];
            if (l != kLineChoices[choice])
                continue;
            const std::int64_t win = linesWin + std::int64_t{scatterMultiplier(sphinx)} * l;
            Sums& sums = aboveThreshold(win, l) ? e[choice].risky : e[choice].kept;
            ++sums.count;
            sums.win += win;
            sums.triggers += sphinx >= 3;
            ++choice;
        }
    });
    return e;
}

const Enumeration& enumeration()
{
    static const Enumeration e = enumerate();
    return e;
}

// The exact return; the chances are weighted by machinePay to keep them whole.
double exactReturn(int machinePay, size_t choice)
{
    const LineSetting& s = enumeration()[choice];
    const long double stands = static_cast<long double>(machinePay) * s.kept.count + s.risky.count;
    const long double won = static_cast<long double>(machinePay) * s.kept.win + s.risky.win;
    const long double triggers = static_cast<long double>(machinePay) * s.kept.triggers + s.risky.triggers;
    const long double mu = won / stands, p = triggers / stands;
    return static_cast<double>(mu * (1 - p) / ((1 - 16 * p) * kLineChoices[choice]));
}

TEST(LongRunReturn, EnumerationCoversEveryOutcomeOnce)
{
    for (const LineSetting& s : enumeration())
        EXPECT_EQ(s.kept.count + s.risky.count, 22LL * 22 * 22 * 22 * 22);
    // Three Sphinx pay five total bets: every trigger is above the threshold.
    for (const LineSetting& s : enumeration())
        EXPECT_EQ(s.kept.triggers, 0);
}

TEST(LongRunReturn, ExactFiguresPerPayoutSettingAndLines)
{
    // Rows: machinePay 1, 2, 3; columns: 1, 5, 10, 15, 20 lines.
    constexpr double kExpected[3][5] = {
        {0.942177011, 0.895222685, 0.875448388, 0.896433678, 0.887230076},
        {0.470846380, 0.500259198, 0.520468561, 0.541492277, 0.551590895},
        {0.347146333, 0.394450274, 0.426349592, 0.447264970, 0.463166309},
    };
    for (int pay = 1; pay <= 3; ++pay)
        for (size_t c = 0; c < kLineChoices.size(); ++c)
            EXPECT_NEAR(exactReturn(pay, c), kExpected[pay - 1][c], 5e-10)
                << "machinePay " << pay << ", " << kLineChoices[c] << " lines: "
                << std::setprecision(12) << exactReturn(pay, c);
}

struct Simulated {
    double mean = 0, standardError = 0;
};

// Base spins with everything they trigger, through the functions the
// window's settlement runs; each cycle's return is its wins in coins.
Simulated simulate(int machinePay, int lines, std::int64_t cycles, std::uint64_t seed)
{
    EngineRandomSource random(seed);
    MachineState s;
    s.betPerLine = 1;
    s.linesPlayed = static_cast<std::int16_t>(lines);
    PlayerRecord p;
    p.machinePay = static_cast<std::int16_t>(machinePay);
    p.reelSpeed = 1;
    // A player who has played and won: the payout rule applies from the start.
    p.totalWagered = 100;
    p.totalWon = 50;
    p.gamesPlayed = 5;
    p.bankCredit = 100'000'000;
    const PlayerRecord before = p;

    auto spin = [&] {
        std::fill(s.winLength.begin() + 1, s.winLength.end(), std::int16_t{0});
        do {
            clearOutcome(s);
            for (int reel = 1; reel <= kReels; ++reel)
                drawReel(s, reel, random.uniform());
        } while (!settleOutcome(s, p, random));
        awardFreeSpins(s);
        return bookSpinEnd(s, p);
    };

    std::int64_t sum = 0, sumSquares = 0;
    for (std::int64_t n = 0; n < cycles; ++n) {
        std::int64_t won = 0;
        SpinEnd end;
        do {
            end = spin();
            won += s.lastWin;
        } while (end == SpinEnd::FreeSpinMore);
        if (end == SpinEnd::FreeSpinLast)
            collectFreeSpins(s, p);
        sum += won;
        sumSquares += won * won;
    }

    // Every cycle booked one game and one total bet, and paid all it won.
    EXPECT_EQ(p.gamesPlayed - before.gamesPlayed, cycles);
    EXPECT_EQ(p.totalWagered - before.totalWagered, cycles * lines);
    EXPECT_EQ(p.totalWon - before.totalWon, sum);
    EXPECT_EQ(p.bankCredit - before.bankCredit, sum - cycles * lines);

    const double n = static_cast<double>(cycles);
    const double mean = static_cast<double>(sum) / n;
    const double variance = (static_cast<double>(sumSquares) - n * mean * mean) / (n - 1);
    return {mean / lines, std::sqrt(variance / n) / lines};
}

struct Setting {
    int machinePay;
    size_t choice;
};

void PrintTo(const Setting& g, std::ostream* os)
{
    *os << "machinePay " << g.machinePay << ", " << kLineChoices[g.choice] << " lines";
}

class SimulatedReturn : public ::testing::TestWithParam<Setting> {};

TEST_P(SimulatedReturn, LiesWithinFourStandardErrorsOfTheExactFigure)
{
    const Setting g = GetParam();
    const int lines = kLineChoices[g.choice];
    const Simulated sim =
        simulate(g.machinePay, lines, kSanitizedBuild ? 100'000 : 1'000'000,
                 0x5eed0000u + 100u * g.machinePay + lines);
    const double exact = exactReturn(g.machinePay, g.choice);
    EXPECT_LT(std::abs(sim.mean - exact), 4 * sim.standardError)
        << "simulated " << sim.mean << " +- " << sim.standardError << ", exact " << exact;
}

std::vector<Setting> allSettings()
{
    std::vector<Setting> out;
    for (int pay = 1; pay <= 3; ++pay)
        for (size_t c = 0; c < kLineChoices.size(); ++c)
            out.push_back({pay, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EachPayoutSettingAndLines, SimulatedReturn, ::testing::ValuesIn(allSettings()),
                         [](const auto& info) {
                             return "Pay" + std::to_string(info.param.machinePay) + "Lines" +
                                    std::to_string(kLineChoices[info.param.choice]);
                         });

} // namespace
