/*
 * Checks how outcome.h records a drawn outcome against a second working from the reel sheet:
 * evaluate rebuilds the expected record from a list of (reel, stop) draws, differences compares it
 * field by field, and draw clears a MachineState and then calls drawReel for each reel. draw feeds
 * each stop the middle of its share of [0, 1), so the result depends on stopOfDraw mapping that
 * number back to the stop; the DrawStop tests pin that mapping. An empty string from differences
 * is the pass condition in every outcome test, whether the state is fresh, reused across draws or
 * redrawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "machine/outcome.h"
#include "reel_sheet.h"

namespace {

using Draws = std::vector<std::pair<int, int>>;  // (reel, stop), in draw order

// The outcome worked out line by line from the reel sheet: for each line and
// paying symbol, the weights of the drawn reels whose cell on the line shows
// the symbol or the Mask.
struct Expected {
    int tally[kPayingSymbols][kLines + 1] = {};  // in the tally order
    // Per line, the weight of the right-most reel showing a Mask on it.
    int wildOnLine[kLines + 1] = {};
    int wildCell[kReels + 1] = {};
    int scatterCell[kReels + 1] = {};
    int scatterCount = 0;
    // Per reel, -1500 times the stop: stop 3 gives -4500.
    int reelOffset[kReels + 1] = {};
    int reelStop[kReels + 1] = {};
};

Expected evaluate(const Draws& draws)
{
    Expected e;
    const auto order = sheet::tallyOrder();
    // Reels absent from the draws keep zero stop, offset and cells, as a single-reel draw needs.
    for (auto [reel, stop] : draws) {
        e.reelStop[reel] = stop;
        e.reelOffset[reel] = -1500 * stop;
        // The three rows shown start at the drawn stop; a Sphinx in any of them counts toward
        // scatterCount.
        for (int row = 0; row < 3; ++row) {
            const Symbol s = sheet::strip(reel, stop + row);
            if (s == Symbol::Sphinx) {
                ++e.scatterCount;
                e.scatterCell[reel] = sheet::kCell[reel][row];
            }
            if (s == Symbol::Mask)
                e.wildCell[reel] = sheet::kCell[reel][row];
        }
    }
    for (int line = 1; line <= kLines; ++line) {
        // Zero means no Mask yet, so a line without one takes the weight at index 0, which the
        // pinned cases expect to be 0.
        int rightmostMask = 0;
        // The reel > rightmostMask test makes the result independent of the order of the draws.
        for (auto [reel, stop] : draws) {
            const Symbol s = sheet::onLine(reel, stop, line);
            for (int i = 0; i < kPayingSymbols; ++i)
                if (s == order[static_cast<size_t>(i)] || s == Symbol::Mask)
                    e.tally[i][line] += sheet::kWeight[reel];
            if (s == Symbol::Mask && reel > rightmostMask)
                rightmostMask = reel;
        }
        e.wildOnLine[line] = sheet::kWeight[rightmostMask];
    }
    return e;
}

// Differences between a drawn state and the expectation, one per line of text.
std::string differences(const MachineState& s, const Expected& e)
{
    // Every mismatch is written out rather than stopping at the first, so a failure shows the
    // whole picture.
    std::ostringstream out;
    for (int i = 0; i < kPayingSymbols; ++i)
        for (int line = 0; line <= kLines; ++line)
            if (s.lineTally[i][line] != e.tally[i][line])
                out << "tally " << symbolName(kTallyOrder[i]) << " line " << line << ": "
                    << s.lineTally[i][line] << " want " << e.tally[i][line] << "\n";
    for (int line = 0; line <= kLines; ++line)
        if (s.wildOnLine[line] != e.wildOnLine[line])
            out << "wildOnLine " << line << ": " << s.wildOnLine[line] << " want " << e.wildOnLine[line] << "\n";
    // Reel 0 is compared as well and must stay zero.
    for (int reel = 0; reel <= kReels; ++reel) {
        if (s.wildCell[reel] != e.wildCell[reel])
            out << "wildCell " << reel << ": " << s.wildCell[reel] << " want " << e.wildCell[reel] << "\n";
        if (s.scatterCell[reel] != e.scatterCell[reel])
            out << "scatterCell " << reel << ": " << s.scatterCell[reel] << " want " << e.scatterCell[reel] << "\n";
        if (s.reelOffset[reel] != e.reelOffset[reel])
            out << "reelOffset " << reel << ": " << s.reelOffset[reel] << " want " << e.reelOffset[reel] << "\n";
        if (s.reelStop[reel] != e.reelStop[reel])
            out << "reelStop " << reel << ": " << s.reelStop[reel] << " want " << e.reelStop[reel] << "\n";
    }
    if (s.scatterCount != e.scatterCount)
        out << "scatterCount " << s.scatterCount << " want " << e.scatterCount << "\n";
    return out.str();
}

// The middle of the stop's interval of [0, 1).
double drawFor(int stop) { return (stop - 0.5) / kStops; }

void draw(MachineState& s, const Draws& draws)
{
    // Clearing first matters because drawReel adds weights into the tallies; a reused state would
    // otherwise carry the previous draw's weights forward.
    clearOutcome(s);
    for (auto [reel, stop] : draws)
        drawReel(s, reel, drawFor(stop));
}

} // namespace

// --- Every stop of every reel against the reel sheet ----------------------

TEST(Outcome, EveryStopOfEveryReelRecordsWhatTheSheetShows)
{
    // All 5 x 22 stops, each on a fresh state, so one reel's draw is checked alone.
    for (int reel = 1; reel <= kReels; ++reel)
        for (int stop = 1; stop <= kStops; ++stop) {
            MachineState s;
            draw(s, {{reel, stop}});
            EXPECT_EQ(differences(s, evaluate({{reel, stop}})), "") << "reel " << reel << " stop " << stop;
        }
}

// Five reels together, reusing one record as the game does: each outcome is
// built from a cleared record and reel weights add up across reels.
TEST(Outcome, WholeOutcomesMatchTheSheet)
{
    // A fixed seed makes any failing combination of stops reproducible.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> stopDist(1, kStops);
    // One state is reused across all 3000 outcomes, as the game reuses it, which also tests that
    // draw's clearing is complete.
    MachineState s;
    for (int n = 0; n < 3000; ++n) {
        Draws d;
        for (int reel = 1; reel <= kReels; ++reel)
            d.emplace_back(reel, stopDist(rng));
        draw(s, d);
        const std::string diff = differences(s, evaluate(d));
        ASSERT_EQ(diff, "") << "stops " << d[0].second << " " << d[1].second << " " << d[2].second
                            << " " << d[3].second << " " << d[4].second;
    }
}

// --- The cases worth pinning down by hand ---------------------------------

namespace {

// AllTalliesAtLeast sets a lower bound for every paying symbol; ScatterCount ignores where.
enum class Check { Tally, AllTallies, AllTalliesAtLeast, WildOnLine, WildCell, ScatterCell, ScatterCount, Offset };
struct Expect {
    Check what;
    // Lines for the tally and wild-line checks, one reel for the cell and offset checks.
    std::vector<int> where;  // lines, or one reel
    int value;
    // Read only by Tally.
    Symbol symbol = Symbol::Nine;
};
struct OutcomeCase {
    const char* name;
    Draws draws;
    std::vector<Expect> expects;
};

// Lines on which reel 1 shows its top, middle or bottom row; the three lists cover 20 lines
// between them.
const std::vector<int> kReel1Top = {2, 4, 6, 12, 14, 18};
const std::vector<int> kReel1Middle = {1, 8, 9, 10, 11, 15, 17, 20};
const std::vector<int> kReel1Bottom = {3, 5, 7, 13, 16, 19};

} // namespace

TEST(Outcome, PinnedCases)
{
    using C = Check;
    const OutcomeCase cases[] = {
        {"reel 1 stop 1: Sphinx, Jack, King",
         {{1, 1}},
         {{C::ScatterCount, {}, 1},
          {C::ScatterCell, {1}, 1},
          {C::AllTallies, kReel1Top, 0},
          {C::WildOnLine, kReel1Top, 0},
          {C::Tally, kReel1Middle, 8, Symbol::Jack},
          {C::Tally, kReel1Bottom, 8, Symbol::King},
          {C::Tally, kReel1Middle, 0, Symbol::King},
          {C::Offset, {1}, -1500}}},
        {"reel 1 stop 21: Mask, Scarab, Sphinx",
         {{1, 21}},
         {{C::AllTallies, kReel1Top, 8},
          {C::WildOnLine, kReel1Top, 8},
          {C::WildCell, {1}, 1},
          {C::Tally, kReel1Middle, 8, Symbol::Scarab},
          {C::Tally, kReel1Middle, 0, Symbol::Nine},
          {C::WildOnLine, kReel1Middle, 0},
          {C::ScatterCell, {1}, 3},
          {C::ScatterCount, {}, 1}}},
        {"reel 5 stop 7: Jack, Mask, Sphinx",
         {{5, 7}},
         {{C::WildCell, {5}, 14}, {C::ScatterCell, {5}, 15}, {C::ScatterCount, {}, 1}}},
        {"Mask on reels 2 and 5 of lines 1, 10, 11: the right-most weight",
         {{2, 1}, {5, 7}},
         {{C::WildOnLine, {1, 10, 11}, 20},
          {C::WildOnLine, {4, 5, 12, 13, 14, 16}, 7},
          {C::WildOnLine, {8, 9, 15, 17, 20}, 20},
          {C::AllTallies, {1, 10, 11}, 27}}},
        {"line 1: Nine, Nine, Nine, Mask, Jack",
         {{1, 3}, {2, 4}, {3, 18}, {4, 10}, {5, 14}},
         {{C::Tally, {1}, 31, Symbol::Nine},
          {C::Tally, {1}, 30, Symbol::Jack},
          {C::WildOnLine, {1}, 10},
          {C::Tally, {1}, 10, Symbol::King},
          {C::Tally, {1}, 10, Symbol::Queen},
          {C::Tally, {1}, 10, Symbol::Ankh},
          {C::Tally, {1}, 10, Symbol::Falcon},
          {C::Tally, {1}, 10, Symbol::Portrait},
          {C::Tally, {1}, 10, Symbol::Goddess},
          {C::Tally, {1}, 10, Symbol::Eye},
          {C::Tally, {1}, 10, Symbol::Scarab}}},
        {"five Sphinx",
         {{1, 1}, {2, 9}, {3, 1}, {4, 7}, {5, 9}},
         {{C::ScatterCount, {}, 5},
          {C::ScatterCell, {1}, 1},
          {C::ScatterCell, {2}, 6},
          {C::ScatterCell, {3}, 7},
          {C::ScatterCell, {4}, 12},
          {C::ScatterCell, {5}, 13}}},
        {"Mask on reels 1 and 2 of line 1",
         {{1, 20}, {2, 1}, {3, 3}, {4, 3}, {5, 3}},
         {{C::AllTalliesAtLeast, {1}, 15}}},
        {"Mask in every middle cell",
         {{1, 20}, {2, 1}, {3, 10}, {4, 10}, {5, 7}},
         {{C::AllTallies, {1}, 51}, {C::WildOnLine, {1}, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineState s;
        draw(s, c.draws);
        for (const auto& e : c.expects) {
            // Handled before the loop over where, which is empty for this check and would
            // otherwise skip it.
            if (e.what == C::ScatterCount) {
                EXPECT_EQ(s.scatterCount, e.value);
                continue;
            }
            for (int i : e.where) {
                switch (e.what) {
                case C::Tally: EXPECT_EQ(s.tally(e.symbol, i), e.value) << symbolName(e.symbol) << " line " << i; break;
                case C::AllTallies:
                case C::AllTalliesAtLeast:
                    for (Symbol sym : kTallyOrder) {
                        if (e.what == C::AllTallies)
                            EXPECT_EQ(s.tally(sym, i), e.value) << symbolName(sym) << " line " << i;
                        else
                            EXPECT_GE(s.tally(sym, i), e.value) << symbolName(sym) << " line " << i;
                    }
                    break;
                case C::WildOnLine: EXPECT_EQ(s.wildOnLine[i], e.value) << "line " << i; break;
                case C::WildCell: EXPECT_EQ(s.wildCell[i], e.value) << "reel " << i; break;
                case C::ScatterCell: EXPECT_EQ(s.scatterCell[i], e.value) << "reel " << i; break;
                case C::Offset: EXPECT_EQ(s.reelOffset[i], e.value) << "reel " << i; break;
                // Already handled above; listed so the switch names every Check.
                case C::ScatterCount: break;
                }
            }
        }
        // Whatever the case pins, the whole record agrees with the sheet.
        EXPECT_EQ(differences(s, evaluate(c.draws)), "");
    }
}

// A redraw starts from a cleared outcome: nothing of the thrown-away draw
// (wilds and scatters on every reel) survives into one that shows neither.
TEST(Outcome, RedrawKeepsNothingOfThePreviousDraw)
{
    // Per the comment above, loud shows Masks and Sphinx on every reel and quiet shows neither, so
    // any leftover cell is caught.
    const Draws loud = {{1, 21}, {2, 1}, {3, 10}, {4, 10}, {5, 7}};
    const Draws quiet = {{1, 3}, {2, 3}, {3, 3}, {4, 12}, {5, 10}};
    MachineState redrawn;
    draw(redrawn, loud);
    ASSERT_GT(redrawn.scatterCount, 0);
    draw(redrawn, quiet);
    EXPECT_EQ(differences(redrawn, evaluate(quiet)), "");
    for (int reel = 1; reel <= kReels; ++reel) {
        EXPECT_EQ(redrawn.wildCell[reel], 0);
        EXPECT_EQ(redrawn.scatterCell[reel], 0);
    }
}

// --- The draw of a stop from a uniform number ------------------------------

TEST(DrawStop, MapsTheUnitIntervalOntoStops)
{
    struct Case {
        double u;
        int stop;
    };
    // Stops are 1/22 wide starting at stop 1, so 0.5 = 11/22 is the start of stop 12 and the
    // largest double below 1 falls in stop 22.
    const Case cases[] = {
        {0.0, 1},
        {std::nextafter(1.0, 0.0), 22},
        {1.0 / 22 - 1e-12, 1},
        {1.0 / 22 + 1e-12, 2},
        {21.0 / 22 - 1e-12, 21},
        {21.0 / 22 + 1e-12, 22},
        {0.5, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stopOfDraw(c.u), c.stop) << c.u;
    // Each inner edge k/22 is probed from both sides at 1e-12: below it gives stop k, above it
    // stop k + 1.
    for (int k = 1; k < kStops; ++k) {
        EXPECT_EQ(stopOfDraw(k / 22.0 - 1e-12), k) << "below edge " << k;
        EXPECT_EQ(stopOfDraw(k / 22.0 + 1e-12), k + 1) << "above edge " << k;
    }
}

TEST(DrawStop, EveryStopEquallyLikely)
{
    constexpr int perStop = 1000;
    int hits[kStops + 1] = {};
    for (int i = 0; i < kStops * perStop; ++i) {
        // 22000 equal cells sampled at their midpoints, so equal stop widths give exactly 1000
        // hits each, with no random tolerance.
        const int stop = stopOfDraw((i + 0.5) / (kStops * perStop));
        ASSERT_GE(stop, 1);
        ASSERT_LE(stop, kStops);
        ++hits[stop];
    }
    for (int stop = 1; stop <= kStops; ++stop)
        EXPECT_EQ(hits[stop], perStop) << stop;
}

TEST(DrawStop, DrawReelRecordsTheDrawnStop)
{
    // The offset follows the stop: stop 22 gives -33000, stop 12 gives -18000.
    const std::pair<double, int> cases[] = {{0.0, 1}, {std::nextafter(1.0, 0.0), 22}, {0.5, 12}};
    for (auto [u, stop] : cases)
        for (int reel = 1; reel <= kReels; ++reel) {
            MachineState s;
            drawReel(s, reel, u);
            EXPECT_EQ(s.reelStop[reel], stop) << "reel " << reel << " u " << u;
            EXPECT_EQ(s.reelOffset[reel], -1500 * stop) << "reel " << reel << " u " << u;
        }
}
