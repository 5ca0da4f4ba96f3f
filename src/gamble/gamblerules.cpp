/*
 * Gamble rules with no window: the suit draw, how a bet is decided, the history counter and strip
 * rotation, and the stake arithmetic. Additions and products go through the checked helpers of
 * money.h, so credit, stake and total won never wrap.
 */
#include "gamble/gamblerules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "machine/money.h"

namespace gamble {

int drawSuit(double r)
{
    // For example r = 0.74 gives floor(2.96) + 1 = 3, diamonds; the clamp turns r = 1.0, which
    // would give 5, into 4.
    const int d = static_cast<int>(std::floor(4.0 * r)) + 1;
    return std::clamp(d, 1, kSuits);
}

BetRule decide(Bet bet, int d)
{
    switch (bet.kind) {
    case Bet::Kind::Red:
        return {isRed(d), 2, 110, 108};
    case Bet::Kind::Black:
        return {!isRed(d), 2, 111, 108};
    case Bet::Kind::Suit:
        break;
    }
    // A suit bet pays four times; its hit sound follows the colour of the chosen suit.
    return {d == bet.suit, 4, isRed(bet.suit) ? 110 : 111, 107};
}

int factorOf(Bet bet)
{
    return bet.kind == Bet::Kind::Suit ? 4 : 2;
}

std::int16_t nextHistoryCount(std::int16_t count)
{
    addOrSkip(count, 1);
    // 10 becomes 11 and is sent back to 6, so after the first ten cards the counter cycles 6..10.
    return count > 10 ? std::int16_t{6} : count;
}

HistoryStep historyStep(std::int16_t count)
{
    // Buttons placed at Left 360, 960, 1560, 2160, 2760 after cards 6..10.
    static constexpr std::array<std::array<int, kHistoryCards>, kHistoryCards> kRotations = {{
        {2, 3, 4, 5, 1},
        {3, 4, 5, 1, 2},
        {4, 5, 1, 2, 3},
        {5, 1, 2, 3, 4},
        {1, 2, 3, 4, 5},
    }};
    if (count >= 6 && count <= 10) {
        // Count 6 takes row {2,3,4,5,1}: button 2 goes leftmost and button 1, at the right end,
        // shows the new card.
        const auto& order = kRotations[static_cast<size_t>(count - 6)];
        return {true, order, order[4]};
    }
    return {false, {}, std::clamp<int>(count, 1, 5)};
}

std::int32_t openingStake(std::int32_t lastWin, std::int32_t pendingGambleWin)
{
    return pendingGambleWin > 0 ? pendingGambleWin : lastWin;
}

std::int32_t takeStake(std::int32_t& bankCredit, std::int32_t stake)
{
    return checkedSub(bankCredit, stake) ? stake : 0;
}

bool canPay(const PlayerRecord& p, std::int32_t atRisk, int factor, std::int32_t stakeAtOpening)
{
    std::int32_t paid = 0, credit = p.bankCredit, won = p.totalWon;
    // Works on copies, so the record is untouched: stake 40, factor 2, opening 10 needs credit +
    // 80 and total won + 70 to fit.
    return checkedMul(atRisk, factor, paid) && checkedAdd(credit, paid) &&
           checkedAdd(won, std::int64_t{paid} - stakeAtOpening);
}

bool creditHasRoom(std::int32_t bankCredit, std::int64_t coins, std::int64_t stakeOut)
{
    // The same local credit takes both additions, so credit + coins + stakeOut must fit together.
    return checkedAdd(bankCredit, coins) && checkedAdd(bankCredit, stakeOut);
}

std::int32_t stakeAfterHit(std::int32_t atRisk, int factor)
{
    std::int32_t out = atRisk;
    multiplyOrSkip(atRisk, factor, out);
    return out;
}

std::int64_t winIfHit(std::int32_t atRisk, int factor)
{
    return std::int64_t{atRisk} * factor;
}

bool bookCollect(PlayerRecord& p, std::int32_t atRisk, std::int32_t stakeAtOpening)
{
    std::int32_t credit = p.bankCredit, won = p.totalWon;
    // Both sums are made on copies and written back only when both fit: stake 80 from an opening
    // of 20 adds 80 to credit and 60 to total won.
    if (checkedAdd(credit, atRisk) && checkedAdd(won, std::int64_t{atRisk} - stakeAtOpening)) {
        p.bankCredit = credit;
        p.totalWon = won;
        return true;
    }
    addOrSkip(p.bankCredit, stakeAtOpening);
    return false;
}

} // namespace gamble
