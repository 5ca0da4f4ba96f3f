/*
 * Settles a spin against MachineState and PlayerRecord using the checked arithmetic of money.h, so
 * that no total wraps. settleOutcome runs clearSpinResult, payOutcome, withholdUnpayableWin and
 * bookSpin in that order, then applies the payout rule and undoes the booking when the rule throws
 * the spin away. bookSpin counts the win in totalWon but leaves the credit to bookSpinEnd, which
 * pays a normal spin or collects a feature spin into freeSpinTotal until collectFreeSpins pays the
 * whole feature. roomForPress and withholdUnpayableWin keep every total within the 32-bit range in
 * 64-bit arithmetic.
 */
#include "machine/settlement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "machine/money.h"
#include "machine/paytable.h"
#include "platform/randomsource.h"

std::int16_t totalBet(const MachineState& s)
{
    std::int16_t bet = 0;
    // Example: betPerLine 5 on 20 lines gives 100. bet starts at 0, and that is what is returned
    // when multiplyOrSkip makes no change.
    multiplyOrSkip<std::int16_t>(s.betPerLine, s.linesPlayed, bet);
    return bet;
}

void clearSpinResult(MachineState& s)
{
    // During the feature the total keeps adding up the spins' wins; outside it, it starts again at
    // each spin.
    if (!s.freeSpinMode())
        s.freeSpinTotal = 0;
    s.lastWin = 0;
    s.atRisk = 0;
    // Element 0 is unused, as with every array indexed by line.
    std::fill(s.lineWon.begin() + 1, s.lineWon.end(), std::int16_t{0});
}

void payOutcome(MachineState& s)
{
    std::int16_t scatterPay = 0;
    // The scatter pay is betPerLine times scatterMultiplier(scatterCount) times linesPlayed. The
    // first product is taken in 64 bits, and the pay is added only when checkedMul reports that
    // the whole product fits an int16.
    if (checkedMul<std::int16_t>(std::int64_t{s.betPerLine} * scatterMultiplier(s.scatterCount),
                                 s.linesPlayed, scatterPay))
        addOrSkip(s.lastWin, scatterPay);

    // The kLines bound keeps a linesPlayed above 20 from indexing past the line arrays.
    for (int line = 1; line <= s.linesPlayed && line <= kLines; ++line) {
        for (Symbol sym : kPayOrder) {
            // The tally sums the reel weights of the reels where the symbol lies on the line, e.g.
            // reels 1 to 3 give 8+7+6 = 21, which runOfTally names as a run of 3.
            const int run = runOfTally(s.tally(sym, line));
            const int mult = payMultiplier(sym, run);
            if (mult == 0)
                continue;
            // Example: after a run of 3 has paid on a line, another symbol's run of 3 pays as
            // well, a run of 2 is skipped, and a run of 5 always pays. winLength is not cleared
            // here, so its values carry over until the caller clears it.
            if (run < 5 && s.winLength[line] > run)
                continue;
            addOrSkip(s.lastWin, std::int64_t{s.betPerLine} * mult);
            // The line's own number in lineWon marks the line as won; 0 means not won.
            s.lineWon[line] = static_cast<std::int16_t>(line);
            s.winLength[line] = static_cast<std::int16_t>(run);
        }
    }
}

Booking bookSpin(const MachineState& s, PlayerRecord& p)
{
    // Each total is changed only if its checked operation succeeded, and the flags record which
    // ones did, so that unbookSpin can undo exactly those. The win goes into totalWon only: the
    // credit gets it later, in bookSpinEnd.
    const std::int16_t bet = totalBet(s);
    Booking b;
    b.won = checkedAdd(p.totalWon, s.lastWin);
    b.wagered = checkedAdd(p.totalWagered, bet);
    b.game = checkedAdd(p.gamesPlayed, 1);
    b.credit = checkedSub(p.bankCredit, bet);
    return b;
}

void unbookSpin(const MachineState& s, PlayerRecord& p, const Booking& booked)
{
    const std::int16_t bet = totalBet(s);
    // A total that bookSpin left alone is not touched, so a skipped total is never undone without
    // having been booked.
    if (booked.wagered)
        subtractOrSkip(p.totalWagered, bet);
    if (booked.won)
        subtractOrSkip(p.totalWon, s.lastWin);
    if (booked.credit)
        addOrSkip(p.bankCredit, bet);
    if (booked.game)
        subtractOrSkip(p.gamesPlayed, 1);
}

void refundFreeSpin(const MachineState& s, PlayerRecord& p)
{
    // totalWon is left alone, so a feature's wins stay counted while only its final bet and game
    // are kept.
    const std::int16_t bet = totalBet(s);
    subtractOrSkip(p.totalWagered, bet);
    subtractOrSkip(p.gamesPlayed, 1);
    addOrSkip(p.bankCredit, bet);
}

std::int64_t largestWinOfPress(const MachineState& s)
{
    // kFreeSpinsPerTrigger free spins, each at the best pay per coin for linesPlayed, scaled by
    // betPerLine, all in 64 bits.
    return std::int64_t{kFreeSpinsPerTrigger} * s.betPerLine * largestWinPerCoin(s.linesPlayed);
}

bool roomForPress(const MachineState& s, const PlayerRecord& p)
{
    // Each sum is taken in 64 bits, so the check itself cannot overflow before it is compared with
    // the int32 maximum.
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    const std::int64_t bet = totalBet(s), win = largestWinOfPress(s);
    return std::int64_t{p.bankCredit} - bet + win <= top && std::int64_t{p.totalWon} + win <= top &&
           std::int64_t{p.totalWagered} + bet <= top && std::int64_t{p.gamesPlayed} + 1 <= top;
}

bool withholdUnpayableWin(MachineState& s, const PlayerRecord& p)
{
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    // The win is withheld when any one of credit+total+win, total+win or totalWon+win would pass
    // the int32 maximum. It then goes to unpaidWin and lastWin becomes 0, so bookSpin books
    // nothing for it.
    const std::int64_t win = s.lastWin, total = s.freeSpinTotal;
    // The credit as it stands before the bet: a free spin's bet comes back.
    if (win <= 0 || (p.bankCredit + total + win <= top && total + win <= top && p.totalWon + win <= top))
        return false;
    s.unpaidWin += win;
    s.lastWin = 0;
    return true;
}

// The rule applies only once both statistics are non-zero, so the first spins on a fresh record
// always stand.
bool payoutRuleApplies(const PlayerRecord& p) { return p.totalWon != 0 && p.totalWagered != 0; }

int payoutDraw(std::int16_t machinePay, double u)
{
    // machinePay is rounded through float, as a single-precision product would be. For u in [0,1)
    // the draw lies in 1..machinePay: e.g. machinePay 10 with u = 0.05 gives floor(0.5)+1 = 1 (the
    // spin stands), and with u = 0.55 it gives 6.
    const double x = static_cast<double>(static_cast<float>(machinePay)) * u;
    return static_cast<int>(std::floor(x)) + 1;
}

bool winAboveThreshold(const MachineState& s)
{
    // Example: with a factor of 1.9, betPerLine 5 and 20 lines, the threshold is 190, so a win of
    // 191 can be thrown away and a win of 190 cannot.
    const double threshold = (kPayoutRuleFactor * s.betPerLine) * s.linesPlayed;
    return s.lastWin > threshold;
}

int winSoundClip(std::int32_t w)
{
    // Bands of the win are mapped to clip numbers, and some clips serve two bands (106 for wins of
    // 6 to 10 and of 31 to 40). Example: a win of 25 plays 111, and a win above 600 plays 105.
    if (w <= 0) return 0;
    if (w <= 5) return 109;
    if (w <= 10) return 106;
    if (w <= 15) return 103;
    if (w <= 30) return 111;
    if (w <= 40) return 106;
    if (w <= 50) return 103;
    if (w <= 120) return 110;
    if (w <= 150) return 111;
    if (w <= 300) return 101;
    if (w <= 600) return 112;
    return 105;
}

bool settleOutcome(MachineState& s, PlayerRecord& p, RandomSource& random)
{
    if (p.reelSpeed == 0)
        p.reelSpeed = 1;
    clearSpinResult(s);
    payOutcome(s);
    withholdUnpayableWin(s, p);
    // A win starts the win counter at a step of 1.
    if (s.lastWin > 0)
        s.winCounterStep = 1;
    const Booking booked = bookSpin(s, p);
    // A spin whose win was withheld has lastWin 0, so winAboveThreshold is false for it and the
    // rule never throws that spin away.
    if (!payoutRuleApplies(p))
        return true;
    const int r = payoutDraw(p.machinePay, random.uniform());
    if (r == 1 || !winAboveThreshold(s))
        return true;
    // The booking, the win, the scatter count and winLength are undone, so the new draw starts
    // from clean values. unpaidWin and lineWon are not reset here.
    unbookSpin(s, p, booked);
    s.lastWin = 0;
    s.scatterCount = 0;
    std::fill(s.winLength.begin() + 1, s.winLength.end(), std::int16_t{0});
    return false;
}

bool awardFreeSpins(MachineState& s)
{
    // Three or more scatters add to freeSpinsAwarded, so a trigger during the feature lengthens it
    // rather than restarting it.
    if (s.scatterCount < 3)
        return false;
    addOrSkip(s.freeSpinsAwarded, kFreeSpinsPerTrigger);
    return true;
}

SpinEnd bookSpinEnd(MachineState& s, PlayerRecord& p)
{
    // When played is not behind awarded (e.g. both 0) the spin is not a feature spin, and its win
    // goes straight to the credit.
    if (s.freeSpinsPlayed >= s.freeSpinsAwarded) {
        addOrSkip(p.bankCredit, s.lastWin);
        return SpinEnd::Normal;
    }
    addOrSkip(s.freeSpinsPlayed, 1);
    addOrSkip(s.freeSpinTotal, s.lastWin);
    // Example with 16 awarded: spins 1 to 15 get their bet and game back, and spin 16 returns
    // FreeSpinLast with its bet kept, so the feature costs one bet in all.
    if (s.freeSpinsPlayed != s.freeSpinsAwarded) {
        refundFreeSpin(s, p);
        return SpinEnd::FreeSpinMore;
    }
    return SpinEnd::FreeSpinLast;
}

void collectFreeSpins(MachineState& s, PlayerRecord& p)
{
    s.keyLock = 0;
    s.freeSpinsPlayed = 0;
    s.freeSpinsAwarded = 0;
    s.winCounterValue = 0;
    s.winCounterStep = 0;
    addOrSkip(p.bankCredit, s.freeSpinTotal);
    // The feature's total is both paid into the credit and kept as pendingGambleWin before
    // freeSpinTotal is cleared.
    s.pendingGambleWin = s.freeSpinTotal;
    s.freeSpinTotal = 0;
}

void bookUnfinishedFeature(const MachineState& s, PlayerRecord& p)
{
    // Every spin before the last had its bet given back.
    if (!s.freeSpinMode() || s.freeSpinsPlayed >= s.freeSpinsAwarded)
        return;
    // Books the one bet and game that the last spin would have kept, e.g. after 5 of 16 spins,
    // whose bets were all refunded.
    const std::int16_t bet = totalBet(s);
    addOrSkip(p.totalWagered, bet);
    addOrSkip(p.gamesPlayed, 1);
    subtractOrSkip(p.bankCredit, bet);
}

bool putCoinsIn(PlayerRecord& p, std::int32_t coins)
{
    // The sums are made on copies, so when either add fails both fields keep their old values.
    std::int32_t credit = p.bankCredit, invested = p.amountInvested;
    if (!checkedAdd(credit, coins) || !checkedAdd(invested, coins))
        return false;
    p.bankCredit = credit;
    p.amountInvested = invested;
    return true;
}
