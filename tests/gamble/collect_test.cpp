// The gamble's take-win: the stake back into the credit, the gain into the
// total won, the machine unlocked.
#include <algorithm>
#include <string>
#include <vector>

#include "gamblefixture.h"

namespace {

// hits lists the bets made before the collect, all of them hits; stake is the amount at risk then;
// dollarsShown is the win label's text, the stake as dollars at 100 coins each, so 150 shows "$
// 1.5".
struct CollectCase {
    const char* name;
    std::vector<std::pair<const char*, int>> hits;  // button and card of each bet
    std::int32_t stake;
    QString dollarsShown;
};

struct Collect : GambleTest, ::testing::WithParamInterface<CollectCase> {};

} // namespace

// The spin's 150 is already in the total won when the gamble opens, so the collect may book only
// the stake above it.
TEST_P(Collect, PaysTheStakeAndBooksOnlyTheGain)
{
    const CollectCase c = GetParam();
    winOneHundredFifty(1000);
    // The win counter is run to its end first, so the credit is the full 1000 before opening.
    countUp();
    const PlayerRecord before = player();
    ASSERT_EQ(before.bankCredit, 1000);
    open();
    // Any bet not named betred is a suit bet on the drawn card's own suit, so it always hits.
    for (auto [name, card] : c.hits)
        press(std::string(name) == "betred" ? g().betred : g().suitbet[card], card);
    ASSERT_EQ(s().atRisk, c.stake);
    m.tp.sound.clear();
    const int pumps = m.tp.pacer.eventPumps;

    m.click(g().cancelbet);

    EXPECT_EQ(m.clipsPlayed(), QList<int>{106}) << "no click, the take-win sound";
    EXPECT_EQ(m.tp.pacer.eventPumps, pumps) << "the collect lets no events run";
    EXPECT_FALSE(g().isOpen());
    EXPECT_TRUE(w().pandouble->isHidden());
    expectCreditShown(850 + c.stake);
    // Only the gain is booked: after one hit, 300 - 150 = 150 is added to the total won.
    EXPECT_EQ(player().totalWon, before.totalWon + c.stake - 150);
    EXPECT_EQ(player().gamesPlayed, before.gamesPlayed);
    EXPECT_EQ(player().totalWagered, before.totalWagered);
    EXPECT_EQ(player().amountInvested, before.amountInvested);
    EXPECT_EQ(w().LABWIN->caption(), QString::number(c.stake));
    EXPECT_EQ(w().lblwin->caption(), c.dollarsShown);
    EXPECT_EQ(s().atRisk, c.stake) << "kept until the next spin";
    expectMachineButtons(true);
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_TRUE(w().keyPreview);
    EXPECT_FALSE(w().Timerwincounter->isActive()) << "the counter is not restarted";

    // The space bar spins again, and the spin clears the collected stake.
    m.scriptSpin(stops::kLosing, 0.0);
    m.key(' ');
    EXPECT_EQ(player().gamesPlayed, before.gamesPlayed + 1);
    EXPECT_EQ(s().atRisk, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gamble, Collect,
    ::testing::Values(CollectCase{"RightAfterOpening", {}, 150, QStringLiteral("$ 1.5")},
                      CollectCase{"AfterOneHit", {{"betred", 1}}, 300, QStringLiteral("$ 3")},
                      CollectCase{"AfterTwoHits", {{"betred", 3}, {"betred", 1}}, 600, QStringLiteral("$ 6")},
                      CollectCase{"AfterASuitHit", {{"suitbet", 4}}, 600, QStringLiteral("$ 6")}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A free-spin feature that collects 480 coins, its last spin winning 20.
struct FreeSpinStake : GambleTest {
    using Stops = std::initializer_list<int>;
    // Scripts the reels of the next spin with no random factor.
    void script(Stops stops) { m.scriptSpin(stops, 0.0); }
    // Finishes the current win count, requires the respin timer to be pending, then runs its
    // handler directly so the scripted spin plays.
    void nextFreeSpin(Stops stops)
    {
        countUp();
        ASSERT_TRUE(w().Timerrespin->isActive());
        script(stops);
        w().Timerrespin_Timer();
    }
    void collectFeature()
    {
        // The 5000 credit covers the triggering bet.
        m.giveCredit(5000);
        // Bet 1 on 20 lines: 100 for the trigger, then 125, 100, 100, 30, 5,
        // nine blanks and 20 on the last spin.
        script({1, 15, 1, 9, 8});
        // The wins 100 + 125 + 100 + 100 + 30 + 5 + 20 add up to the expected total of 480.
        m.click(w().play[1]);
        ASSERT_EQ(s().freeSpinsAwarded, 16);
        for (Stops stops : {Stops{20, 12, 16, 17, 5}, Stops{8, 21, 7, 10, 10}, Stops{8, 21, 7, 10, 10},
                            Stops{2, 16, 22, 13, 21}, stops::kLineOne})
            nextFreeSpin(stops);
        for (int i = 0; i < 9; ++i)
            nextFreeSpin(stops::kLosing);
        nextFreeSpin(stops::kTwoSphinx);
        ASSERT_EQ(s().freeSpinsPlayed, 16);
        ASSERT_EQ(s().freeSpinTotal, 480);
        ASSERT_EQ(s().lastWin, 20);
        // Taking the win makes the 480 total the pending stake for a gamble.
        m.click(w().takewin);
        ASSERT_EQ(s().pendingGambleWin, 480);
    }
};

} // namespace

// Every free spin's win was booked when it was played: collecting the total
// books only what the gamble added to it.
TEST_F(FreeSpinStake, TheCollectedTotalIsTheStakeAndIsNotBookedAgain)
{
    // Opening stakes the whole 480 and clears the pending total; the collect brings the credit
    // back to where it was, and the total won does not change, since the gain is zero.
    collectFeature();
    const PlayerRecord before = player();
    open();
    EXPECT_EQ(s().atRisk, 480);
    EXPECT_EQ(g().stakeAtOpening(), 480);
    EXPECT_EQ(s().pendingGambleWin, 0) << "the same total cannot be staked twice";
    expectStakeLabels(480);
    EXPECT_EQ(w().LABWIN->caption(), QStringLiteral("480"));
    expectCreditShown(before.bankCredit - 480);

    m.click(g().cancelbet);
    expectCreditShown(before.bankCredit);
    EXPECT_EQ(player().totalWon, before.totalWon);
    EXPECT_FALSE(w().doublebutton->isEnabled());
}

// A black hit on clubs doubles 480 to 960: the credit ends 480 above its value before opening, and
// only that 480 gain is booked.
TEST_F(FreeSpinStake, ADoubledTotalBooksTheGainOverTheTotal)
{
    collectFeature();
    const PlayerRecord before = player();
    open();
    press(g().betblack, gamble::Clubs);
    m.click(g().cancelbet);
    expectCreditShown(before.bankCredit + 480);
    EXPECT_EQ(player().totalWon, before.totalWon + 480);
}
