#pragma once
#include <array>
#include <cstdint>

#include "machine/playerrecord.h"

// The gamble's rules, free of any window: the suit codes, the card draw, the
// family of bets, the history strip's rotation and the stake arithmetic.

namespace gamble {

// Suit codes 1..4: hearts, clubs, diamonds, spades. A code is also the
// picture of its ace in the card list, and code + 5 the picture of its tile.
enum Suit : int { Hearts = 1, Clubs = 2, Diamonds = 3, Spades = 4 };
inline constexpr int kSuits = 4;
inline constexpr int kJokerCard = 5;
// The history strip shows the last five cards drawn.
inline constexpr int kHistoryCards = 5;

constexpr bool isRed(int suit) { return suit == Hearts || suit == Diamonds; }
constexpr int acePicture(int suit) { return suit; }
constexpr int tilePicture(int suit) { return suit + 5; }

// The card of a uniform draw r in [0, 1): Int(4 r) + 1, kept within 1..4.
int drawSuit(double r);

// What a press bets on: a colour, or one suit (the suit button's index).
struct Bet {
    enum class Kind { Red, Black, Suit } kind;
    int suit = 0;  // 1..4 for a suit bet

    static constexpr Bet red() { return {Kind::Red, 0}; }
    static constexpr Bet black() { return {Kind::Black, 0}; }
    static constexpr Bet onSuit(int k) { return {Kind::Suit, k}; }
};

// One row of the family of bets: how a drawn card decides it and what it
// pays and plays.
struct BetRule {
    bool hit;
    int factor;   // the stake's multiplier on a hit
    int hitClip;  // sound of a hit
    int missClip; // sound of a miss
};
BetRule decide(Bet bet, int drawnSuit);
// The multiplier of a bet, whatever the card.
int factorOf(Bet bet);

// The history counter after one more card: 1..10, then 6..10 again.
std::int16_t nextHistoryCount(std::int16_t count);

// Where the strip's five buttons stand after a card, by the history counter.
// While the strip fills (1..5) nothing moves and button `count` takes the
// tile; from then on the buttons are placed, left to right, in `order`, and
// the rightmost one takes the new tile.
struct HistoryStep {
    bool rotates;
    std::array<int, kHistoryCards> order;  // button at each place, left to right; rotations only
    int showsTile;             // the button that shows the new card
};
HistoryStep historyStep(std::int16_t count);
// Lefts of the five places of the strip, twips (all at the same top).
inline constexpr std::array<int, kHistoryCards> kHistoryLefts = {360, 960, 1560, 2160, 2760};
inline constexpr int kHistoryTop = 3960;

// The stake at the opening: the collected free-spin total when there is one,
// else the last spin's win.
std::int32_t openingStake(std::int32_t lastWin, std::int32_t pendingGambleWin);

// Takes the stake out of the credit. A stake the credit cannot give leaves
// the credit as it was and stakes nothing: the result is what was taken.
std::int32_t takeStake(std::int32_t& bankCredit, std::int32_t stake);

// Whether a hit of the given factor could be paid and counted: the multiplied
// stake fits in 32 bits, and so do the credit it would be collected into and
// the total won that takes its gain over the opening stake. A bet that could
// not be paid is not offered; factor 1 is the collect itself.
bool canPay(const PlayerRecord& p, std::int32_t atRisk, int factor, std::int32_t stakeAtOpening);

// Whether the credit can take more coins while a stake of stakeOut coins is
// out of it and still to be collected into it.
bool creditHasRoom(std::int32_t bankCredit, std::int64_t coins, std::int64_t stakeOut);

// The stake after a hit; a product that would leave the 32-bit range leaves
// the stake as it was.
std::int32_t stakeAfterHit(std::int32_t atRisk, int factor);

// A win label's amount: the stake times 2 or 4, never wrapped.
std::int64_t winIfHit(std::int32_t atRisk, int factor);

// The collect's booking: the stake back into the credit, and what the
// gamble added to the stake it started with into the total won (the spin's
// win, or every free spin's, was booked when it was played). When the credit
// or the total won could not hold its part, the gain is neither paid nor
// counted: only the opening stake goes back, and the result is false.
bool bookCollect(PlayerRecord& p, std::int32_t atRisk, std::int32_t stakeAtOpening);

} // namespace gamble
