// The top of the 32-bit credit: a bet whose booking the record could not
// hold is refused with a box before its spin; coins during a spin keep room
// for its win; a win that still could not be paid is neither paid nor
// counted, and the player is told.
#include <gtest/gtest.h>

#include "machine/settlement.h"
#include "support/machinefixture.h"

namespace {

constexpr std::int32_t kMax = INT32_MAX;
// Bet 20 on 20 lines: at best 65400 a spin, sixteen times over in the feature.
constexpr std::int32_t kLargest = 16 * 65400;

struct FullRecordCase {
    const char* name;
    std::int32_t credit, invested, won, wagered, games;
};

struct FullCredit : StartedMachine {};

class FullRecord : public StartedMachine, public ::testing::WithParamInterface<FullRecordCase> {};

TEST_P(FullRecord, RefusesTheBetWithABoxAndChangesNothing)
{
    const FullRecordCase c = GetParam();
    PlayerRecord& p = m.program.player;
    p.amountInvested = c.invested;
    p.totalWon = c.won;
    p.totalWagered = c.wagered;
    p.gamesPlayed = c.games;
    m.giveCredit(c.credit);
    const PlayerRecord before = p;
    m.scriptSpin(stops::kLineOne);

    m.click(w().play[6]);
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    const auto& box = m.tp.messages.shown[0];
    EXPECT_EQ(box.text, dak::creditFullText());
    EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Information);
    EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
    EXPECT_EQ(box.owner, &w());
    EXPECT_EQ(p, before);
    EXPECT_EQ(m.tp.random.draws(), 0) << "no spin";
    EXPECT_EQ(m.clipsPlayed(), QList<int>{119}) << "the press's click only";
    EXPECT_FALSE(w().pannomoney->isVisible());
    EXPECT_TRUE(w().play[1]->isEnabled());
    EXPECT_EQ(w().PANELBANK->text(), QString::number(c.credit));

    // The bet stays chosen: the space bar asks again, and is told again.
    m.key(' ');
    EXPECT_EQ(m.tp.messages.shown.size(), 2);
    EXPECT_EQ(p, before);
    EXPECT_EQ(m.tp.random.draws(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Credit, FullRecord,
    ::testing::Values(
        // A record that adds up, its credit ten coins short of the top.
        FullRecordCase{"CreditNearTheTop", 2147483637, 2146483637, 1000000, 0, 0},
        FullRecordCase{"CreditOneCoinShortOfTheLargestWin", kMax - kLargest + 401, 0, 0, 0, 0},
        FullRecordCase{"TotalWonCouldNotTakeTheLargestWin", 5000, 0, kMax - kLargest + 1, 0, 0},
        FullRecordCase{"TotalWageredCouldNotTakeTheBet", 5000, 0, 0, kMax - 399, 0},
        FullRecordCase{"GamesPlayedAtTheTop", 5000, 0, 0, 0, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the record just holds it, the bet is played as usual.
TEST_F(FullCredit, ABetTheRecordJustHoldsIsPlayed)
{
    PlayerRecord& p = m.program.player;
    p.totalWon = kMax - kLargest;
    p.totalWagered = kMax - 400;
    p.gamesPlayed = kMax - 1;
    m.giveCredit(kMax - kLargest + 400);
    m.scriptSpin(stops::kLosing, 0.0);
    m.click(w().play[6]);
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    EXPECT_EQ(m.tp.random.draws(), 6);
    EXPECT_EQ(p.bankCredit, kMax - kLargest);
    EXPECT_EQ(p.totalWagered, kMax);
    EXPECT_EQ(p.gamesPlayed, kMax);
}

// Fast Money pressed while a spin lets events run: taken only when the
// credit still holds the spin's largest win beside it.
class FastMoneyBesideASpin : public StartedMachine, public ::testing::WithParamInterface<bool> {};

TEST_P(FastMoneyBesideASpin, KeepsRoomForTheSpinsLargestWin)
{
    const bool fits = GetParam();
    const std::int32_t credit = kMax - kLargest - 5000 + (fits ? 0 : 1);
    m.giveCredit(credit);
    m.scriptSpin(stops::kLosing);
    bool pressed = false;
    m.tp.pacer.onDoEvents = [&] {
        if (!pressed) {
            pressed = true;
            m.click(w().btnfastmoney);
        }
    };
    m.click(w().play[6]);
    ASSERT_TRUE(pressed);
    const std::int32_t coins = fits ? 5000 : 0;
    EXPECT_EQ(m.program.player.bankCredit, credit - 400 + coins);
    EXPECT_EQ(m.program.player.amountInvested, coins);
    // Between spins the same press is taken.
    if (!fits) {
        m.click(w().btnfastmoney);
        EXPECT_EQ(m.program.player.bankCredit, credit - 400 + 5000);
    }
}

INSTANTIATE_TEST_SUITE_P(Credit, FastMoneyBesideASpin, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Fits" : "Refused"; });

// Should a win still find no room (here the record is put near the top in
// the middle of play), it is neither paid nor counted, and the player is
// told once play stops: after a normal spin, or at the free spins' take-win.
TEST_F(FullCredit, AWinThatCouldNotBePaidIsToldAndNotCounted)
{
    PlayerRecord& p = m.program.player;
    m.giveCredit(1000);
    // A normal spin: the credit fills up while the reels are drawn.
    m.scriptSpin(stops::kLineOne);
    bool filled = false;
    m.tp.pacer.onDoEvents = [&] {
        if (!filled) {
            filled = true;
            p.bankCredit = kMax - 4;
        }
    };
    m.click(w().play[1]);
    m.tp.pacer.onDoEvents = nullptr;
    EXPECT_EQ(p.bankCredit, kMax - 24);
    EXPECT_EQ(p.totalWon, 0);
    EXPECT_EQ(w().state.lastWin, 0);
    EXPECT_FALSE(w().doublebutton->isEnabled()) << "nothing to gamble";
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("No Win"));
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_EQ(m.tp.messages.shown[0].text, dak::unpaidWinText(5));
    EXPECT_EQ(w().state.unpaidWin, 0) << "told once";

    // The free-spin feature: the total won fills up after the trigger.
    m.tp.messages.shown.clear();
    p.bankCredit = 1000;
    m.scriptSpin(stops::kThreeSphinx, 0.0);
    m.click(w().play[1]);
    ASSERT_TRUE(w().state.freeSpinMode());
    const std::int32_t total = w().state.freeSpinTotal;
    ASSERT_GT(total, 0);
    p.totalWon = kMax - 1;
    for (int spin = 2; spin <= 16; ++spin) {
        for (int i = 0; w().Timerwincounter->isActive() && i < 10000; ++i)
            w().Timerwincounter_Timer();
        m.scriptSpin(spin == 2 ? stops::kLineOne : stops::kLosing, 0.0);
        w().Timerrespin_Timer();
    }
    ASSERT_TRUE(w().takewin->isVisible());
    EXPECT_TRUE(m.tp.messages.shown.isEmpty()) << "nobody is told in the middle of the feature";
    EXPECT_EQ(w().state.freeSpinTotal, total) << "the withheld win is not put aside";
    EXPECT_EQ(p.totalWon, kMax - 1);
    m.click(w().takewin);
    EXPECT_EQ(p.bankCredit, 1000 - 20 + total);
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_EQ(m.tp.messages.shown[0].text, dak::unpaidWinText(5));
}

TEST(FullCreditText, SaysTheCreditIsFull)
{
    EXPECT_TRUE(dak::creditFullText().startsWith(QStringLiteral("The credit is full.\r\r")));
    EXPECT_EQ(dak::unpaidWinText(895),
              QStringLiteral("The credit is full.\r\rA win of 895 coins could not be paid into it, "
                             "and it is not counted in the player's statistics."));
}

} // namespace
