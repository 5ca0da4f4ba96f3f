/*
 * Holds the fixed reel data and the lookups built on it: five strips, the extra cells seen only
 * while a strip picture moves, the numbering of the 15 window cells, twenty line patterns, the
 * reel weights and the decoding of tallies. Cells run down reel 1, up reel 2, down reel 3 and so
 * on, each reel owning three consecutive numbers, which reelOfCell relies on. The lines through
 * each cell are derived at compile time from kLinePatterns, so rowLines follows any change to it.
 * A tally sums the weights of the reels showing a symbol or a Mask on a line, and runOfTally reads
 * the run from reel 1 out of that sum.
 */
#include "machine/reels.h"

#include <cassert>

namespace {

using S = Symbol;

// Positions 1..24 of each strip (index 0 unused).
constexpr std::array<std::array<Symbol, kStripLength + 1>, kReels + 1> kStrips = {{
    {},
    {S::Nine, S::Sphinx, S::Jack, S::King, S::Nine, S::Ankh, S::Jack, S::Portrait, S::Nine,
     S::Queen, S::Falcon, S::Nine, S::Sphinx, S::Jack, S::Falcon, S::Queen, S::Eye, S::Nine,
     S::Goddess, S::King, S::Nine, S::Mask, S::Scarab, S::Sphinx, S::Nine},
    {S::Nine, S::Nine, S::Mask, S::King, S::Queen, S::Nine, S::Jack, S::Queen, S::Falcon,
     S::Sphinx, S::Portrait, S::Goddess, S::Queen, S::Jack, S::Eye, S::King, S::Nine, S::Ankh,
     S::Eye, S::Queen, S::Jack, S::Scarab, S::Falcon, S::Nine, S::Portrait},
    {S::Nine, S::Sphinx, S::Nine, S::Queen, S::Ankh, S::Goddess, S::Jack, S::Portrait, S::Ankh,
     S::Falcon, S::Goddess, S::Mask, S::Nine, S::Ankh, S::Jack, S::Queen, S::Portrait, S::Scarab,
     S::Eye, S::Nine, S::Portrait, S::Jack, S::King, S::Goddess, S::Nine},
    {S::Nine, S::Portrait, S::Goddess, S::Falcon, S::King, S::Nine, S::Falcon, S::Sphinx,
     S::Portrait, S::Goddess, S::Queen, S::Mask, S::Jack, S::Nine, S::King, S::Ankh, S::Nine,
     S::Jack, S::Scarab, S::Eye, S::Nine, S::Portrait, S::Queen, S::Ankh, S::Goddess},
    {S::Nine, S::Nine, S::Ankh, S::King, S::Queen, S::Goddess, S::Portrait, S::Jack, S::Mask,
     S::Sphinx, S::Portrait, S::Nine, S::Falcon, S::Queen, S::Goddess, S::Jack, S::Ankh,
     S::Portrait, S::Eye, S::Scarab, S::Falcon, S::King, S::Jack, S::Nine, S::Ankh},
}};

// Cells 0 and 25..28 of the strip pictures, seen only while a strip moves.
constexpr std::array<Symbol, kReels + 1> kPictureCell0 = {S::Nine, S::Nine, S::King, S::Ankh,
                                                          S::Sphinx, S::King};
// Indexed by cell - 25, so cells 25..28 take elements 0..3.
constexpr std::array<std::array<Symbol, 4>, kReels + 1> kPictureTail = {{
    {},
    {S::Portrait, S::Sphinx, S::Nine, S::Sphinx},
    {S::Mask, S::King, S::Queen, S::Jack},
    {S::Portrait, S::Queen, S::Ankh, S::King},
    {S::Mask, S::King, S::Portrait, S::Jack},
    {S::Queen, S::Scarab, S::Portrait, S::Queen},
}};

// Cell numbers by reel and row (top, middle, bottom).
constexpr std::array<std::array<int, 3>, kReels + 1> kCellNumbers = {{
    {}, {1, 2, 3}, {6, 5, 4}, {7, 8, 9}, {12, 11, 10}, {13, 14, 15},
}};

constexpr Row T = Row::Top, M = Row::Middle, B = Row::Bottom;
// Each pattern has an element 0 that no reel reads; Row casts to 0, 1, 2 for top, middle and
// bottom.
constexpr std::array<std::array<Row, kReels + 1>, kLines + 1> kLinePatterns = {{
    {},
    {M, M, M, M, M, M}, {M, T, T, T, T, T}, {M, B, B, B, B, B}, {M, T, M, B, M, T},
    {M, B, M, T, M, B}, {M, T, T, M, T, T}, {M, B, B, M, B, B}, {M, M, T, T, T, M},
    {M, M, B, B, B, M}, {M, M, M, T, M, M}, {M, M, M, B, M, M}, {M, T, M, M, M, T},
    {M, B, M, M, M, B}, {M, T, M, T, M, T}, {M, M, T, M, T, M}, {M, B, M, B, M, B},
    {M, M, B, M, B, M}, {M, T, B, T, B, T}, {M, B, T, B, T, B}, {M, M, T, B, T, M},
}};

// Weights 8, 7, 6, 10 and 20 make each set of reels that runOfTally decodes give a sum no other
// set of reels gives.
constexpr std::array<std::int16_t, kReels + 1> kWeights = {0, 8, 7, 6, 10, 20};

// Lines through each cell, derived once from the line table.
struct RowLineTable {
    std::array<std::array<std::array<std::int16_t, kLines>, 3>, kReels + 1> lines{};
    std::array<std::array<int, 3>, kReels + 1> count{};
    constexpr RowLineTable()
    {
        for (int reel = 1; reel <= kReels; ++reel)
            for (int line = 1; line <= kLines; ++line) {
                const int r = static_cast<int>(kLinePatterns[line][reel]);
                // count[reel][r] both fills the next free slot and ends as the number of lines
                // through that cell.
                lines[reel][r][count[reel][r]++] = static_cast<std::int16_t>(line);
            }
    }
};
constexpr RowLineTable kRowLines{};

} // namespace

const char* symbolName(Symbol s)
{
    static constexpr const char* names[kSymbolCount] = {
        "Nine", "Jack", "Queen", "King", "Ankh", "Falcon",
        "Portrait", "Goddess", "Eye", "Scarab", "Mask", "Sphinx"};
    // Indexed by the enum value, so the names must stay in enum order.
    return names[static_cast<int>(s)];
}

Symbol reelStrip(int reel, int position)
{
    assert(reel >= 1 && reel <= kReels && position >= 1 && position <= kStripLength);
    return kStrips[reel][position];
}

Symbol stripPictureCell(int reel, int cell)
{
    assert(cell >= 0 && cell < kStripPictureCells);
    if (cell == 0)
        return kPictureCell0[reel];
    if (cell <= kStripLength)
        return kStrips[reel][cell];
    return kPictureTail[reel][cell - kStripLength - 1];
}

Symbol visibleSymbol(int reel, int stop, Row row)
{
    // A stop shows strip positions stop, stop + 1 and stop + 2; stop 22 shows 22..24, which is why
    // there are 22 stops for 24 positions.
    return reelStrip(reel, stop + static_cast<int>(row));
}

int cellNumber(int reel, Row row) { return kCellNumbers[reel][static_cast<int>(row)]; }

// Cell 7 gives (7 - 1) / 3 + 1 = 3.
int reelOfCell(int cell) { return (cell - 1) / 3 + 1; }

Row rowOfCell(int cell)
{
    const int reel = reelOfCell(cell);
    // On a reel numbered upward the row is found by search: cell 6 on reel 2 is Top.
    for (int r = 0; r < 3; ++r)
        if (kCellNumbers[reel][r] == cell)
            return static_cast<Row>(r);
    // Only a cell outside every reel's numbers gets here.
    return Row::Top;
}

Row linePattern(int line, int reel) { return kLinePatterns[line][reel]; }

int lineCell(int line, int reel) { return cellNumber(reel, linePattern(line, reel)); }

std::span<const std::int16_t> rowLines(int reel, Row row)
{
    const int r = static_cast<int>(row);
    // The span covers only the filled part of the fixed array of 20.
    return {kRowLines.lines[reel][r].data(), static_cast<size_t>(kRowLines.count[reel][r])};
}

std::int16_t reelWeight(int reel) { return kWeights[reel]; }

int runOfTally(int tally)
{
    switch (tally) {
    // 15 is reels 1 and 2; 25 adds reel 4 and 35 adds reel 5, so a gap after reel 2 still leaves a
    // run of 2. For example 8 + 7 + 10 = 25 gives 2.
    case 15: case 25: case 35: case 45: return 2;
    case 21: case 41: return 3;
    case 31: return 4;
    case 51: return 5;
    // A sum without reels 1 and 2, e.g. 18 for reels 1 and 4, pays no run.
    default: return 0;
    }
}

int tallyIndex(Symbol paying)
{
    // Built at compile time from kTallyOrder; a symbol not in it maps to -1, so callers must pass
    // a paying symbol before indexing lineTally with the result.
    static constexpr auto table = [] {
        std::array<int, kSymbolCount> t{};
        t.fill(-1);
        for (int i = 0; i < kPayingSymbols; ++i)
            t[static_cast<size_t>(kTallyOrder[static_cast<size_t>(i)])] = i;
        return t;
    }();
    return table[static_cast<size_t>(paying)];
}
