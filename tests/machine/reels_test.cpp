/*
 * Checks the reel tables and reel weights against the reel sheet's parallel tables and against
 * values listed by hand in each test. Strips, symbol kinds, cell numbers, line cells and row lines
 * are compared entry by entry, and each lookup is checked against its inverse. The window a reel
 * shows at a stop is checked three ways: from the strip, from the picture cells its rest offset
 * uncovers, and from listed Sphinx and Mask sightings. The weight tests check that every set of
 * reels has its own sum, which runOfTally reads back as a run of leading reels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "machine/reels.h"
#include "reel_sheet.h"

namespace {

// Index r maps 0, 1, 2 to top, middle, bottom, which is how the sheet's cell table and the "shown"
// strings are indexed.
constexpr Row kRows[] = {Row::Top, Row::Middle, Row::Bottom};

// Counts how many strip positions on a reel hold the symbol; positions run from 1 to kStripLength.
int count(int reel, Symbol sym)
{
    int n = 0;
    for (int p = 1; p <= kStripLength; ++p)
        n += reelStrip(reel, p) == sym;
    return n;
}

} // namespace

// --- The tables themselves -------------------------------------------------

TEST(ReelTables, StripsMatchTheReelSheet)
{
    for (int reel = 1; reel <= kReels; ++reel)
        for (int p = 1; p <= kStripLength; ++p)
            EXPECT_EQ(reelStrip(reel, p), sheet::strip(reel, p)) << "reel " << reel << " position " << p;
}

// Reel 1 carries three Sphinxes, at positions 1, 12 and 23, and every other reel carries one.
TEST(ReelTables, EveryStripHasOneMaskOneScarabAndItsSphinxes)
{
    for (int reel = 1; reel <= kReels; ++reel) {
        EXPECT_EQ(count(reel, Symbol::Mask), 1) << "reel " << reel;
        EXPECT_EQ(count(reel, Symbol::Scarab), 1) << "reel " << reel;
        EXPECT_EQ(count(reel, Symbol::Sphinx), reel == 1 ? 3 : 1) << "reel " << reel;
    }
    for (int p : {1, 12, 23})
        EXPECT_EQ(reelStrip(1, p), Symbol::Sphinx) << p;
}

TEST(ReelTables, SymbolKinds)
{
    // Walks every symbol by its enum value, so it relies on values 0 to kSymbolCount - 1 all being
    // symbols.
    for (int i = 0; i < kSymbolCount; ++i) {
        const auto s = static_cast<Symbol>(i);
        // The Mask and the Sphinx are the only symbols that pay nothing themselves.
        EXPECT_EQ(isPaying(s), s != Symbol::Mask && s != Symbol::Sphinx) << symbolName(s);
        EXPECT_EQ(sheet::symbolNamed(symbolName(s)), s);
    }
    const auto order = sheet::tallyOrder();
    ASSERT_EQ(order.size(), kTallyOrder.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(kTallyOrder[i], order[i]) << i;
        // tallyIndex must invert the tally order, so position i maps back to i.
        EXPECT_EQ(tallyIndex(order[i]), static_cast<int>(i));
    }
}

TEST(ReelTables, SerpentineCellNumbers)
{
    std::set<int> seen;
    for (int reel = 1; reel <= kReels; ++reel)
        for (int r = 0; r < 3; ++r) {
            const int cell = cellNumber(reel, kRows[r]);
            EXPECT_EQ(cell, sheet::kCell[reel][r]) << "reel " << reel << " row " << r;
            EXPECT_EQ(reelOfCell(cell), reel) << cell;
            EXPECT_EQ(rowOfCell(cell), kRows[r]) << cell;
            seen.insert(cell);
        }
    // Fifteen distinct cells over five reels of three rows, each mapped back by reelOfCell and
    // rowOfCell, means the numbering is one to one.
    EXPECT_EQ(seen.size(), 15u);
    // Reels 2 and 4 count upwards.
    EXPECT_EQ(cellNumber(2, Row::Top), 6);
    // From the sightings below, reel 1 runs 1, 2, 3 downwards, reel 2 runs 4, 5, 6 upwards, and
    // reel 3 starts again at 7 on top.
    EXPECT_EQ(cellNumber(2, Row::Bottom), 4);
}

TEST(ReelTables, LineCells)
{
    for (int line = 1; line <= kLines; ++line)
        for (int reel = 1; reel <= kReels; ++reel)
            EXPECT_EQ(lineCell(line, reel), sheet::kLineCells[line][reel]) << "line " << line << " reel " << reel;
}

TEST(ReelTables, RowLinesAsListed)
{
    struct Entry {
        int reel;
        Row row;
        std::vector<int> lines;
    };
    const Entry listed[] = {
        {1, Row::Top, {2, 4, 6, 12, 14, 18}},
        {1, Row::Middle, {1, 8, 9, 10, 11, 15, 17, 20}},
        {1, Row::Bottom, {3, 5, 7, 13, 16, 19}},
        {2, Row::Top, {2, 6, 8, 15, 19, 20}},
        {2, Row::Middle, {1, 4, 5, 10, 11, 12, 13, 14, 16}},
        {2, Row::Bottom, {3, 7, 9, 17, 18}},
        {3, Row::Top, {2, 5, 8, 10, 14, 18}},
        {3, Row::Middle, {1, 6, 7, 12, 13, 15, 17}},
        {3, Row::Bottom, {3, 4, 9, 11, 16, 19, 20}},
        {4, Row::Top, {2, 6, 8, 15, 19, 20}},
        {4, Row::Middle, {1, 4, 5, 10, 11, 12, 13, 14, 16}},
        {4, Row::Bottom, {3, 7, 9, 17, 18}},
        {5, Row::Top, {2, 4, 6, 12, 14, 18}},
        {5, Row::Middle, {1, 8, 9, 10, 11, 15, 17, 20}},
        {5, Row::Bottom, {3, 5, 7, 13, 16, 19}},
    };
    for (const auto& e : listed) {
        const auto got = rowLines(e.reel, e.row);
        // The lists are compared in order, so rowLines must return its lines in ascending order.
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), e.lines)
            << "reel " << e.reel << " row " << static_cast<int>(e.row);
        // The converse check: every listed line must pass through that row on that reel.
        for (int line : e.lines)
            EXPECT_EQ(linePattern(line, e.reel), e.row) << "line " << line << " reel " << e.reel;
    }
}

// Where the Sphinx and the Mask can show: (stop, row, cell) per reel.
TEST(ReelTables, WhereScatterAndWildShow)
{
    using Seen = std::vector<std::tuple<int, Row, int>>;
    constexpr Row T = Row::Top, M = Row::Middle, B = Row::Bottom;
    // Per reel, the Sphinx sightings and then the Mask sightings, in stop order and, within a
    // stop, top to bottom.
    const std::map<int, std::pair<Seen, Seen>> listed = {
        {1, {{{1, T, 1}, {10, B, 3}, {11, M, 2}, {12, T, 1}, {21, B, 3}, {22, M, 2}},
             {{19, B, 3}, {20, M, 2}, {21, T, 1}}}},
        {2, {{{7, B, 4}, {8, M, 5}, {9, T, 6}}, {{1, M, 5}, {2, T, 6}}}},
        {3, {{{1, T, 7}}, {{9, B, 9}, {10, M, 8}, {11, T, 7}}}},
        {4, {{{5, B, 10}, {6, M, 11}, {7, T, 12}}, {{9, B, 10}, {10, M, 11}, {11, T, 12}}}},
        {5, {{{7, B, 15}, {8, M, 14}, {9, T, 13}}, {{6, B, 15}, {7, M, 14}, {8, T, 13}}}},
    };
    std::vector<std::pair<int, int>> both;
    for (int reel = 1; reel <= kReels; ++reel) {
        Seen sphinx, mask;
        for (int stop = 1; stop <= kStops; ++stop) {
            int sphinxes = 0, masks = 0;
            for (Row row : kRows) {
                const Symbol s = visibleSymbol(reel, stop, row);
                if (s == Symbol::Sphinx)
                    ++sphinxes, sphinx.emplace_back(stop, row, cellNumber(reel, row));
                if (s == Symbol::Mask)
                    ++masks, mask.emplace_back(stop, row, cellNumber(reel, row));
            }
            EXPECT_LE(sphinxes, 1);
            EXPECT_LE(masks, 1);
            // Records the stops whose window holds both a Sphinx and a Mask.
            if (sphinxes && masks)
                both.emplace_back(reel, stop);
        }
        EXPECT_EQ(sphinx, listed.at(reel).first) << "Sphinx on reel " << reel;
        EXPECT_EQ(mask, listed.at(reel).second) << "Mask on reel " << reel;
    }
    // Reel 1 stop 21 has the Mask on top and the Sphinx at the bottom; reel 5 shows both at stops
    // 7 and 8.
    EXPECT_EQ(both, (std::vector<std::pair<int, int>>{{1, 21}, {5, 7}, {5, 8}}));
}

TEST(ReelTables, StripPictureCells)
{
    // Reels are numbered from 1, so slot 0 is unused; each string gives picture cell 0 and then
    // cells 25 to 28.
    const char* extra[kReels + 1] = {
        nullptr,
        "Nine Portrait Sphinx Nine Sphinx",
        "King Mask King Queen Jack",
        "Ankh Portrait Queen Ankh King",
        "Sphinx Mask King Portrait Jack",
        "King Queen Scarab Portrait Queen",
    };
    for (int reel = 1; reel <= kReels; ++reel) {
        const auto e = sheet::symbolsIn(extra[reel]);
        EXPECT_EQ(stripPictureCell(reel, 0), e[0]) << reel;
        for (int k = 1; k <= kStripLength; ++k)
            EXPECT_EQ(stripPictureCell(reel, k), reelStrip(reel, k)) << reel << " cell " << k;
        for (int k = 25; k <= 28; ++k)
            EXPECT_EQ(stripPictureCell(reel, k), e[static_cast<size_t>(k - 24)]) << reel << " cell " << k;
    }
}

// A reel at rest at stop s shows picture cells s, s + 1, s + 2.
TEST(ReelTables, RestTopShowsTheStopsCells)
{
    EXPECT_EQ(restTop(1), -1500);
    EXPECT_EQ(restTop(22), -33000);
    for (int reel = 1; reel <= kReels; ++reel)
        for (int stop = 1; stop <= kStops; ++stop) {
            // The negated rest offset divided by the cell height gives the picture cell in the top
            // row.
            const int firstCell = -restTop(stop) / kCellTwips;
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(stripPictureCell(reel, firstCell + r), visibleSymbol(reel, stop, kRows[r]))
                    << "reel " << reel << " stop " << stop;
        }
}

TEST(ReelTables, VisibleSymbols)
{
    struct Case {
        int reel, stop;
        const char* shown;  // top, middle, bottom
    };
    const Case cases[] = {
        {1, 1, "Sphinx Jack King"},
        {1, 22, "Scarab Sphinx Nine"},
        {1, 21, "Mask Scarab Sphinx"},
        {2, 1, "Nine Mask King"},
        {5, 7, "Jack Mask Sphinx"},
    };
    for (const auto& c : cases) {
        const auto want = sheet::symbolsIn(c.shown);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(visibleSymbol(c.reel, c.stop, kRows[r]), want[static_cast<size_t>(r)])
                << "reel " << c.reel << " stop " << c.stop << " row " << r;
    }
}

// --- Weights and runs -------------------------------------------------------

TEST(ReelWeights, EverySetOfReelsHasItsOwnSum)
{
    for (int reel = 1; reel <= kReels; ++reel)
        EXPECT_EQ(reelWeight(reel), sheet::kWeight[reel]);
    std::map<int, int> setOfSum;  // sum -> bit set of reels
    // Each bit set from 1 to 31 picks a nonempty set of the five reels, with reel n as bit n - 1.
    for (int set = 1; set < (1 << kReels); ++set) {
        int sum = 0;
        for (int reel = 1; reel <= kReels; ++reel)
            if (set & (1 << (reel - 1)))
                sum += reelWeight(reel);
        // emplace fails when the sum is already there, so two sets sharing a sum fail here.
        EXPECT_TRUE(setOfSum.emplace(sum, set).second) << "sum " << sum << " names two sets";
    }
    EXPECT_EQ(setOfSum.size(), 31u);
    EXPECT_EQ(setOfSum.begin()->first, 6);
    // The sums span 6 to 51.
    EXPECT_EQ(setOfSum.rbegin()->first, 51);

    // The sums that are runs of two or more, with the reels they name.
    struct Run {
        int tally;
        std::vector<int> reels;
        int run;
    };
    // Reels 1 and 2 sum to 15, so from these rows reel 3 weighs 6, reel 4 weighs 10 and reel 5
    // weighs 20.
    const Run runs[] = {
        {15, {1, 2}, 2}, {25, {1, 2, 4}, 2}, {35, {1, 2, 5}, 2}, {45, {1, 2, 4, 5}, 2},
        {21, {1, 2, 3}, 3}, {41, {1, 2, 3, 5}, 3}, {31, {1, 2, 3, 4}, 4}, {51, {1, 2, 3, 4, 5}, 5},
    };
    for (const auto& r : runs) {
        int set = 0;
        for (int reel : r.reels)
            set |= 1 << (reel - 1);
        EXPECT_EQ(setOfSum.at(r.tally), set) << r.tally;
    }
    // Every value a tally can take reads as the run of leading reels in its set.
    for (int tally = 0; tally <= 60; ++tally) {
        int run = 0;
        // A value that is no set's sum reads as run 0; otherwise the run counts reels from reel 1
        // up to the first reel missing from the set.
        if (auto it = setOfSum.find(tally); it != setOfSum.end())
            while (run < kReels && (it->second & (1 << run)))
                ++run;
        // A single leading reel is no run, so runs shorter than 2 read as 0.
        EXPECT_EQ(runOfTally(tally), run >= 2 ? run : 0) << "tally " << tally;
    }
}

TEST(ReelWeights, RunReadings)
{
    // 25 is reels 1, 2 and 4, so the run stops at reel 3 and reads 2; 30 is reels 4 and 5, which
    // lack reel 1, so it reads 0.
    const std::pair<int, int> cases[] = {{25, 2}, {38, 0}, {30, 0}, {0, 0}, {8, 0},
                                         {15, 2}, {21, 3}, {31, 4}, {51, 5}, {41, 3}};
    for (auto [tally, run] : cases)
        EXPECT_EQ(runOfTally(tally), run) << tally;
}
