// The weight-sum settlement against the plain cell-by-cell evaluator.
#include <gtest/gtest.h>

#include <random>

#include "machine/outcome.h"
#include "machine/paytable.h"
#include "machine/settlement.h"
#include "plainpays.h"

namespace {

// Draws the given stops and pays them as a bet press does.
MachineState settled(const plain::Stops& stops, int betPerLine, int linesPlayed)
{
    MachineState s;
    s.betPerLine = static_cast<std::int16_t>(betPerLine);
    s.linesPlayed = static_cast<std::int16_t>(linesPlayed);
    s.winLength.fill(0);
    // Clears the outcome, records reels 1 to kReels from stops[1..5] (element 0 is never read),
    // clears the spin result and only then pays, so the pay comes from these five stops and the
    // bet set above.
    clearOutcome(s);
    for (int reel = 1; reel <= kReels; ++reel)
        recordReel(s, reel, stops[reel]);
    clearSpinResult(s);
    payOutcome(s);
    return s;
}

// Compares the three results that both the settlement and the plain evaluator produce; the first
// assertion prints the stops, bet and lines, so a failing outcome can be replayed by hand.
void expectAgree(const plain::Stops& stops, int bet, int lines)
{
    const MachineState s = settled(stops, bet, lines);
    const plain::SpinPay p = plain::spinPay(stops, bet, lines);
    ASSERT_EQ(s.lastWin, p.lastWin) << "stops " << stops[1] << ' ' << stops[2] << ' ' << stops[3]
                                    << ' ' << stops[4] << ' ' << stops[5] << " bet " << bet
                                    << " lines " << lines;
    ASSERT_EQ(s.lineWon, p.lineWon);
    ASSERT_EQ(s.winLength, p.winLength);
}

TEST(PaySchedule, SettlementTableMatchesSchedule)
{
    // Runs of 2 to 5 read pays[run - 2], so a run of three checks pays[1]; Mask and Sphinx are
    // checked below to pay nothing at any length from 0 to 6.
    for (const plain::PayRow& row : plain::kSchedule)
        for (int run = 2; run <= 5; ++run)
            EXPECT_EQ(payMultiplier(row.symbol, run), row.pays[static_cast<size_t>(run - 2)])
                << symbolName(row.symbol) << " run " << run;
    // The settlement must walk the symbols in the schedule's order, since a run is paid only when
    // it is at least as long as the run already paid on the line.
    for (size_t i = 0; i < kPayOrder.size(); ++i)
        EXPECT_EQ(kPayOrder[i], plain::kSchedule[i].symbol) << i;
    for (int count = 0; count <= 5; ++count)
        EXPECT_EQ(scatterMultiplier(count), plain::kScatterPays[static_cast<size_t>(count)]);
    for (Symbol s : {Symbol::Mask, Symbol::Sphinx})
        for (int run = 0; run <= 6; ++run)
            EXPECT_EQ(payMultiplier(s, run), 0);
}

// Lines through masks, with the pay of the whole spin worked out by hand.
struct MaskCase {
    const char* what;
    plain::Stops stops;
    int bet;
    int lines;
    int line;  // the line that pays
    std::int32_t lastWin;
    int winLength;
};

// Traced for the first case: Mask Mask King reads as a Scarab run of two (pays 5) and then a King
// run of three (pays 5), so 10 per coin times a bet of 3 gives 30, with length 3 kept. In the
// Portrait case, Portrait four pays 30 first, and Scarab two is then shorter than 4 and goes
// unpaid.
TEST(PayEvaluation, HandMadeMaskLines)
{
    const MaskCase cases[] = {
        {"Mask Mask King: Scarab two, then King three", {0, 20, 1, 21, 1, 1}, 3, 1, 1, 30, 3},
        {"three masks and a Sphinx: all ten runs of three", {0, 20, 1, 10, 6, 1}, 2, 1, 1, 260, 3},
        {"five masks: all ten runs of five", {0, 20, 1, 10, 10, 7}, 1, 1, 1, 2580, 5},
        {"four masks then Jack: nine runs of four and Jack five", {0, 20, 1, 10, 10, 6}, 1, 1, 1, 685, 5},
        {"Mask Mask Portrait Portrait: Scarab two is not paid after", {0, 20, 1, 6, 7, 1}, 1, 1, 1, 30, 4},
        {"Mask then four Kings on the top line", {0, 21, 3, 22, 4, 3}, 1, 5, 2, 125, 5},
        {"Eye Mask Eye Mask Eye", {0, 15, 1, 17, 10, 17}, 5, 1, 1, 2500, 5},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MachineState s = settled(c.stops, c.bet, c.lines);
        EXPECT_EQ(s.lastWin, c.lastWin);
        for (int line = 1; line <= kLines; ++line) {
            // A paying line records its own number in lineWon and every other line records 0, so
            // each case has exactly one paying line.
            EXPECT_EQ(s.lineWon[line], line == c.line ? line : 0) << line;
            EXPECT_EQ(s.winLength[line], line == c.line ? c.winLength : 0) << line;
        }
        expectAgree(c.stops, c.bet, c.lines);
    }
}

TEST(PayEvaluation, AgreesWithPlainEvaluatorOnSeededSample)
{
    std::mt19937_64 rng(20241214);
    std::uniform_int_distribution<int> stop(1, kStops);
    constexpr int kOutcomes = 1'000'000;
    int paid = 0;
    for (int i = 0; i < kOutcomes; ++i) {
        plain::Stops stops{};
        for (int reel = 1; reel <= kReels; ++reel)
            stops[reel] = stop(rng);
        // The line button cycles with i % 5 and the bet button with (i / 5) % 6, so all thirty
        // pairings recur every thirty outcomes.
        const int lines = kLinesOfButton[1 + i % 5];
        const int bet = kBetOfButton[1 + (i / 5) % 6];
        const MachineState s = settled(stops, bet, lines);
        const plain::SpinPay p = plain::spinPay(stops, bet, lines);
        // A cheap comparison runs first; only the first disagreeing outcome is reported through
        // the asserting helper, and the test stops there rather than emitting up to a million
        // failures.
        if (s.lastWin != p.lastWin || s.lineWon != p.lineWon || s.winLength != p.winLength) {
            expectAgree(stops, bet, lines);
            return;
        }
        paid += p.lastWin > 0;
    }
    // The sample is not degenerate: a fair share of it pays.
    EXPECT_GT(paid, kOutcomes / 10);
}

} // namespace
