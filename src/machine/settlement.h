#pragma once
#include <cstdint>

#include "machine/machinestate.h"
#include "machine/playerrecord.h"

// The arithmetic of a settlement, free of any window. The main window's
// SettleSpin runs these in its order and does the showing.

// Bet per line times lines played (at most 400).
std::int16_t totalBet(const MachineState& s);

// Clears lastWin, atRisk and lineWon (and the free-spin total outside the
// feature); winLength is the caller's to clear before the draw.
void clearSpinResult(MachineState& s);

// Adds the scatter pay and the pays of lines 1..linesPlayed to lastWin and
// records lineWon and winLength. A line pays each symbol whose run is at least
// as long as the run already paid on it.
void payOutcome(MachineState& s);

// Books the win, the bet and the game and takes the bet from the credit.
void bookSpin(const MachineState& s, PlayerRecord& p);
// Undoes bookSpin for a spin that the payout rule throws away.
void unbookSpin(const MachineState& s, PlayerRecord& p);
// Gives back the bet and the game of a free spin; the win stays booked.
void refundFreeSpin(const MachineState& s, PlayerRecord& p);

// The payout rule: whether a settled spin stands. Both statistics non-zero
// and a draw r = Int(machinePay * u) + 1 other than 1 let a win above 1.9
// times the total bet be thrown away.
bool payoutRuleApplies(const PlayerRecord& p);
int payoutDraw(std::int16_t machinePay, double u);
bool winAboveThreshold(const MachineState& s);

// The win sound for a normal spin's win; 0 for none.
int winSoundClip(std::int32_t lastWin);
