/*
 * Drives the machine window through whole spins from its bet and line buttons, with the fixture
 * scripting the reel stops and the payout draw beforehand. Each script has to be queued before the
 * click, because the click consumes the draws. Each test then checks the player record, the meter
 * labels, the timers, the clips played and the pauses the pacer recorded. The Spin fixture
 * rebuilds the expected pauses from the same animation plan the spin uses, and the expected strip
 * offsets from the scripted stops, so these checks follow the real pacing. The dollar texts are
 * credits divided by 100, so a credit of 60 reads "$ 0.6".
 */
#include <gtest/gtest.h>

#include "machine/reelanimation.h"
#include "machine/reelwindow.h"
#include "support/machinefixture.h"

namespace {

// Fixture with two helpers that turn state the test already knows into the exact values a finished
// spin should have left behind.
struct Spin : StartedMachine {
    // The pauses the reel animation of the spin on show asks for.
    QList<int> animationPauses()
    {
        // The input is read from the window after the spin has ended, so the plan is rebuilt from
        // the offsets and scatter result of the spin that was actually shown.
        ReelAnimationInput in;
        in.reelOffset = w().state.reelOffset;
        in.reelSpeed = m.program.player.reelSpeed;
        in.scatterCell = w().state.scatterCell;
        in.scatterCount = w().state.scatterCount;
        QList<int> out;
        // Only Pause steps are kept, in plan order, so the result compares element by element with
        // the pacer's list of pauses.
        for (const AnimStep& s : reelAnimationPlan(in))
            if (s.kind == AnimStep::Kind::Pause)
                out.append(s.value);
        return out;
    }
    // Index 0 stays zero because reels are numbered from 1. Stop s gives offset -1500*s, so the
    // stops {2, 5, …} give out[1] = -3000 and out[2] = -7500.
    std::array<std::int32_t, kReels + 1> offsetsOf(std::initializer_list<int> stops)
    {
        std::array<std::int32_t, kReels + 1> out{};
        int r = 1;
        for (int s : stops)
            out[static_cast<size_t>(r++)] = -1500 * s;
        return out;
    }
};

} // namespace

TEST_F(Spin, LosingSpinTakesTheBetAndShowsNoWin)
{
    m.giveCredit(100);
    m.scriptSpin(stops::kLosing);
    // A bet of 2 on 20 lines is 40 credits, so the credit goes from 100 to 60 and LABLAST shows
    // 40.
    m.click(w().play[2]);  // bet 2 on 20 lines
    EXPECT_EQ(w().state.betPerLine, 2);
    EXPECT_EQ(m.program.player.bankCredit, 60);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("60"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 0.6"));
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("40"));
    EXPECT_EQ(w().lbllast->text(), QStringLiteral("$ 0.4"));
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("No Win"));
    EXPECT_EQ(w().lblwin->text(), QStringLiteral(" "));
    EXPECT_EQ(w().state.lastWin, 0);
    EXPECT_EQ(w().state.winCounterStep, 0);
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.totalWagered, 40);
    EXPECT_EQ(m.program.player.totalWon, 0);
    // After a loss the double button stays on screen but cannot be pressed.
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_TRUE(w().doublebutton->isVisible());
    EXPECT_FALSE(w().Timerwincounter->isActive());
    EXPECT_FALSE(w().Timer1->isActive());
    // The click, then a stop sound per reel and no win sound.
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 113, 113, 113, 113, 113}));
    // Pauses equal to the plan show that the animation was paced step by step from
    // reelAnimationPlan.
    EXPECT_EQ(m.tp.pacer.pauses, animationPauses());
    EXPECT_EQ(m.stripTops(), offsetsOf(stops::kLosing));
    // Every button is enabled again and keyLock is back to 0, so the next press is accepted.
    for (int i = 1; i <= kBetButtons; ++i)
        EXPECT_TRUE(w().play[i]->isEnabled());
    for (int i = 1; i <= kLineButtons; ++i)
        EXPECT_TRUE(w().payline[i]->isEnabled());
    EXPECT_TRUE(w().COINSIN->isEnabled());
    EXPECT_EQ(w().state.keyLock, 0);
}

TEST_F(Spin, WinningSpinBooksTheWinAndCountsItUp)
{
    m.giveCredit(100);
    // A payout draw of 0.0 keeps the spin's result.
    m.scriptSpin(stops::kLineOne, 0.0);
    m.click(w().play[1]);
    EXPECT_EQ(w().state.lastWin, 5);
    EXPECT_EQ(w().state.lineWon[1], 1);
    EXPECT_EQ(w().state.winLength[1], 3);
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("20"));
    EXPECT_EQ(w().lbllast->text(), QStringLiteral("$ 0.2"));
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("Good Luck"));
    // The credit after the bet shows until the count ends.
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("80"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 0.8"));
    // The record already holds 80 + 5 = 85, while PANELBANK still shows 80 until the counter
    // finishes.
    EXPECT_EQ(m.program.player.bankCredit, 85);
    EXPECT_EQ(m.program.player.totalWon, 5);
    EXPECT_EQ(m.program.player.totalWagered, 20);
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 113, 113, 113, 113, 113, 109}));
    EXPECT_TRUE(w().Timerwincounter->isActive());
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_TRUE(w().doublebutton->isEnabled());

    // The counter's handler is called directly until its timer stops; the cap of 100 ticks keeps a
    // counter that never stops from hanging the test.
    for (int tick = 0; tick < 100 && w().Timerwincounter->isActive(); ++tick)
        w().Timerwincounter_Timer();
    EXPECT_FALSE(w().Timerwincounter->isActive());
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("5"));
    EXPECT_EQ(w().lblwin->text(), QStringLiteral("$ 0.05"));
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("85"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 0.85"));
}

TEST_F(Spin, SpinRejectedByThePayoutRuleLeavesNoTrace)
{
    m.giveCredit(100);
    ASSERT_EQ(m.program.player.machinePay, 3);
    // Scripts are consumed in order: the first result is rejected and the second becomes the spin
    // the player sees.
    m.scriptSpin(stops::kBigWin, 0.5);       // 260 is above 38 and the draw gives 2: thrown away
    m.scriptSpin(stops::kLineOne, 0.9);  // 5 is not above 38: stands
    const auto designTops = m.stripTops();
    QList<std::array<std::int32_t, kReels + 1>> topsAtPumps;
    // Records the strip offsets at every event pump so the test can tell whether the rejected
    // result ever reached the reels.
    m.tp.pacer.onDoEvents = [&] { topsAtPumps.append(m.stripTops()); };

    m.click(w().play[1]);

    // Each spin takes five stops and one payout draw, so two spins take 12 draws; exhausted()
    // shows that nothing scripted is left over.
    EXPECT_EQ(m.tp.random.draws(), 12);
    EXPECT_TRUE(m.tp.random.exhausted());
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.totalWagered, 20);
    EXPECT_EQ(m.program.player.totalWon, 5);
    EXPECT_EQ(m.program.player.bankCredit, 85);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("80"));
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("20"));
    EXPECT_EQ(w().state.lastWin, 5);
    for (int line = 1; line <= kLines; ++line) {
        EXPECT_EQ(w().state.lineWon[line], line == 1 ? 1 : 0) << line;
        EXPECT_EQ(w().state.winLength[line], line == 1 ? 3 : 0) << line;
    }
    EXPECT_EQ(w().state.scatterCount, 1);
    EXPECT_FALSE(w().Timer2->isActive());
    // Only the spin on show moved the reels and sounded.
    EXPECT_EQ(m.stripTops(), offsetsOf(stops::kLineOne));
    EXPECT_EQ(m.tp.pacer.pauses, animationPauses());
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 113, 113, 113, 113, 113, 109}));
    // Two resets of three pumps each and the pump before the animation all
    // saw the reels where they stood before the spin.
    ASSERT_GE(topsAtPumps.size(), 7);
    // Every one of these pumps matching the offsets taken before the click shows that the rejected
    // spin never moved a reel.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(topsAtPumps[i], designTops) << i;
}

TEST_F(Spin, FreeSpinTriggerHidesTheButtonsAndSwitchesTheSpaceBarOff)
{
    m.giveCredit(100);
    m.scriptSpin(stops::kThreeSphinx, 0.0);  // wins 100: the payout rule's draw keeps it
    m.click(w().play[1]);

    // The triggering spin counts as the first of the 16, which is why the label shows 15
    // remaining.
    EXPECT_EQ(w().state.freeSpinsAwarded, 16);
    EXPECT_EQ(w().state.freeSpinsPlayed, 1);
    EXPECT_FALSE(w().keyPreview);
    // The buttons are hidden but stay enabled; the free-feature tests show the re-spin timer
    // pressing a hidden bet button.
    for (int i = 1; i <= kBetButtons; ++i) {
        EXPECT_FALSE(w().play[i]->isVisible()) << i;
        EXPECT_TRUE(w().play[i]->isEnabled()) << i;
    }
    for (int i = 1; i <= kLineButtons; ++i) {
        EXPECT_FALSE(w().payline[i]->isVisible()) << i;
        EXPECT_TRUE(w().payline[i]->isEnabled()) << i;
    }
    EXPECT_FALSE(w().COINSIN->isVisible());
    EXPECT_TRUE(w().COINSIN->isEnabled());
    EXPECT_FALSE(w().btnfastmoney->isVisible());
    EXPECT_FALSE(w().doublebutton->isVisible());
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_TRUE(w().spinsleft->isVisible());
    EXPECT_EQ(w().spinsleft->text(), QStringLiteral("     Freespins Remaining  15"));
    // The bet comes back; the win waits in the feature's total.
    EXPECT_EQ(m.program.player.bankCredit, 100);
    EXPECT_EQ(w().state.freeSpinTotal, 100);
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("100"));
    EXPECT_EQ(w().lblwin->text(), QStringLiteral("$ 1"));
    EXPECT_TRUE(m.tp.pacer.pauses.contains(2000));
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 113, 113, 113, 113, 113, 102, -104}));
    EXPECT_TRUE(w().Timerwincounter->isActive());

    // The space bar no longer reaches the key handler.
    const int draws = m.tp.random.draws();
    const auto lock = w().state.keyLock;
    m.key(' ');
    EXPECT_EQ(m.tp.random.draws(), draws);
    EXPECT_EQ(w().state.keyLock, lock);
    EXPECT_EQ(w().state.freeSpinsPlayed, 1);
}

// Lines chosen by each line button: played badges coloured, the rest white.
class LineButtons : public Spin, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Each button maps to a line count. Badge k uses picture k when k is played and picture k+20
// otherwise; with button 2 (5 lines), badges 1–5 use pictures 1–5 and badge 6 uses picture 26.
TEST_P(LineButtons, ColourThePlayedLinesOnly)
{
    const auto [button, lines] = GetParam();
    m.giveCredit(100);
    m.click(w().payline[button]);
    EXPECT_EQ(w().state.linesPlayed, lines);
    EXPECT_EQ(w().state.flashPhase, 16);
    // Choosing lines only sets the lines: no bet is taken, no spin runs and only the click sounds.
    EXPECT_EQ(w().state.betPerLine, 0);
    EXPECT_EQ(m.program.player.bankCredit, 100);
    EXPECT_EQ(m.clipsPlayed(), QList<int>{119});
    for (int k = 1; k <= kLines; ++k) {
        const int picture = k <= lines ? k : k + 20;
        EXPECT_EQ(w().l[k]->pixmap().toImage(), w().linepics.picture(picture).toImage())
            << "badge " << k << " after " << lines << " lines";
    }
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(w().flasher[cell]->isVisible());
}

// The five line buttons give 1, 5, 10, 15 and 20 lines.
INSTANTIATE_TEST_SUITE_P(Spin, LineButtons,
                         ::testing::Values(std::pair{1, 1}, std::pair{2, 5}, std::pair{3, 10},
                                           std::pair{4, 15}, std::pair{5, 20}));

// Without this check, ColourThePlayedLinesOnly would also pass if the coloured and white pictures
// were identical.
TEST_F(Spin, LineBadgesColouredAndWhiteDiffer)
{
    for (int k = 1; k <= kLines; ++k)
        EXPECT_NE(w().linepics.picture(k).toImage(), w().linepics.picture(k + 20).toImage()) << k;
}

TEST_F(Spin, FewerLinesTakeASmallerBet)
{
    m.giveCredit(100);
    m.click(w().payline[2]);  // 5 lines
    m.scriptSpin(stops::kLosing);
    m.click(w().play[3]);     // bet 3
    // 5 lines at a bet of 3 is 15 credits, so 100 becomes 85.
    EXPECT_EQ(m.program.player.bankCredit, 85);
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("15"));
    EXPECT_EQ(w().lbllast->text(), QStringLiteral("$ 0.15"));
    // Back to 20 lines: every badge coloured again.
    m.click(w().payline[5]);
    for (int k = 1; k <= kLines; ++k)
        EXPECT_EQ(w().l[k]->pixmap().toImage(), w().linepics.picture(k).toImage()) << k;
}

TEST_F(Spin, IsUnderWayFromTheBetPressUntilTheButtonsAreBack)
{
    m.giveCredit(100);
    m.scriptSpin(stops::kLosing);
    QList<bool> seen;
    // Every pump during the press records spinning(), so one false entry would show the flag
    // dropped before the buttons came back.
    m.tp.pacer.onDoEvents = [&] { seen.append(w().spinning()); };
    EXPECT_FALSE(w().spinning());
    m.click(w().play[1]);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.contains(false));
    EXPECT_FALSE(w().spinning());
    // A press refused for lack of credit starts nothing.
    m.giveCredit(0);
    seen.clear();
    m.click(w().play[1]);
    // With no credit the press pumps no events at all, so the refused press never started a spin.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_FALSE(w().spinning());
}
