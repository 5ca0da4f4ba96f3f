#pragma once
// A deliberately plain second evaluator of a spin's pays, for checking the
// weight-sum settlement: it reads each line's five cells off the strips and
// counts runs symbol by symbol. It has its own copy of the pay schedule, so a
// slip in either table shows up as a disagreement.
#include <array>
#include <cstdint>

#include "machine/reels.h"

namespace plain {

struct PayRow {
    Symbol symbol;
    std::array<int, 4> pays;  // runs of 2, 3, 4, 5
};

// In the order a line is evaluated.
inline constexpr std::array<PayRow, kPayingSymbols> kSchedule = {{
    {Symbol::Portrait, {0, 5, 30, 150}},
    {Symbol::Scarab, {5, 50, 250, 1000}},
    {Symbol::Eye, {0, 25, 125, 500}},
    {Symbol::Falcon, {0, 5, 25, 100}},
    {Symbol::Goddess, {0, 15, 75, 300}},
    {Symbol::Nine, {0, 5, 10, 30}},
    {Symbol::King, {0, 5, 25, 125}},
    {Symbol::Queen, {0, 5, 30, 100}},
    {Symbol::Ankh, {0, 10, 40, 200}},
    {Symbol::Jack, {0, 5, 15, 75}},
}};

// Times the total bet, by the number of Sphinx in the window.
inline constexpr std::array<int, 6> kScatterPays = {0, 0, 1, 5, 10, 20};

using Stops = std::array<int, kReels + 1>;  // element 0 unused
using LineCells = std::array<Symbol, kReels>;

struct LinePay {
    int pay = 0;        // per coin of bet per line
    int winLength = 0;  // longest run paid, 0 when nothing paid
};

// A run is paid when it is at least as long as the run already paid on the
// line; a run of five is always paid.
inline LinePay linePay(const LineCells& cells)
{
    LinePay result;
    for (const PayRow& row : kSchedule) {
        int run = 0;
        while (run < kReels && (cells[run] == row.symbol || cells[run] == Symbol::Mask))
            ++run;
        if (run < 2 || row.pays[run - 2] == 0)
            continue;
        if (run < kReels && result.winLength > run)
            continue;
        result.pay += row.pays[run - 2];
        result.winLength = run;
    }
    return result;
}

inline LineCells cellsOfLine(const Stops& stops, int line)
{
    LineCells cells{};
    for (int reel = 1; reel <= kReels; ++reel)
        cells[reel - 1] = reelStrip(reel, stops[reel] + static_cast<int>(linePattern(line, reel)));
    return cells;
}

inline int sphinxCount(const Stops& stops)
{
    int count = 0;
    for (int reel = 1; reel <= kReels; ++reel)
        for (int row = 0; row < 3; ++row)
            count += reelStrip(reel, stops[reel] + row) == Symbol::Sphinx;
    return count;
}

struct SpinPay {
    std::int32_t lastWin = 0;
    std::array<std::int16_t, kLines + 1> lineWon{};
    std::array<std::int16_t, kLines + 1> winLength{};
};

inline SpinPay spinPay(const Stops& stops, int betPerLine, int linesPlayed)
{
    SpinPay result;
    result.lastWin = betPerLine * kScatterPays[static_cast<size_t>(sphinxCount(stops))] * linesPlayed;
    for (int line = 1; line <= linesPlayed; ++line) {
        const LinePay lp = linePay(cellsOfLine(stops, line));
        if (lp.winLength == 0)
            continue;
        result.lastWin += betPerLine * lp.pay;
        result.lineWon[static_cast<size_t>(line)] = static_cast<std::int16_t>(line);
        result.winLength[static_cast<size_t>(line)] = static_cast<std::int16_t>(lp.winLength);
    }
    return result;
}

} // namespace plain
