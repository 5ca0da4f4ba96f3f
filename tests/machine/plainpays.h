#pragma once
// A deliberately plain second evaluator of a spin's pays, for checking the
// weight-sum settlement: it reads each line's five cells off the strips and
// counts runs symbol by symbol. It has its own copy of the pay schedule, so a
// slip in either table shows up as a disagreement.
#include <array>
#include <cstdint>
#include <vector>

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
        result.lineWon[line] = static_cast<std::int16_t>(line);
        result.winLength[line] = static_cast<std::int16_t>(lp.winLength);
    }
    return result;
}

// Visits every one of the 22^5 stop combinations: visit(pays, sphinx) gets
// each line's pay per coin (pays[1..20]) and the number of Sphinx shown.
template <class Visit>
void forEachOutcome(Visit&& visit)
{
    // A line's pay depends only on its five symbols: evaluate each symbol
    // combination once (a code in base 12), then look it up per outcome.
    constexpr int kCodes = kSymbolCount * kSymbolCount * kSymbolCount * kSymbolCount * kSymbolCount;
    std::vector<std::int32_t> payOfCode(kCodes);
    for (int code = 0; code < kCodes; ++code) {
        LineCells cells{};
        int rest = code;
        for (auto& cell : cells) {
            cell = static_cast<Symbol>(rest % kSymbolCount);
            rest /= kSymbolCount;
        }
        payOfCode[static_cast<size_t>(code)] = linePay(cells).pay;
    }

    // part[reel][stop][line]: the line's symbol on that reel times the reel's
    // place value in the code.
    std::array<std::array<std::array<std::int32_t, kLines + 1>, kStops + 1>, kReels + 1> part{};
    std::array<std::array<int, kStops + 1>, kReels + 1> sphinxes{};
    int place = 1;
    for (int reel = 1; reel <= kReels; ++reel, place *= kSymbolCount)
        for (int stop = 1; stop <= kStops; ++stop) {
            Stops stops{};
            stops.fill(1);
            stops[reel] = stop;
            for (int line = 1; line <= kLines; ++line)
                part[reel][stop][line] = place * static_cast<int>(cellsOfLine(stops, line)[reel - 1]);
            for (int row = 0; row < 3; ++row)
                sphinxes[reel][stop] += reelStrip(reel, stop + row) == Symbol::Sphinx;
        }

    std::array<std::int32_t, kLines + 1> c1{}, c2{}, c3{}, c4{}, pays{};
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
                            pays[l] = payOfCode[static_cast<size_t>(c4[l] + part[5][s5][l])];
                        visit(pays, sphinx4 + sphinxes[5][s5]);
                    }
                }
            }
        }
    }
}

} // namespace plain
