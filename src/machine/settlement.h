#pragma once
#include <cstdint>

#include "machine/machinestate.h"
#include "machine/playerrecord.h"

class RandomSource;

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

// Which totals a booking changed: one that would overflow is left alone.
struct Booking {
    bool won = false, wagered = false, game = false, credit = false;
};
// Books the win, the bet and the game and takes the bet from the credit.
Booking bookSpin(const MachineState& s, PlayerRecord& p);
// Undoes what bookSpin booked, for a spin that the payout rule throws away;
// a total the booking left alone stays as it is.
void unbookSpin(const MachineState& s, PlayerRecord& p, const Booking& booked);
// Gives back the bet and the game of a free spin; the win stays booked.
void refundFreeSpin(const MachineState& s, PlayerRecord& p);

// The most one press of a bet could win: every played line and the sphinxes
// at their best, on every spin of the free-spin feature it could start.
std::int64_t largestWinOfPress(const MachineState& s);

// Whether the record can take all that a press of the bet could book: the
// bet off the credit and into the total wagered, one more game, and the
// largest win into the credit and the total won. A press that could not be
// booked whole is refused before the spin.
bool roomForPress(const MachineState& s, const PlayerRecord& p);

// A win the credit (with the free-spin total still to come into it) or the
// total won could not hold is neither paid nor counted: it goes to unpaidWin
// and the spin settles as one that won nothing. True when it was withheld.
bool withholdUnpayableWin(MachineState& s, const PlayerRecord& p);

// The payout rule: whether a settled spin stands. Both statistics non-zero
// and a draw r = Int(machinePay * u) + 1 other than 1 let a win above 1.9
// times the total bet be thrown away.
bool payoutRuleApplies(const PlayerRecord& p);
int payoutDraw(std::int16_t machinePay, double u);
bool winAboveThreshold(const MachineState& s);

// The settlement's arithmetic up to the reel animation: pays the outcome
// (withholding a win that could not be paid), books it and applies the
// payout rule. False when the rule threw the spin
// away: its booking is undone and a new spin must be drawn from the start.
bool settleOutcome(MachineState& s, PlayerRecord& p, RandomSource& random);

// Three or more Sphinx award 16 free spins, also during the feature.
bool awardFreeSpins(MachineState& s);

enum class SpinEnd { Normal, FreeSpinMore, FreeSpinLast };
// The end of a settlement: a normal spin's win goes into the credit; a spin
// of the feature puts its win aside and, but for the last, gets its bet back.
SpinEnd bookSpinEnd(MachineState& s, PlayerRecord& p);

// The free-spin take-win: the feature's total into the credit, offered to the
// next gamble; the feature ends.
void collectFreeSpins(MachineState& s, PlayerRecord& p);

// A feature ended before its last spin (the game closed under it): its one
// bet and one game are booked as that last spin would have booked them, so
// the round counts as a finished one. Nothing once the last spin has played.
void bookUnfinishedFeature(const MachineState& s, PlayerRecord& p);

// Coins put in with a credit button: into the credit and the money invested
// together, or, when either could not hold them, into neither. False then.
bool putCoinsIn(PlayerRecord& p, std::int32_t coins);

// The win sound for a normal spin's win; 0 for none.
int winSoundClip(std::int32_t lastWin);
