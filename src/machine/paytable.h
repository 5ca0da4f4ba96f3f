#pragma once
#include <array>
#include <cstdint>

#include "machine/reels.h"

// Pay per coin of bet per line for a run of n (2..5) from reel 1; 0 when the
// run does not pay.
int payMultiplier(Symbol paying, int run);

// The paying symbols in the order in which a line is evaluated.
inline constexpr std::array<Symbol, kPayingSymbols> kPayOrder = {
    Symbol::Portrait, Symbol::Scarab, Symbol::Eye, Symbol::Falcon, Symbol::Goddess,
    Symbol::Nine, Symbol::King, Symbol::Queen, Symbol::Ankh, Symbol::Jack};

// Scatter pay in multiples of the total bet, by the number of Sphinx shown.
int scatterMultiplier(int scatterCount);

// The most one spin can pay per coin of bet per line, lines and sphinxes
// together, with 1..20 lines played; 0 for no lines.
int largestWinPerCoin(int linesPlayed);

// Free spins awarded by one trigger (the triggering spin is the first).
constexpr int kFreeSpinsPerTrigger = 16;
// A spin that pays more than this many times its total bet meets the payout rule.
constexpr double kPayoutRuleFactor = 1.9;
