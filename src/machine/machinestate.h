#pragma once
#include <array>
#include <cstdint>

#include "machine/onebased.h"
#include "machine/reels.h"

// The main window's record of the machine: play state, the outcome of the
// last draw, the line results and the presentation counters. All zero at
// creation; nothing resets it as a whole.
struct MachineState {
    // Play state.
    std::int16_t linesPlayed = 0;      // 1, 5, 10, 15, 20 (20 once the window loads)
    std::int16_t betPerLine = 0;       // 0 until a bet button is pressed
    std::int32_t lastWin = 0;
    std::int32_t freeSpinTotal = 0;
    std::int16_t freeSpinsAwarded = 0;
    std::int16_t freeSpinsPlayed = 0;
    std::int16_t winCounterStep = 0;
    std::int32_t winCounterValue = 0;
    std::int32_t atRisk = 0;
    std::int32_t pendingGambleWin = 0;
    std::int16_t keyLock = 0;
    std::int16_t historyCount = 0;
    // Won but neither paid nor counted, because the credit or the total won
    // could not hold it; kept until the player has been told.
    std::int64_t unpaidWin = 0;

    // Spin outcome.
    OneBased<std::int16_t, kReels> reelStop{};
    OneBased<std::int32_t, kReels> reelOffset{};
    // lineTally[tallyIndex(symbol)][line]
    std::array<OneBased<std::int16_t, kLines>, kPayingSymbols> lineTally{};
    OneBased<std::int16_t, kLines> wildOnLine{};
    OneBased<std::int16_t, kReels> wildCell{};
    OneBased<std::int16_t, kReels> scatterCell{};
    std::int16_t scatterCount = 0;

    // Line results of the last settlement.
    OneBased<std::int16_t, kLines> lineWon{};
    OneBased<std::int16_t, kLines> winLength{};

    // Presentation counters.
    int scatterFrame = 0;
    std::int16_t lineTicks = 0;
    std::int16_t flashPhase = 0;

    bool freeSpinMode() const { return freeSpinsAwarded >= 1; }
    std::int16_t tally(Symbol paying, int line) const
    {
        return lineTally[static_cast<size_t>(tallyIndex(paying))][line];
    }
};

// The bet buttons play(1..6) and the line buttons payline(1..5).
inline constexpr int kBetButtons = 6;
inline constexpr int kLineButtons = 5;
// The bet-button table: bet per line of play(1..6), and back.
inline constexpr OneBased<std::int16_t, kBetButtons> kBetOfButton = {0, 1, 2, 3, 5, 10, 20};
// The line-button table: lines played of payline(1..5).
inline constexpr OneBased<std::int16_t, kLineButtons> kLinesOfButton = {0, 1, 5, 10, 15, 20};
// The bet button of a bet per line, or 0 when no button carries it.
int betButtonOf(int betPerLine);
