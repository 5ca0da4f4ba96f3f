// The arithmetic of a settlement: pays read from the tallies, the booking,
// the payout rule and the win sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "machine/paytable.h"
#include "machine/settlement.h"
#include "platform/randomsource.h"

namespace {

// Builds a state with only the bet per line and the lines played set. Every other field keeps its
// default, so each test sets just the fields it reads.
MachineState play(int betPerLine, int linesPlayed)
{
    MachineState s;
    s.betPerLine = static_cast<std::int16_t>(betPerLine);
    s.linesPlayed = static_cast<std::int16_t>(linesPlayed);
    return s;
}

// Writes one symbol's tally on one payline. Lines are indexed from 1, as the loops up to kLines
// show, and tallyIndex turns the symbol into its row.
void setTally(MachineState& s, Symbol sym, int line, int value)
{
    s.lineTally[static_cast<size_t>(tallyIndex(sym))][static_cast<size_t>(line)] =
        static_cast<std::int16_t>(value);
}

TEST(ScatterPay, PaysTimesTheTotalBet)
{
    struct Case {
        int count, bet, lines;
        std::int32_t pay;
    };
    // Each row is the Sphinx count, the bet, the lines and the expected pay. The pay is 0, 0, 1,
    // 5, 10 or 20 times the total bet for zero to five Sphinx, so five at 20 x 20 is 20 x 400 =
    // 8000, and two at 3 x 5 is 15.
    const Case cases[] = {
        {0, 20, 20, 0}, {1, 20, 20, 0},  {2, 1, 20, 20},   {3, 1, 20, 100},
        {4, 1, 20, 200}, {5, 20, 20, 8000}, {2, 3, 5, 15}, {5, 1, 1, 20},
    };
    for (const Case& c : cases) {
        MachineState s = play(c.bet, c.lines);
        s.scatterCount = static_cast<std::int16_t>(c.count);
        payOutcome(s);
        EXPECT_EQ(s.lastWin, c.pay) << c.count << " Sphinx, bet " << c.bet << " x " << c.lines;
        EXPECT_EQ(s.lineWon, decltype(s.lineWon){}) << "a scatter pay marks no line";
    }
}

// One line's tallies, and what the line pays per coin of bet and how long its
// paid run ends.
struct LineCase {
    const char* what;
    std::vector<std::pair<Symbol, int>> tallies;
    int pay;
    // Length of the longest paid run on the line, or 0 when nothing pays.
    int winLength;
};

TEST(LinePay, ReadsRunsFromTalliesWithTheGuard)
{
    using S = Symbol;
    // Pays are per coin of bet and runs are taken in pay order. A shorter run after a longer one
    // that paid is barred, while a later run that is as long or longer still pays, as the
    // Portrait, Eye and Ankh, and five-after-four rows show. A gap breaks a run, so reels 1, 2, 4
    // count only as two.
    const LineCase cases[] = {
        {"Scarab on reels 1, 2, 4 is a run of two", {{S::Scarab, 25}}, 5, 2},
        {"King on reels 1, 2, 4 pays nothing", {{S::King, 25}}, 0, 0},
        {"reels 1, 4, 5 are no run", {{S::Scarab, 38}}, 0, 0},
        {"reels 1, 2, 3, 5 are a run of three", {{S::Eye, 41}}, 25, 3},
        {"Scarab on reels 1, 2", {{S::Scarab, 15}}, 5, 2},
        {"Scarab on reels 1, 2, 5", {{S::Scarab, 35}}, 5, 2},
        {"Scarab on reels 1, 2, 4, 5", {{S::Scarab, 45}}, 5, 2},
        {"Scarab on reels 1, 2, 3", {{S::Scarab, 21}}, 50, 3},
        {"runs of two of the other symbols", {{S::Nine, 15}, {S::Jack, 35}, {S::Eye, 45}}, 0, 0},
        {"Scarab two, then King three", {{S::Scarab, 15}, {S::King, 21}}, 10, 3},
        {"Portrait four bars a later Scarab two", {{S::Portrait, 31}, {S::Scarab, 15}}, 30, 4},
        {"Portrait four bars a later King three", {{S::Portrait, 31}, {S::King, 21}}, 30, 4},
        {"equal runs both pay", {{S::Eye, 31}, {S::Ankh, 31}}, 165, 4},
        {"a five pays after a five", {{S::Portrait, 51}, {S::Jack, 51}}, 225, 5},
        {"a four after a five does not", {{S::Portrait, 51}, {S::Scarab, 31}}, 150, 5},
        {"a five pays after a four", {{S::Nine, 31}, {S::Jack, 51}}, 85, 5},
        {"sums naming no run", {{S::Scarab, 8}, {S::King, 30}, {S::Queen, 50}, {S::Eye, 20}}, 0, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Running each case at bet 1 and at bet 20 checks that a line pay is the per-coin pay
        // times the bet per line.
        for (int bet : {1, 20}) {
            MachineState s = play(bet, 20);
            for (auto [sym, value] : c.tallies)
                setTally(s, sym, 7, value);
            payOutcome(s);
            EXPECT_EQ(s.lastWin, c.pay * bet);
            EXPECT_EQ(s.winLength[7], c.winLength);
            EXPECT_EQ(s.lineWon[7], c.winLength > 0 ? 7 : 0);
        }
    }
}

TEST(LinePay, AllMasksPayEveryRunOfFive)
{
    MachineState s = play(2, 1);
    for (Symbol sym : kPayOrder)
        setTally(s, sym, 1, 51);
    payOutcome(s);
    EXPECT_EQ(s.lastWin, 2 * 2580);
    EXPECT_EQ(s.winLength[1], 5);
}

TEST(LinePay, LinesAbovePlayedPayNothing)
{
    for (int played : {1, 5, 10, 15}) {
        MachineState s = play(5, played);
        // Only lines above those played get five Scarabs, and none of them may pay, mark a line or
        // set a length.
        for (int line = played + 1; line <= kLines; ++line)
            setTally(s, Symbol::Scarab, line, 51);
        payOutcome(s);
        EXPECT_EQ(s.lastWin, 0) << played;
        EXPECT_EQ(s.lineWon, decltype(s.lineWon){}) << played;
        EXPECT_EQ(s.winLength, decltype(s.winLength){}) << played;

        // Five Scarabs on the last played line pay 1000 per coin, 5 x 1000 = 5000. The unplayed
        // lines keep their tallies from above and still add nothing.
        setTally(s, Symbol::Scarab, played, 51);
        payOutcome(s);
        EXPECT_EQ(s.lastWin, 5000) << "the last played line pays";
        EXPECT_EQ(s.lineWon[played], played);
    }
}

TEST(SpinResult, ClearingKeepsTheFeatureTotalAndWinLength)
{
    for (std::int16_t awarded : {0, 16}) {
        MachineState s = play(1, 20);
        s.freeSpinsAwarded = awarded;
        s.freeSpinTotal = 77;
        s.lastWin = 12;
        s.atRisk = 9;
        s.lineWon.fill(3);
        s.winLength.fill(4);
        // The feature total survives only while free spins are awarded, so 16 keeps 77 and 0
        // clears it. winLength is left as it was, while lastWin, atRisk and every lineWon entry
        // are zeroed.
        clearSpinResult(s);
        EXPECT_EQ(s.freeSpinTotal, awarded ? 77 : 0);
        EXPECT_EQ(s.lastWin, 0);
        EXPECT_EQ(s.atRisk, 0);
        for (int line = 1; line <= kLines; ++line) {
            EXPECT_EQ(s.lineWon[line], 0);
            EXPECT_EQ(s.winLength[line], 4);
        }
    }
}

TEST(Booking, TotalBetIsBetTimesLines)
{
    // 20 x 20 = 400 and 3 x 15 = 45; a zero bet gives zero.
    EXPECT_EQ(totalBet(play(20, 20)), 400);
    EXPECT_EQ(totalBet(play(3, 15)), 45);
    EXPECT_EQ(totalBet(play(0, 20)), 0);
}

PlayerRecord someRecord()
{
    PlayerRecord p;
    p.totalWon = 1000;
    p.totalWagered = 2000;
    p.gamesPlayed = 30;
    p.bankCredit = 500;
    p.amountInvested = 1500;
    return p;
}

TEST(Booking, BookAndUnbookLeaveNoTrace)
{
    MachineState s = play(3, 15);
    s.lastWin = 120;
    const PlayerRecord before = someRecord();
    PlayerRecord p = before;

    // Booking adds the win to totalWon and the total bet to totalWagered, counts one game and
    // takes the bet from the credit: 500 - 45 = 455. The win does not enter the credit at this
    // step.
    const Booking booked = bookSpin(s, p);
    EXPECT_EQ(p.totalWon, 1120);
    EXPECT_EQ(p.totalWagered, 2045);
    EXPECT_EQ(p.gamesPlayed, 31);
    EXPECT_EQ(p.bankCredit, 455);

    // Undoing with the returned Booking restores the record field for field, amountInvested
    // included, which booking never touches.
    unbookSpin(s, p, booked);
    EXPECT_EQ(p, before);
}

TEST(Booking, FreeSpinRefundKeepsOnlyTheWin)
{
    MachineState s = play(20, 20);
    s.lastWin = 300;
    PlayerRecord p = someRecord();
    bookSpin(s, p);
    // The refund returns the bet to the credit and to the wager total and takes back the game,
    // leaving only totalWon + 300.
    refundFreeSpin(s, p);
    PlayerRecord expected = someRecord();
    expected.totalWon += 300;
    EXPECT_EQ(p, expected);
}

TEST(Booking, AnOverflowingBookingLeavesThatTotalAsItWas)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        std::int32_t PlayerRecord::*field;
        std::int32_t start;
    };
    // Each row puts one total where this spin's booking would leave the 32-bit range: +1000 won,
    // +400 wagered, +1 game, or -400 credit from near the minimum.
    const Case cases[] = {
        {"totalWon", &PlayerRecord::totalWon, kMax - 10},
        {"totalWagered", &PlayerRecord::totalWagered, kMax - 10},
        {"gamesPlayed", &PlayerRecord::gamesPlayed, kMax},
        {"bankCredit", &PlayerRecord::bankCredit, kMin + 10},
    };
    MachineState s = play(20, 20);
    s.lastWin = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRecord p = someRecord();
        p.*c.field = c.start;
        const PlayerRecord before = p;
        const Booking booked = bookSpin(s, p);
        // The total that would overflow stays at its start value rather than wrapping.
        EXPECT_EQ(p.*c.field, c.start);
        // The other totals are booked as usual.
        PlayerRecord expected = someRecord();
        // The expected record is an ordinary booking with the overflowing field put back, so every
        // other total must still have moved.
        bookSpin(s, expected);
        expected.*c.field = c.start;
        EXPECT_EQ(p, expected);
        // Undoing it touches only what was booked: no coin appears or vanishes.
        unbookSpin(s, p, booked);
        EXPECT_EQ(p, before);
    }
}

// The end of a settlement, by kind of spin: where the win goes and what the
// bet does. A credit that would leave the 32-bit range keeps its value.
TEST(SpinEnd, PutsTheWinWhereItBelongs)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::int16_t awarded, played;
        std::int32_t credit;
        SpinEnd end;
        std::int32_t creditAfter, totalAfter;
        std::int16_t playedAfter;
    };
    // Bet 20 on 20 lines (400), a win of 1000, a feature total of 50 so far.
    const Case cases[] = {
        {"normal spin", 0, 0, 500, SpinEnd::Normal, 1500, 50, 0},
        {"normal spin at the credit's edge", 0, 0, kMax - 999, SpinEnd::Normal, kMax - 999, 50, 0},
        {"normal spin just inside the edge", 0, 0, kMax - 1000, SpinEnd::Normal, kMax, 50, 0},
        {"free spin with more to come", 16, 3, 500, SpinEnd::FreeSpinMore, 900, 1050, 4},
        {"the last free spin keeps its bet", 16, 15, 500, SpinEnd::FreeSpinLast, 500, 1050, 16},
        {"the trigger counts as the first", 16, 0, 500, SpinEnd::FreeSpinMore, 900, 1050, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineState s = play(20, 20);
        s.lastWin = 1000;
        s.freeSpinTotal = 50;
        s.freeSpinsAwarded = c.awarded;
        s.freeSpinsPlayed = c.played;
        PlayerRecord p = someRecord();
        p.bankCredit = c.credit;
        // A normal spin pays the win into the credit, 500 + 1000 = 1500, unless that passes kMax.
        // A free spin with more to come returns the 400 bet, 500 to 900, and adds the win to the
        // feature total, 50 + 1000 = 1050. The spin that brings played up to awarded keeps its
        // bet, and each free spin counts one more played.
        EXPECT_EQ(bookSpinEnd(s, p), c.end);
        EXPECT_EQ(p.bankCredit, c.creditAfter);
        EXPECT_EQ(s.freeSpinTotal, c.totalAfter);
        EXPECT_EQ(s.freeSpinsPlayed, c.playedAfter);
    }
}

// A feature cut short is booked as a finished round: one bet and one game,
// whichever spin it stopped after; a completed feature has them already.
TEST(SpinEnd, AFeatureCutShortKeepsTheRoundsOneBet)
{
    struct Case {
        const char* what;
        std::int16_t awarded, played;
        bool booked;
    };
    // A feature is unfinished when spins are awarded and fewer have been played. Then one bet of 5
    // x 10 = 50 and one game are booked, the credit drops by 50 and totalWon is untouched. With no
    // feature, or with 16 of 16 played, nothing is booked.
    const Case cases[] = {
        {"no feature", 0, 0, false},
        {"after the trigger", 16, 1, true},
        {"before the last spin", 16, 15, true},
        {"re-triggered, before the last spin", 32, 20, true},
        {"all spins played, Take Win waits", 16, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineState s = play(5, 10);
        s.freeSpinsAwarded = c.awarded;
        s.freeSpinsPlayed = c.played;
        const PlayerRecord before = someRecord();
        PlayerRecord p = before;
        bookUnfinishedFeature(s, p);
        const int bet = c.booked ? 50 : 0;
        EXPECT_EQ(p.totalWagered, before.totalWagered + bet);
        EXPECT_EQ(p.gamesPlayed, before.gamesPlayed + (c.booked ? 1 : 0));
        EXPECT_EQ(p.bankCredit, before.bankCredit - bet);
        EXPECT_EQ(p.totalWon, before.totalWon);
    }
}

// Near the top of the 32-bit range a press is refused before its spin when
// the record could not take all it might book: the bet and the game, and
// its largest win (sixteen spins at their best, for the feature it could
// start) into the credit and the total won.
TEST(AtTheTop, APressFitsOnlyWhenItsWholeBookingWould)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Bet 20 on 20 lines: 400 a spin, at best 20 x 3270 = 65400.
    constexpr std::int32_t kLargest = 16 * 65400;
    struct Row {
        const char* what;
        std::int32_t credit, won, wagered, games;
        bool fits;
    };
    // Each row is a record and whether a 20 x 20 press fits. The credit must take the bet out and
    // then kLargest in: kMax - kLargest + 400 ends exactly at kMax after 400 out and 1046400 in,
    // and one coin more fails.
    const Row rows[] = {
        {"an ordinary record", 5000, 1000, 2000, 30, true},
        {"the credit takes the largest win after the bet", kMax - kLargest + 400, 0, 0, 0, true},
        {"one coin more", kMax - kLargest + 401, 0, 0, 0, false},
        {"a credit near the top", 2147483637, 1000000, 0, 0, false},
        {"the total won takes the largest win", 5000, kMax - kLargest, 0, 0, true},
        {"one coin more won", 5000, kMax - kLargest + 1, 0, 0, false},
        {"the total wagered takes the bet", 5000, 0, kMax - 400, 0, true},
        {"one coin more wagered", 5000, 0, kMax - 399, 0, false},
        {"one more game fits", 5000, 0, 0, kMax - 1, true},
        {"no more games", 5000, 0, 0, kMax, false},
    };
    // Sixteen spins at the best of 65400 each give 1046400 for this bet.
    EXPECT_EQ(largestWinOfPress(play(20, 20)), kLargest);
    for (const Row& r : rows) {
        PlayerRecord p;
        p.bankCredit = r.credit;
        p.totalWon = r.won;
        p.totalWagered = r.wagered;
        p.gamesPlayed = r.games;
        EXPECT_EQ(roomForPress(play(20, 20), p), r.fits) << r.what;
    }
    // A smaller bet may still fit where a larger one does not.
    PlayerRecord p;
    // The same record, with the credit 16 x 2580 under the top, refuses bet 20 on one line but
    // accepts bet 1 on one line.
    p.bankCredit = kMax - 16 * 2580;
    EXPECT_FALSE(roomForPress(play(20, 1), p));
    EXPECT_TRUE(roomForPress(play(1, 1), p));
}

// A win that the credit (beside the free-spin total still to come into it)
// or the total won could not hold is neither paid nor counted: the spin
// settles as one that won nothing, and the win is kept for telling.
TEST(AtTheTop, AWinThatCouldNotBeHeldIsNeitherPaidNorCounted)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Row {
        const char* what;
        std::int32_t credit, won, freeSpinTotal;
        bool withheld;
    };
    // A win of 1000.
    const Row rows[] = {
        {"the credit just holds it", kMax - 1000, 0, 0, false},
        {"the credit cannot hold it", kMax - 999, 0, 0, true},
        {"with the free-spin total, just", 500, 0, kMax - 1500, false},
        {"with the free-spin total, not", 501, 0, kMax - 1500, true},
        {"the total won just holds it", 0, kMax - 1000, 0, false},
        {"the total won cannot hold it", 0, kMax - 999, 0, true},
    };
    // A win is withheld when credit plus feature total plus win, or total won plus win, passes
    // kMax. kMax - 1000 plus 1000 just fits and kMax - 999 does not, while 501 + (kMax - 1500) +
    // 1000 is one over.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        MachineState s = play(20, 20);
        s.lastWin = 1000;
        s.freeSpinTotal = r.freeSpinTotal;
        s.unpaidWin = 5;
        PlayerRecord p;
        p.bankCredit = r.credit;
        p.totalWon = r.won;
        const PlayerRecord before = p;
        EXPECT_EQ(withholdUnpayableWin(s, p), r.withheld);
        EXPECT_EQ(s.lastWin, r.withheld ? 0 : 1000);
        // A withheld win adds to unpaidWin, 5 + 1000 = 1005, and lastWin becomes 0, while the
        // player record stays as it was.
        EXPECT_EQ(s.unpaidWin, r.withheld ? 1005 : 5);
        EXPECT_EQ(p, before);
    }

    // Through the settlement: the bet and the game are booked, the win is
    // not, and the payout rule has nothing to throw away.
    struct FixedDraw : RandomSource {
        // A fixed draw of 0.99, which with machinePay 3 falls on draw 3 by the PayoutRule cases.
        double uniform() override { return 0.99; }
    } draw;
    MachineState s = play(20, 1);
    setTally(s, Symbol::Scarab, 1, 51);  // five scarabs: 20 x 1000
    PlayerRecord p;
    p.bankCredit = kMax - 19000;
    p.totalWon = 10;
    p.totalWagered = 10;
    p.gamesPlayed = 1;
    p.machinePay = 3;
    // Five Scarabs at bet 20 win 20000. After the 20 bet the credit is kMax - 19020, which cannot
    // take 20000, so the win is withheld while the bet (10 + 20 = 30 wagered) and the game are
    // still booked.
    EXPECT_TRUE(settleOutcome(s, p, draw));
    EXPECT_EQ(s.lastWin, 0);
    EXPECT_EQ(s.unpaidWin, 20000);
    EXPECT_EQ(p.bankCredit, kMax - 19020);
    EXPECT_EQ(p.totalWon, 10);
    EXPECT_EQ(p.totalWagered, 30);
    EXPECT_EQ(p.gamesPlayed, 2);
}

TEST(PayoutRule, AppliesOnlyWhenBothStatisticsAreNonZero)
{
    PlayerRecord p;
    // A default record has both totals zero, so the rule is off; one nonzero total is not enough.
    EXPECT_FALSE(payoutRuleApplies(p));
    p.totalWon = 5;
    EXPECT_FALSE(payoutRuleApplies(p));
    p.totalWon = 0;
    p.totalWagered = 5;
    EXPECT_FALSE(payoutRuleApplies(p));
    p.totalWon = 5;
    EXPECT_TRUE(payoutRuleApplies(p));
}

TEST(PayoutRule, ThresholdIsOnePointNineTimesTheTotalBet)
{
    struct Case {
        int bet, lines;
        std::int32_t largestStanding;
    };
    // Each row is the bet, the lines and the largest win not above 1.9 times the total bet,
    // rounded down. 1 x 1 gives 1.9, so 1 stands and 2 is above; 5 x 1 gives 9.5, so 9 stands; 20
    // x 20 gives exactly 760.
    const Case cases[] = {
        {1, 10, 19}, {1, 1, 1}, {5, 1, 9}, {1, 20, 38}, {10, 10, 190}, {20, 20, 760},
    };
    for (const Case& c : cases) {
        MachineState s = play(c.bet, c.lines);
        s.lastWin = c.largestStanding;
        EXPECT_FALSE(winAboveThreshold(s)) << c.bet << " x " << c.lines;
        s.lastWin = c.largestStanding + 1;
        EXPECT_TRUE(winAboveThreshold(s)) << c.bet << " x " << c.lines;
    }
}

TEST(PayoutRule, DrawIsOneToMachinePay)
{
    const double justBelowOne = std::nextafter(1.0, 0.0);
    struct Case {
        std::int16_t machinePay;
        double u;
        int draw;
    };
    // The cases fit floor(u x machinePay) + 1. For machinePay 3, u = 0.33 gives 0.99 and draw 1,
    // 0.34 gives 1.02 and draw 2, and 0.67 gives 2.01 and draw 3. Since u stays below 1, the draw
    // never passes machinePay.
    const Case cases[] = {
        {1, 0.0, 1}, {1, 0.5, 1},  {1, justBelowOne, 1},
        {2, 0.0, 1}, {2, 0.49, 1}, {2, 0.5, 2}, {2, justBelowOne, 2},
        {3, 0.33, 1}, {3, 0.34, 2}, {3, 0.67, 3}, {3, justBelowOne, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(payoutDraw(c.machinePay, c.u), c.draw) << c.machinePay << " " << c.u;
}

TEST(WinSound, ClipByAmountAtEveryBandEdge)
{
    // The clip depends only on the win amount, not on the bet, with each band edge tested on both
    // sides. The bands are 1 to 5, 6 to 10, 11 to 15, 16 to 30, 31 to 40, 41 to 50, 51 to 120, 121
    // to 150, 151 to 300, 301 to 600, and above 600, with 0 for no win; several bands share a
    // clip.
    const std::pair<std::int32_t, int> cases[] = {
        {0, 0},      {1, 109},    {5, 109},    {6, 106},     {10, 106},   {11, 103},
        {15, 103},   {16, 111},   {30, 111},   {31, 106},    {40, 106},   {41, 103},
        {50, 103},   {51, 110},   {120, 110},  {121, 111},   {150, 111},  {151, 101},
        {300, 101},  {301, 112},  {600, 112},  {601, 105},   {1000, 105}, {1001, 105},
        {std::numeric_limits<std::int32_t>::max(), 105},
    };
    for (auto [win, clip] : cases)
        EXPECT_EQ(winSoundClip(win), clip) << win;
}

} // namespace
