#pragma once
#include <array>
#include <cstdint>
#include <span>

// The fixed tables of the machine: symbols, strips, cells, lines and reel
// weights. Arrays indexed by reel, line or cell keep element 0 unused.

enum class Symbol : std::uint8_t {
    Nine, Jack, Queen, King, Ankh, Falcon, Portrait, Goddess, Eye, Scarab, Mask, Sphinx
};
constexpr int kSymbolCount = 12;
constexpr int kPayingSymbols = 10;

enum class Row : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

constexpr int kReels = 5;
constexpr int kLines = 20;
constexpr int kCells = 15;
constexpr int kStripLength = 24;
constexpr int kStops = 22;
constexpr int kStripPictureCells = 29;  // cells 0..28 of a strip picture
constexpr int kCellTwips = 1500;
// On the screen a line is traced in one segment per margin and gap.
constexpr int kLineSegments = 6;

const char* symbolName(Symbol s);
constexpr bool isPaying(Symbol s) { return s < Symbol::Mask; }

// reelStrip(reel 1..5, position 1..24)
Symbol reelStrip(int reel, int position);
// The symbol in cell k (0..28) of the strip picture of a reel.
Symbol stripPictureCell(int reel, int cell);
// The symbol shown at (reel, stop 1..22, row).
Symbol visibleSymbol(int reel, int stop, Row row);

// Serpentine cell numbers 1..15.
int cellNumber(int reel, Row row);
int reelOfCell(int cell);
Row rowOfCell(int cell);

// linePattern(line 1..20, reel 1..5) and the cells a line crosses.
Row linePattern(int line, int reel);
int lineCell(int line, int reel);

// Lines through one cell, ascending.
std::span<const std::int16_t> rowLines(int reel, Row row);

// 8, 7, 6, 10, 20 for reels 1..5.
std::int16_t reelWeight(int reel);

// Run from reel 1 named by a tally (sum of reel weights): 2..5, or 0 when the
// sum is not a run of two or more.
int runOfTally(int tally);

// Rest Top of a strip picture for a stop, in twips.
constexpr std::int32_t restTop(int stop) { return -kCellTwips * stop; }

// The ten paying symbols in the order of the per-line tallies.
inline constexpr std::array<Symbol, kPayingSymbols> kTallyOrder = {
    Symbol::Jack, Symbol::King, Symbol::Nine, Symbol::Goddess, Symbol::Portrait,
    Symbol::Queen, Symbol::Ankh, Symbol::Scarab, Symbol::Falcon, Symbol::Eye};
int tallyIndex(Symbol paying);
