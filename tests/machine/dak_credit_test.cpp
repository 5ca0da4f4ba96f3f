#include <gtest/gtest.h>

#include "support/machinefixture.h"

namespace {


struct Credit : StartedMachine {
    bool panelShown() { return w().pannomoney->isVisible(); }
};

} // namespace

TEST_F(Credit, TenCoinPressesShowOneDollarFifty)
{
    for (int i = 0; i < 10; ++i)
        m.click(w().COINSIN);
    EXPECT_EQ(m.program.player.bankCredit, 150);
    EXPECT_EQ(m.program.player.amountInvested, 150);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("150"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 1.5"));
    EXPECT_TRUE(m.clipsPlayed().isEmpty());  // the coins button is silent
    // Nothing but the credit and the money invested moves.
    EXPECT_EQ(m.program.player.gamesPlayed, 0);
    EXPECT_EQ(m.program.player.totalWagered, 0);
    EXPECT_EQ(m.program.player.totalWon, 0);
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral(" "));
    EXPECT_EQ(w().state.betPerLine, 0);
    EXPECT_EQ(w().state.linesPlayed, 20);
    EXPECT_EQ(m.tp.settings.saves, 0);
}

TEST_F(Credit, FastMoneyAddsFiftyDollarsWithAClick)
{
    m.giveCredit(7);
    m.click(w().btnfastmoney);
    EXPECT_EQ(m.program.player.bankCredit, 5007);
    EXPECT_EQ(m.program.player.amountInvested, 5000);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("5007"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 50.07"));
    EXPECT_EQ(m.clipsPlayed(), QList<int>{119});
    m.click(w().btnfastmoney);
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 100.07"));
    EXPECT_EQ(m.program.player.amountInvested, 10000);
    EXPECT_EQ(m.tp.settings.saves, 0);
}

// Bet 20 on 20 lines needs 400 coins: exactly 400 plays, 399 is refused.
TEST_F(Credit, TheCreditCheckLetsAnEqualBetPass)
{
    m.giveCredit(400);
    m.scriptSpin(stops::kLosing);
    m.click(w().play[6]);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.bankCredit, 0);
}

TEST_F(Credit, RefusedBetKeepsItsBetForTheSpaceBar)
{
    m.giveCredit(399);
    m.click(w().play[6]);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(w().pannomoney->caption(), QStringLiteral("Not enough credit !"));
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 107}));
    EXPECT_EQ(w().state.betPerLine, 20);
    EXPECT_EQ(m.program.player.gamesPlayed, 0);
    EXPECT_EQ(m.program.player.bankCredit, 399);
    EXPECT_EQ(m.tp.random.draws(), 0);
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral(" "));
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral(" "));
    EXPECT_TRUE(w().COINSIN->isEnabled());
    for (int i = 1; i <= kBetButtons; ++i)
        EXPECT_TRUE(w().play[i]->isEnabled());

    // One press of the coins button covers the bet and takes the panel away.
    m.click(w().COINSIN);
    EXPECT_FALSE(panelShown());
    m.scriptSpin(stops::kLosing);
    m.tp.sound.clear();
    m.key(' ');
    EXPECT_EQ(m.tp.random.draws(), 5);
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.totalWagered, 400);
    EXPECT_EQ(m.program.player.bankCredit, 14);
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("400"));
    EXPECT_EQ(m.clipsPlayed().count(119), 1);  // one press of the bet button
    EXPECT_EQ(w().state.keyLock, 0);
}

// Either credit button takes the panel away at once, even when the credit
// still does not cover the bet, and gives the space bar back.
class CreditButtonAfterRefusal : public Credit, public ::testing::WithParamInterface<bool> {};

TEST_P(CreditButtonAfterRefusal, HidesThePanelAndSwitchesKeyPreviewOn)
{
    const bool fastMoney = GetParam();
    m.giveCredit(0);
    m.click(w().play[1]);
    ASSERT_TRUE(panelShown());
    w().keyPreview = false;
    m.click(fastMoney ? w().btnfastmoney : w().COINSIN);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(w().keyPreview);
    EXPECT_EQ(m.program.player.bankCredit, fastMoney ? 5000 : 15);
    // 15 coins do not cover 20: the next press checks again.
    m.scriptSpin(stops::kLosing);
    m.click(w().play[1]);
    EXPECT_EQ(panelShown(), !fastMoney);
}

INSTANTIATE_TEST_SUITE_P(Credit, CreditButtonAfterRefusal, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FastMoney" : "Coins"; });

// At the top of the 32-bit range a press puts its coins into both the credit
// and the money put in, or into neither: the record always adds up.
struct EdgeCase {
    const char* name;
    bool fastMoney;
    std::int32_t credit, invested;
    bool taken;
};

class CreditAtTheEdge : public Credit, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CreditAtTheEdge, AddsToBothOrToNeither)
{
    const EdgeCase c = GetParam();
    const int coins = c.fastMoney ? 5000 : 15;
    m.giveCredit(c.credit);
    m.program.player.amountInvested = c.invested;
    m.click(c.fastMoney ? w().btnfastmoney : w().COINSIN);
    const std::int32_t added = c.taken ? coins : 0;
    EXPECT_EQ(std::int64_t{m.program.player.bankCredit}, std::int64_t{c.credit} + added);
    EXPECT_EQ(std::int64_t{m.program.player.amountInvested}, std::int64_t{c.invested} + added);
    EXPECT_EQ(w().PANELBANK->text(), QString::number(m.program.player.bankCredit));
    EXPECT_TRUE(w().keyPreview);
}

INSTANTIATE_TEST_SUITE_P(
    Credit, CreditAtTheEdge,
    ::testing::Values(
        EdgeCase{"FastMoneyJustFits", true, INT32_MAX - 5000, 1000, true},
        EdgeCase{"FastMoneyOverTheCredit", true, 2147480000, 1000, false},
        EdgeCase{"FastMoneyOverTheMoneyPutIn", true, 0, INT32_MAX - 4999, false},
        EdgeCase{"CoinsJustFit", false, INT32_MAX - 15, INT32_MAX - 15, true},
        EdgeCase{"CoinsOverTheCredit", false, INT32_MAX - 14, 0, false},
        EdgeCase{"CoinsOverTheMoneyPutIn", false, 0, INT32_MAX - 14, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A fast-money press that arrives while a spin lets events run adds its coins
// in the middle of the spin, and they stay in the credit.
class FastMoneyDuringSpin : public Credit, public ::testing::WithParamInterface<int> {};

TEST_P(FastMoneyDuringSpin, CoinsStayInTheCredit)
{
    const int atPump = GetParam();
    m.giveCredit(100);
    m.scriptSpin(stops::kLosing);
    int pumps = 0;
    m.tp.pacer.onDoEvents = [&] {
        if (++pumps == atPump)
            m.click(w().btnfastmoney);
    };
    m.click(w().play[1]);
    ASSERT_GE(pumps, atPump);
    EXPECT_EQ(m.program.player.bankCredit, 5080);
    EXPECT_EQ(m.program.player.amountInvested, 5000);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("5080"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 50.8"));
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.totalWagered, 20);
    EXPECT_EQ(m.tp.random.draws(), 5);
}

// The reset pumps three times, the settlement before the animation and after
// the win sound, the bet button once more at its end.
INSTANTIATE_TEST_SUITE_P(Credit, FastMoneyDuringSpin, ::testing::Range(1, 7));

// Fast Money is hidden during the free-spin feature; a press that still
// reaches it (in code, or queued before the trigger hid it) adds nothing and
// plays nothing, whatever the moment.
enum class FeatureMoment { BetweenSpins, InAFreeSpin, TakeWinWaits };

class FastMoneyDuringTheFeature : public Credit,
                                  public ::testing::WithParamInterface<FeatureMoment> {};

TEST_P(FastMoneyDuringTheFeature, AddsNothing)
{
    m.giveCredit(1000);
    m.scriptSpin(stops::kThreeSphinx, 0.0);
    m.click(w().play[1]);
    ASSERT_TRUE(w().state.freeSpinMode());
    const auto countUp = [&] {
        for (int i = 0; w().Timerwincounter->isActive() && i < 10000; ++i)
            w().Timerwincounter_Timer();
    };
    std::int32_t credit = m.program.player.bankCredit;
    const auto press = [&] {
        credit = m.program.player.bankCredit;
        m.tp.sound.clear();
        w().btnfastmoney->setValue(true);
        EXPECT_EQ(m.program.player.bankCredit, credit);
        EXPECT_EQ(m.program.player.amountInvested, 0);
        EXPECT_TRUE(m.clipsPlayed().isEmpty());
    };
    switch (GetParam()) {
    case FeatureMoment::BetweenSpins:
        countUp();
        press();
        break;
    case FeatureMoment::InAFreeSpin: {
        countUp();
        bool pressed = false;
        m.tp.pacer.onDoEvents = [&] {
            if (!pressed) {
                pressed = true;
                press();
            }
        };
        m.scriptSpin(stops::kLosing, 0.0);
        w().Timerrespin_Timer();
        ASSERT_TRUE(pressed);
        break;
    }
    case FeatureMoment::TakeWinWaits:
        for (int spin = 2; spin <= 16; ++spin) {
            countUp();
            m.scriptSpin(stops::kLosing, 0.0);
            w().Timerrespin_Timer();
        }
        ASSERT_TRUE(w().takewin->isVisible());
        press();
        break;
    }
    EXPECT_TRUE(w().btnfastmoney->isHidden());
    EXPECT_FALSE(w().keyPreview);
}

INSTANTIATE_TEST_SUITE_P(Credit, FastMoneyDuringTheFeature,
                         ::testing::Values(FeatureMoment::BetweenSpins, FeatureMoment::InAFreeSpin,
                                           FeatureMoment::TakeWinWaits),
                         [](const auto& info) {
                             switch (info.param) {
                             case FeatureMoment::BetweenSpins: return "BetweenSpins";
                             case FeatureMoment::InAFreeSpin: return "InAFreeSpin";
                             case FeatureMoment::TakeWinWaits: return "TakeWinWaits";
                             }
                             return "";
                         });
