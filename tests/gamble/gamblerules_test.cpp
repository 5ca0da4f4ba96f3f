// The gamble's rules by tables: suit codes, the draw, the family of bets,
// the history strip's rotation and the stake arithmetic at the 32-bit edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gamble/gamblerules.h"

using namespace gamble;

TEST(GambleSuits, CodesNameTheirColourAcePictureAndTile)
{
    struct Row {
        int suit;
        bool red;
        int ace, tile;
    };
    for (const Row& r : {Row{1, true, 1, 6}, Row{2, false, 2, 7}, Row{3, true, 3, 8}, Row{4, false, 4, 9}}) {
        EXPECT_EQ(isRed(r.suit), r.red) << r.suit;
        EXPECT_EQ(acePicture(r.suit), r.ace) << r.suit;
        EXPECT_EQ(tilePicture(r.suit), r.tile) << r.suit;
    }
    EXPECT_EQ(kJokerCard, 5);
}

// drawSuit takes the integer part of four times the draw and adds one. For example, 0.2499999 × 4
// = 0.9999996, which gives 1, while 0.25 × 4 = 1.0 gives 2. The last two rows go past the range:
// 1.0 would give 5 and must stay at 4, and -0.01 must still come out as 1.
TEST(GambleDraw, IntOfFourTimesTheDrawPlusOne)
{
    struct Row {
        double r;
        int suit;
    };
    for (const Row& c : {Row{0.0, 1}, Row{0.2499999, 1}, Row{0.25, 2}, Row{0.4999999, 2}, Row{0.5, 3},
                         Row{0.7499999, 3}, Row{0.75, 4}, Row{0.9999999, 4},
                         // Outside [0, 1) the card stays a suit.
                         Row{1.0, 4}, Row{-0.01, 1}})
        EXPECT_EQ(drawSuit(c.r), c.suit) << c.r;
}

// Every button against every card: which cards hit (suits 1..4, '1' a hit),
// the factor and the two sounds.
TEST(GambleFamily, EveryButtonAgainstEveryCard)
{
    struct Row {
        const char* button;
        Bet bet;
        const char* hits;
        int factor, hitClip, missClip;
    };
    // Colour bets pay twice and use miss clip 108. Suit bets pay four times and use miss clip 107.
    // The hit clip follows the colour of what was bet on: 110 for red (suits 1 and 3) and 111 for
    // black (suits 2 and 4).
    const Row rows[] = {
        {"betred", Bet::red(), "1010", 2, 110, 108},
        {"betblack", Bet::black(), "0101", 2, 111, 108},
        {"suitbet 1", Bet::onSuit(1), "1000", 4, 110, 107},
        {"suitbet 2", Bet::onSuit(2), "0100", 4, 111, 107},
        {"suitbet 3", Bet::onSuit(3), "0010", 4, 110, 107},
        {"suitbet 4", Bet::onSuit(4), "0001", 4, 111, 107},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(factorOf(r.bet), r.factor) << r.button;
        // Every card 1..4 is tried, misses included, so the factor and both clips must come out
        // the same whatever card is drawn; only `hit` may change.
        for (int d = 1; d <= 4; ++d) {
            const BetRule rule = decide(r.bet, d);
            EXPECT_EQ(rule.hit, r.hits[d - 1] == '1') << r.button << " card " << d;
            EXPECT_EQ(rule.factor, r.factor) << r.button << " card " << d;
            EXPECT_EQ(rule.hitClip, r.hitClip) << r.button << " card " << d;
            EXPECT_EQ(rule.missClip, r.missClip) << r.button << " card " << d;
        }
    }
}

// The counter starts at 0. Once it reaches 10 it goes back to 6, so after the first ten cards it
// cycles through five values. Seventeen cards give 1..10, then 6..10, then 6 and 7.
TEST(GambleHistory, CounterRunsOneToTenThenSixToTen)
{
    std::int16_t count = 0;
    std::vector<int> seen;
    for (int card = 1; card <= 17; ++card)
        seen.push_back(count = nextHistoryCount(count));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6, 7, 8, 9, 10, 6, 7}));
    // Any value above 10 is not checked here, only SHRT_MAX. At SHRT_MAX a plain increment would
    // overflow `int16_t`, yet the next count must still be 6.
    EXPECT_EQ(nextHistoryCount(SHRT_MAX), 6) << "a counter at its limit goes on at 6";
}

// The strip as the player sees it over the first twelve cards: the cards on
// show from left to right, and the button that takes each new card.
TEST(GambleHistory, StripShowsTheLastFiveCardsOldestOnTheLeft)
{
    struct Row {
        int count;
        std::vector<int> strip;  // card numbers, left to right
        int button;
    };
    const Row rows[] = {
        {1, {1}, 1},
        {2, {1, 2}, 2},
        {3, {1, 2, 3}, 3},
        {4, {1, 2, 3, 4}, 4},
        {5, {1, 2, 3, 4, 5}, 5},
        {6, {2, 3, 4, 5, 6}, 1},
        {7, {3, 4, 5, 6, 7}, 2},
        {8, {4, 5, 6, 7, 8}, 3},
        {9, {5, 6, 7, 8, 9}, 4},
        {10, {6, 7, 8, 9, 10}, 5},
        {6, {7, 8, 9, 10, 11}, 1},
        {7, {8, 9, 10, 11, 12}, 2},
    };
    // Buttons 1..5: their left and the card they show (0: hidden).
    std::array<int, 6> left{}, card{};
    // left[k] is the x position of history button k, and index 0 is unused. The buttons start in
    // kHistoryLefts order, with button 1 leftmost.
    for (int k = 1; k <= 5; ++k)
        left[static_cast<size_t>(k)] = kHistoryLefts[static_cast<size_t>(k - 1)];
    std::int16_t count = 0;
    int drawn = 0;
    // This replays what the panel does. Each card advances the count. From count 6 on, historyStep
    // gives a new placing, in which button order[place] moves to kHistoryLefts[place]. Then the
    // button showsTile takes the new card.
    for (const Row& r : rows) {
        ++drawn;
        count = nextHistoryCount(count);
        ASSERT_EQ(count, r.count) << "card " << drawn;
        const HistoryStep step = historyStep(count);
        EXPECT_EQ(step.rotates, count >= 6) << "card " << drawn;
        // At card 6, button 1 takes card 6 and the placing must move it rightmost, so the strip
        // reads 2..6 and card 1 drops out of view.
        if (step.rotates)
            for (size_t place = 0; place < 5; ++place)
                left[static_cast<size_t>(step.order[place])] = kHistoryLefts[place];
        EXPECT_EQ(step.showsTile, r.button) << "card " << drawn;
        card[static_cast<size_t>(step.showsTile)] = drawn;

        std::vector<std::pair<int, int>> shown;  // (left, card)
        for (int k = 1; k <= 5; ++k)
            if (card[static_cast<size_t>(k)] != 0)
                shown.emplace_back(left[static_cast<size_t>(k)], card[static_cast<size_t>(k)]);
        // Sorting the (left, card) pairs by left gives the strip as seen from left to right.
        std::sort(shown.begin(), shown.end());
        std::vector<int> strip;
        for (size_t i = 0; i < shown.size(); ++i) {
            strip.push_back(shown[i].second);
            // The shown buttons must fill kHistoryLefts from the first slot with no gaps, even
            // before five cards have been drawn.
            EXPECT_EQ(shown[i].first, kHistoryLefts[i]) << "card " << drawn << ": a gap in the strip";
        }
        EXPECT_EQ(strip, r.strip) << "card " << drawn;
    }
}

// openingStake(win, total): a nonzero second argument replaces the win, so 20 with 480 gives 480.
// When both are zero the stake is 0.
TEST(GambleStake, OpeningStakesTheFreeSpinTotalWhenOneWaits)
{
    EXPECT_EQ(openingStake(150, 0), 150);
    EXPECT_EQ(openingStake(20, 480), 480);
    EXPECT_EQ(openingStake(0, 0), 0);
}

TEST(GambleStake, ArithmeticAtTheThirtyTwoBitEdge)
{
    constexpr std::int32_t kMax = INT32_MAX;
    struct Hit {
        std::int32_t stake;
        int factor;
        std::int32_t after;
        std::int64_t label;
    };
    // stakeAfterHit multiplies only when the product fits in 32 bits; otherwise the stake is left
    // as it was. winIfHit always gives the full product as 64 bits. For example, kMax/2 =
    // 1073741823 × 2 = kMax − 1 is kept, but 1073741824 × 2 = 2147483648 is past kMax, so the
    // stake stays 1073741824 while the label shows 2147483648.
    for (const Hit& h : {Hit{150, 2, 300, 300}, Hit{0, 4, 0, 0}, Hit{kMax / 2, 2, kMax - 1, kMax - 1},
                         Hit{kMax / 2 + 1, 2, kMax / 2 + 1, std::int64_t{kMax} + 1},
                         Hit{kMax / 4, 4, kMax - 3, kMax - 3},
                         Hit{kMax / 4 + 1, 4, kMax / 4 + 1, std::int64_t{kMax / 4 + 1} * 4}}) {
        EXPECT_EQ(stakeAfterHit(h.stake, h.factor), h.after) << h.stake << " x " << h.factor;
        EXPECT_EQ(winIfHit(h.stake, h.factor), h.label) << h.stake << " x " << h.factor;
    }

    // A hit is offered only when its stake could go back into the credit and
    // its gain over the opening stake into the total won.
    struct Pay {
        std::int32_t credit, stake;
        int factor;
        bool offered;
        std::int32_t won = 0, opening = 0;
    };
    // The rows hold both of these at the edge: credit + stake × factor ≤ kMax, and won + (stake ×
    // factor − opening) ≤ kMax. For example, kMax − 300 + 150 × 2 = kMax is offered and kMax − 299
    // is not. For the total won, 300 × 4 − 150 = 1050 fits onto kMax − 1050 but not onto kMax −
    // 1049.
    for (const Pay& p : {Pay{0, 150, 2, true}, Pay{kMax - 300, 150, 2, true}, Pay{kMax - 299, 150, 2, false},
                         Pay{kMax - 600, 150, 4, true}, Pay{kMax - 599, 150, 4, false},
                         Pay{0, kMax / 2 + 1, 2, false}, Pay{0, kMax / 4 + 1, 4, false},
                         Pay{kMax, 0, 4, true}, Pay{kMax - 5, 5, 1, true}, Pay{kMax - 4, 5, 1, false},
                         Pay{0, 150, 2, true, kMax - 150, 150}, Pay{0, 150, 2, false, kMax - 149, 150},
                         Pay{0, 300, 4, true, kMax - 1050, 150}, Pay{0, 300, 4, false, kMax - 1049, 150},
                         Pay{0, 600, 1, true, kMax - 450, 150}, Pay{0, 600, 1, false, kMax - 449, 150}}) {
        PlayerRecord r;
        r.bankCredit = p.credit;
        r.totalWon = p.won;
        EXPECT_EQ(canPay(r, p.stake, p.factor, p.opening), p.offered)
            << p.credit << " + " << p.stake << " x " << p.factor << ", won " << p.won;
    }

    // Coins into the credit while a stake is out of it.
    struct Room {
        std::int32_t credit;
        std::int64_t coins, out;
        bool room;
    };
    // The room checked is credit + coins + out ≤ kMax. For example, kMax − 5600 + 5000 + 600
    // reaches kMax exactly, and one more coin of stake is refused.
    for (const Room& r : {Room{0, 5000, 0, true}, Room{kMax - 5000, 5000, 0, true},
                          Room{kMax - 5000, 5000, 1, false}, Room{kMax - 5600, 5000, 600, true},
                          Room{kMax - 5600, 5000, 601, false}})
        EXPECT_EQ(creditHasRoom(r.credit, r.coins, r.out), r.room) << r.credit << " " << r.out;
}

TEST(GambleStake, TakingTheStakeNeverMakesCoins)
{
    std::int32_t credit = 1000;
    EXPECT_EQ(takeStake(credit, 150), 150);
    EXPECT_EQ(credit, 850);
    credit = INT32_MIN + 10;
    // 11 taken from INT32_MIN + 10 would fall below INT32_MIN. So takeStake returns 0 and leaves
    // the credit untouched instead of wrapping around.
    EXPECT_EQ(takeStake(credit, 11), 0) << "a credit that cannot give the stake stakes nothing";
    EXPECT_EQ(credit, INT32_MIN + 10);
}

// The collect pays the stake into the credit and books what the gamble
// added to the stake it started with; a gain the credit or the total won
// could not hold is neither paid nor counted, and the opening stake goes back.
TEST(GambleStake, CollectBooksTheGainOverTheOpeningStake)
{
    struct Row {
        const char* name;
        std::int32_t credit, won, atRisk, opening;
        std::int32_t creditAfter, wonAfter;
        bool paid;
    };
    constexpr std::int32_t kMax = INT32_MAX;
    // A paid collect adds atRisk to the credit and atRisk − opening to the total won. For example,
    // 850 + 600 = 1450 and 150 + 450 = 600. A refused collect gives back only the opening stake
    // and leaves the total won alone: kMax − 599 + 150 = kMax − 449.
    const Row rows[] = {
        {"no bet after a win of 150", 850, 150, 150, 150, 1000, 150, true},
        {"two colour hits from 150", 850, 150, 600, 150, 1450, 600, true},
        {"a free-spin total of 480 without a bet", 1000, 480, 480, 480, 1480, 480, true},
        {"a free-spin total doubled", 1000, 480, 960, 480, 1960, 960, true},
        {"a stake of 0", 1000, 0, 0, 0, 1000, 0, true},
        {"the credit at its limit", kMax - 600, 10, 600, 150, kMax, 460, true},
        {"past the credit's limit", kMax - 599, 10, 600, 150, kMax - 449, 10, false},
        {"the total won at its limit", 0, kMax - 450, 600, 150, 600, kMax, true},
        {"past the total won's limit", 0, kMax - 100, 600, 150, 150, kMax - 100, false},
    };
    for (const Row& r : rows) {
        PlayerRecord p;
        p.bankCredit = r.credit;
        p.totalWon = r.won;
        // These counters get nonzero values so the test can check that bookCollect changes only
        // the credit and the total won.
        p.gamesPlayed = 7;
        p.totalWagered = 70;
        p.amountInvested = 90;
        EXPECT_EQ(bookCollect(p, r.atRisk, r.opening), r.paid) << r.name;
        EXPECT_EQ(p.bankCredit, r.creditAfter) << r.name;
        EXPECT_EQ(p.totalWon, r.wonAfter) << r.name;
        EXPECT_EQ(p.gamesPlayed, 7) << r.name;
        EXPECT_EQ(p.totalWagered, 70) << r.name;
        EXPECT_EQ(p.amountInvested, 90) << r.name;
    }
}
