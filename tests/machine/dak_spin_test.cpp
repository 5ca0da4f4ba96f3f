#include <gtest/gtest.h>

#include "machine/reelwindow.h"
#include "support/machinefixture.h"

namespace {

// Stops chosen from the strips: a spin that pays nothing on any line, and
// one that pays a three-of-a-kind (5 coins a coin) on line 1 only.
constexpr std::initializer_list<int> kLosing = {16, 15, 16, 21, 13};
constexpr std::initializer_list<int> kLineOneWins = {5, 19, 20, 5, 22};

struct Spin : ::testing::Test {
    MachineFixture m;
    dak& w() { return *m.w; }
    void SetUp() override { m.start(); }
};

} // namespace

TEST_F(Spin, LosingSpinTakesTheBetAndShowsNoWin)
{
    m.giveCredit(100);
    m.scriptSpin(kLosing);
    w().play_Click(2);  // bet 2 on 20 lines
    EXPECT_EQ(w().state.betPerLine, 2);
    EXPECT_EQ(m.program.player.bankCredit, 60);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("60"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 0.6"));
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("40"));
    EXPECT_EQ(w().lbllast->text(), QStringLiteral("$ 0.4"));
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("No Win"));
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.totalWagered, 40);
    EXPECT_EQ(m.program.player.totalWon, 0);
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_FALSE(w().Timerwincounter->isActive());
    for (int r = 1; r <= kReels; ++r)
        EXPECT_EQ(w().Picture[r]->stripTop(), w().state.reelOffset[r]);
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(w().play[i]->isEnabled());
}

TEST_F(Spin, WinningSpinBooksTheWinAndCountsItUp)
{
    m.giveCredit(100);
    m.scriptSpin(kLineOneWins, 0.0);
    w().play_Click(1);
    EXPECT_EQ(w().state.lastWin, 5);
    EXPECT_EQ(w().state.lineWon[1], 1);
    EXPECT_EQ(w().state.winLength[1], 3);
    // The credit after the bet shows until the count ends.
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("80"));
    EXPECT_EQ(m.program.player.bankCredit, 85);
    EXPECT_TRUE(w().Timerwincounter->isActive());
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_TRUE(w().doublebutton->isEnabled());
    EXPECT_EQ(m.program.player.totalWon, 5);
}

TEST_F(Spin, RefusedBetShowsThePanelAndKeepsTheBet)
{
    m.giveCredit(399);
    w().play_Click(6);
    EXPECT_TRUE(w().pannomoney->isVisibleTo(w().client));
    EXPECT_EQ(w().state.betPerLine, 20);
    EXPECT_EQ(m.program.player.gamesPlayed, 0);
    EXPECT_EQ(m.tp.random.draws(), 0);
}
