// The win-line display: which line each tick shows, its blink phase, and what
// the segments, the badge and the run's overlays show at that tick.
#include "showfixture.h"

#include "platform/timerenable.h"

namespace {

const std::string kFirstTurn = "010101010";  // after a spin: the first tick is off
const std::string kLaterTurn = "101010100";  // after a full turn: on first, the ninth off

using WinLineDisplayTest = WinShowTest;

} // namespace

TEST_F(WinLineDisplayTest, OneWonLineBlinksOffFirstThenStartsEveryLaterTurnOn)
{
    spin(stops::kLineOne, true);
    ASSERT_TRUE(w().Timer1->isActive());
    expectTurns({{1, 1, kFirstTurn}, {1, 1, kLaterTurn}, {1, 1, kLaterTurn}});
    // Cells of the line beyond the run are never touched.
    EXPECT_FALSE(overlayShown(11));
    EXPECT_FALSE(overlayShown(14));
    EXPECT_TRUE(w().Timer1->isActive());
}

TEST_F(WinLineDisplayTest, EachTickPaintsOnceThenPausesThroughThePacer)
{
    spin(stops::kLineOne, true);
    tick();
    tick();
    EXPECT_EQ(m.tp.pacer.eventPumps, 2);
    EXPECT_EQ(m.tp.pacer.pauses, (QList<int>{150, 150}));
}

TEST_F(WinLineDisplayTest, TwoWonLinesAlternateInAscendingOrderAndWrap)
{
    spin(stops::kLinesOneAndEighteen, true);
    expectTurns({{1, 1, kFirstTurn}, {18, 1, kLaterTurn}, {1, 1, kLaterTurn}, {18, 1, kLaterTurn}});
    // A full turn leaves its badge shown and its segments hidden.
    EXPECT_TRUE(badgeShown(1));
    EXPECT_TRUE(badgeShown(18));
}

TEST_F(WinLineDisplayTest, MaskInTheRunStaysCoveredThroughAndAfterItsTurn)
{
    spin(stops::kLinesOneAndEighteen, true);
    ASSERT_EQ(s().wildCell[1], 2);  // line 1 crosses cell 2 on reel 1
    for (int n = 1; n <= 18; ++n) {
        tick();
        EXPECT_TRUE(overlayShown(2)) << "tick " << n;
    }
    // Line 18's turn has come and gone; line 1's blinking cells end uncovered.
    EXPECT_FALSE(overlayShown(5));
    EXPECT_FALSE(overlayShown(8));
}

TEST_F(WinLineDisplayTest, RunOfTwoTracesTheWholeLineButBlinksOnlyReelsOneAndTwo)
{
    spin(stops::kRunOfTwo, true);
    ASSERT_EQ(s().winLength[18], 2);
    expectTurns({{18, 1, "01"}});
    EXPECT_TRUE(segmentsShown());
    EXPECT_TRUE(overlayShown(1));
    EXPECT_TRUE(overlayShown(4));
    for (int cell : {7, 10, 13})
        EXPECT_FALSE(overlayShown(cell)) << "cell " << cell;
}

TEST_F(WinLineDisplayTest, LinesFourAndTwentyAreTracedInOneColour)
{
    spin(stops::kLinesFourAndTwenty, true);
    expectTurns({{4, 1, kFirstTurn}});
    tick();  // line 20's first tick
    ASSERT_EQ(w().winLines->curLine, 20);
    EXPECT_TRUE(segmentsShown());
    EXPECT_EQ(w().Lineflash[1].BorderColor, QColor(192, 0, 192));
    EXPECT_EQ(lineTrace(4).colour, lineTrace(20).colour);
}

TEST_F(WinLineDisplayTest, LoweredLinesDropAWonLineAtOnceAndLeaveItsBadgeAsItWas)
{
    spin(stops::kLinesOneAndEighteen, true);
    expectTurns({{1, 1, kFirstTurn}, {18, 1, "1"}});
    ASSERT_FALSE(badgeShown(18));

    w().payline_Click(2);  // 5 lines: line 18 is no longer played
    EXPECT_EQ(s().flashPhase, 16);
    expectTurns({{1, 1, kFirstTurn}, {1, 1, kLaterTurn}});
    EXPECT_FALSE(badgeShown(18)) << "stays hidden until the next outcome";
    EXPECT_TRUE(w().Timer1->isActive());
}

TEST_F(WinLineDisplayTest, LoweredLinesWithNoWonLineLeftStopTheDisplayAsItStands)
{
    spin(stops::kRunOfTwo, true);  // only line 18 won
    expectTurns({{18, 1, "01"}});
    ASSERT_TRUE(segmentsShown());

    w().payline_Click(1);
    m.tp.pacer.pauses.clear();
    tick();
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_TRUE(segmentsShown()) << "the segments stay as the last tick left them";
    EXPECT_FALSE(badgeShown(18));
    EXPECT_EQ(s().lineTicks, 2);
    EXPECT_TRUE(m.tp.pacer.pauses.isEmpty());
}

TEST_F(WinLineDisplayTest, TickWithNothingWonStopsTheTimerAndChangesNothing)
{
    spin(stops::kLosing, false);
    EXPECT_FALSE(w().Timer1->isActive());
    setTimerEnabled(w().Timer1, true);
    const auto ticks = s().lineTicks;
    const auto phase = s().flashPhase;
    const auto line = w().winLines->curLine;

    tick();
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_EQ(s().lineTicks, ticks);
    EXPECT_EQ(s().flashPhase, phase);
    EXPECT_EQ(w().winLines->curLine, line);
    EXPECT_FALSE(segmentsShown());
    for (int k = 1; k <= kLines; ++k)
        EXPECT_TRUE(badgeShown(k)) << "badge " << k;
    EXPECT_EQ(m.tp.pacer.eventPumps, 0) << "no events are let run";
    EXPECT_TRUE(m.tp.pacer.pauses.isEmpty()) << "and there is no pause";
}

TEST_F(WinLineDisplayTest, StoppedTurnOfALineThatWinsAgainResumesOffAtTheNextTickNumber)
{
    spin(stops::kLinesOneAndEighteen, true);
    expectTurns({{1, 1, "0101"}});
    spin(stops::kLineOne, true);
    expectTurns({{1, 5, "01010"}, {1, 1, kLaterTurn}});
}

TEST_F(WinLineDisplayTest, LineShownLastThatDoesNotWinAgainPassesToTheNextWonLineWrapping)
{
    spin(stops::kLinesOneAndEighteen, true);
    expectTurns({{1, 1, kFirstTurn}, {18, 1, "101"}});
    spin(stops::kLineOne, true);
    expectTurns({{1, 1, kFirstTurn}});
}

TEST_F(WinLineDisplayTest, BetPressedWhileATickLetsEventsRunLeavesTheSpinsScreenStanding)
{
    spin(stops::kLinesOneAndEighteen, true);
    expectTurns({{1, 1, "0"}});
    m.scriptSpin(stops::kLosing, 0.0);  // the rule draws: something was won
    bool pressed = false;
    m.tp.pacer.onDoEvents = [&] {
        if (!pressed) {
            pressed = true;
            w().play_Click(1);
        }
    };
    tick();  // line 1's second tick, an on tick, pumps the press
    m.tp.pacer.onDoEvents = nullptr;

    ASSERT_TRUE(pressed);
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_FALSE(segmentsShown());
    for (int k = 1; k <= kLines; ++k)
        EXPECT_TRUE(badgeShown(k)) << "badge " << k;
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(overlayShown(cell)) << "cell " << cell;
    EXPECT_EQ(s().flashPhase, 21);
    EXPECT_EQ(m.tp.pacer.pauses.back(), 150) << "the tick still ends with its pause";
}
