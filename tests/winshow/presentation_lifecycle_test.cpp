// When the win presentation starts and stops, and what the start of the next
// outcome, a bet press and a line button leave on the screen.
#include "showfixture.h"

namespace {

using PresentationLifecycle = WinShowTest;

// Which presentation timers run: Timer1 steps the win lines, Timer2 the sphinx frames and Timer4
// the mask, as the fixture's tick, scatterTick and wildTick drive them.
struct Running {
    bool lines, scatters, wilds;
    bool operator==(const Running&) const = default;
};

// Lets gtest print a Running in its failure messages.
std::ostream& operator<<(std::ostream& os, const Running& r)
{
    return os << "{lines " << r.lines << ", scatters " << r.scatters << ", wilds " << r.wilds << "}";
}

} // namespace

// The cases run in order on one window, each spin starting from what the last one left. spin()
// scripts the payout draw only when the case wins or something was won before.
TEST_F(PresentationLifecycle, SettlementStartsWhatTheOutcomeHasToShow)
{
    struct Case {
        const char* name;
        std::initializer_list<int> reels;
        int lineButton;  // 5: 20 lines, 1: one line
        bool wins;
        Running running;
    };
    const std::vector<Case> cases = {
        {"nothing", stops::kLosing, 5, false, {false, false, false}},
        {"a line, one sphinx", stops::kLineOne, 5, true, {true, false, false}},
        {"a line and a mask", stops::kLinesOneAndEighteen, 5, true, {true, false, true}},
        {"two sphinxes and a mask, lines won", stops::kWildOutsideRuns, 5, true, {true, true, true}},
        // One line played: line 2 is not looked at, but the sphinxes pay and
        // the mask on unplayed lines still starts its animation.
        {"two sphinxes and a mask on unplayed lines", stops::kWildOutsideRuns, 1, true,
         {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pressed before the spin, so the case's number of lines applies to that outcome.
        w().payline_Click(c.lineButton);
        spin(c.reels, c.wins);
        EXPECT_EQ((Running{w().Timer1->isActive(), w().Timer2->isActive(), w().Timer4->isActive()}),
                  c.running);
    }
}

TEST_F(PresentationLifecycle, NextOutcomeClearsTheDisplayAndStopsEveryPresentationTimer)
{
    spin(stops::kWildInRunTwoScatters, true);
    tick();
    tick();  // an on tick: segments shown, badge 4 hidden, cells covered
    scatterTick();
    ASSERT_TRUE(segmentsShown());
    ASSERT_FALSE(badgeShown(4));

    // Seen from inside the reset, at the first point where it lets events run.
    bool timersStopped = false, segmentsHidden = false, badgesShown = true;
    int pumps = 0;
    m.tp.pacer.onDoEvents = [&] {
        if (++pumps != 1)
            return;
        timersStopped = !w().Timer1->isActive() && !w().Timer2->isActive() && !w().Timer4->isActive();
        segmentsHidden = !segmentsShown();
        for (int k = 1; k <= kLines; ++k)
            badgesShown = badgesShown && badgeShown(k);
        EXPECT_EQ(s().flashPhase, 21);
    };
    spin(stops::kLosing, false);
    // Cleared here because the callback captures locals by reference and must not run once they
    // are gone.
    m.tp.pacer.onDoEvents = nullptr;

    EXPECT_TRUE(timersStopped);
    EXPECT_TRUE(segmentsHidden);
    EXPECT_TRUE(badgesShown);
    // Every overlay is hidden and set back to picture 17 of the image list. Equal cacheKey values
    // mean the same pixmap data, not merely alike pixels.
    for (int cell = 1; cell <= kCells; ++cell) {
        EXPECT_FALSE(overlayShown(cell)) << "cell " << cell;
        EXPECT_EQ(w().flasher[cell]->picture().cacheKey(),
                  w().ImageList1.picture(17).cacheKey())
            << "cell " << cell;
    }
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_FALSE(w().Timer2->isActive());
    EXPECT_FALSE(w().Timer4->isActive());
}

// Five scatter ticks take the frame from 1 to 6, one a tick. The next spin must set it back to 1
// by its first pump, and one tick afterwards gives 2.
TEST_F(PresentationLifecycle, BetPressThatSpinsStopsTheTimersAndRestartsTheScatterFrames)
{
    spin(stops::kWildOutsideRuns, true);
    for (int n = 0; n < 5; ++n)
        scatterTick();
    ASSERT_EQ(s().scatterFrame, 6);

    // Seen when the spin first lets events run.
    Running atReset{true, true, true};
    // atReset starts all true, so a spin that never pumped leaves the expectation failing.
    int frameAtReset = 0;
    bool first = true;
    m.tp.pacer.onDoEvents = [&] {
        if (!first)
            return;
        first = false;
        atReset = {w().Timer1->isActive(), w().Timer2->isActive(), w().Timer4->isActive()};
        frameAtReset = s().scatterFrame;
    };
    spin(stops::kWildOutsideRuns, true);
    m.tp.pacer.onDoEvents = nullptr;
    EXPECT_EQ(atReset, (Running{false, false, false}));
    EXPECT_EQ(frameAtReset, 1);
    scatterTick();
    EXPECT_EQ(s().scatterFrame, 2);
}

TEST_F(PresentationLifecycle, BetRefusedForLackOfCreditLeavesEverythingRunning)
{
    spin(stops::kWildInRunTwoScatters, true);
    tick();
    tick();
    for (int n = 0; n < 4; ++n)
        scatterTick();
    const int frame = s().scatterFrame;
    m.giveCredit(10);

    w().play_Click(6);  // 20 a line on 20 lines
    ASSERT_TRUE(shown(w().pannomoney));
    EXPECT_EQ((Running{w().Timer1->isActive(), w().Timer2->isActive(), w().Timer4->isActive()}),
              (Running{true, true, true}));
    EXPECT_EQ(s().scatterFrame, frame);
    EXPECT_TRUE(segmentsShown());
    expectTurns({{4, 3, "0"}});
}

TEST_F(PresentationLifecycle, LineButtonRepaintsTheBadgesHidesTheOverlaysAndStopsNothing)
{
    spin(stops::kWildInRunTwoScatters, true);
    tick();
    tick();
    scatterTick();

    w().payline_Click(3);  // 10 lines
    EXPECT_EQ(s().linesPlayed, 10);
    EXPECT_EQ(s().flashPhase, 16);
    // Played lines show badge picture k, the rest picture k + kLines. With 10 lines played, badge
    // 11 shows picture 31.
    for (int k = 1; k <= kLines; ++k)
        EXPECT_EQ(w().l[k]->pixmap().cacheKey(),
                  w().linepics.picture(k <= 10 ? k : k + kLines).cacheKey())
            << "badge " << k;
    // The overlays are hidden even though the segments stay up.
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(overlayShown(cell)) << "cell " << cell;
    EXPECT_TRUE(segmentsShown()) << "the line button leaves the segments alone";
    EXPECT_FALSE(badgeShown(4)) << "and the badges' visibility";
    EXPECT_EQ((Running{w().Timer1->isActive(), w().Timer2->isActive(), w().Timer4->isActive()}),
              (Running{true, true, true}));
    // Line 4 goes on; lines 14 and 20 are no longer played.
    expectTurns({{4, 3, "0101010"}, {4, 1, "1"}});
}
