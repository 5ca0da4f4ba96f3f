// The scatter and wild animations: their frames, the overlays they paint and
// which of those overlays are seen.
#include "showfixture.h"

namespace {

// Pictures are compared by cache key, so a match means the overlay holds the image list's own
// picture, not merely one that looks the same.
struct SymbolAnimationsTest : WinShowTest {
    qint64 overlayPicture(int cell)
    {
        // The flasher is indexed by cell number, and the tests use cells 1 to kCells.
        return w().flasher[cell]->picture().cacheKey();
    }
    qint64 scatterPicture(int frame) { return w().ImageList1.picture(frame).cacheKey(); }
    qint64 wildPicture(int frame) { return w().ImageList2.picture(frame).cacheKey(); }
};

} // namespace

TEST_F(SymbolAnimationsTest, ScattersShowFramesTwoToSixteenThenOneAllInStep)
{
    spin(stops::kWildOutsideRuns, true);
    ASSERT_EQ(s().scatterCell[2], 5);
    ASSERT_EQ(s().scatterCell[4], 12);
    ASSERT_TRUE(w().Timer2->isActive());
    EXPECT_EQ(s().scatterFrame, 1);

    // The frame starts at 1 after the spin and steps by one each scatter tick, so 16 goes back to
    // 1; the seventeenth tick checks that the wrap carries on to 2.
    const std::vector<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2};
    for (size_t n = 0; n < expected.size(); ++n) {
        scatterTick();
        SCOPED_TRACE(::testing::Message() << "scatter tick " << n + 1);
        EXPECT_EQ(s().scatterFrame, expected[n]);
        // Both scatter cells must show the same frame on every tick, so they never drift apart.
        for (int cell : {5, 12}) {
            EXPECT_TRUE(overlayShown(cell)) << "cell " << cell;
            EXPECT_EQ(overlayPicture(cell), scatterPicture(expected[n])) << "cell " << cell;
        }
    }
}

TEST_F(SymbolAnimationsTest, MaskOutsideEveryRunAnimatesUnseen)
{
    spin(stops::kWildOutsideRuns, true);
    ASSERT_EQ(s().wildCell[3], 9);
    ASSERT_TRUE(w().Timer4->isActive());
    const int start = w().animations->wildFrame;
    // Two full turns of line 2's display, with the wild ticks between.
    for (int n = 1; n <= 18; ++n) {
        tick();
        wildTick();
        // The wild frame cycles 1 to 11 from its starting value: with start 11, n = 1 gives (11 +
        // 0) % 11 + 1 = 1; with start 4 it gives 5.
        const int frame = (start + n - 1) % 11 + 1;
        EXPECT_EQ(w().animations->wildFrame, frame);
        EXPECT_EQ(overlayPicture(9), wildPicture(frame)) << "wild tick " << n;
        // The mask's picture keeps advancing even though no won run includes its cell and it is
        // never shown.
        EXPECT_FALSE(overlayShown(9)) << "wild tick " << n;
    }
}

TEST_F(SymbolAnimationsTest, WildFramesRunOneToElevenAndGoOnAcrossSpins)
{
    spin(stops::kLinesOneAndEighteen, true);
    // After this spin the counter is still 0, so the first wild tick shows frame 1, and the
    // thirteenth tick wraps 11 back through 1 to 2.
    ASSERT_EQ(w().animations->wildFrame, 0);
    std::vector<int> seen;
    for (int n = 0; n < 13; ++n) {
        wildTick();
        seen.push_back(w().animations->wildFrame);
        EXPECT_EQ(overlayPicture(2), wildPicture(seen.back()));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));

    // A new spin does not reset the wild counter: it goes on from 2 to 3.
    spin(stops::kLinesOneAndEighteen, true);
    wildTick();
    EXPECT_EQ(w().animations->wildFrame, 3);
}

TEST_F(SymbolAnimationsTest, MaskInAShownRunAnimatesInSightWhileOtherLinesShow)
{
    spin(stops::kWildInRunTwoScatters, true);
    ASSERT_EQ(s().wildCell[3], 9);
    ASSERT_EQ(s().lineWon[4], 4);
    tick();  // line 4's first tick, an off tick, already shows its mask
    EXPECT_TRUE(overlayShown(9));
    for (int n = 1; n <= 20; ++n) {  // into lines 14 and 20
        tick();
        wildTick();
        EXPECT_TRUE(overlayShown(9)) << "tick " << n;
        EXPECT_EQ(overlayPicture(9), wildPicture(w().animations->wildFrame));
    }
    EXPECT_EQ(w().winLines->curLine, 20);
}

TEST_F(SymbolAnimationsTest, LineButtonHidesOverlaysScattersReturnAtTheirNextTickMaskAtTheDisplays)
{
    spin(stops::kWildInRunTwoScatters, true);
    tick();
    scatterTick();
    wildTick();
    ASSERT_TRUE(overlayShown(9));
    ASSERT_TRUE(overlayShown(4));
    ASSERT_TRUE(overlayShown(13));

    // The line button hides every overlay at once, but all three timers keep running.
    w().payline_Click(5);
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(overlayShown(cell)) << "cell " << cell;
    EXPECT_TRUE(w().Timer1->isActive());
    EXPECT_TRUE(w().Timer2->isActive());
    EXPECT_TRUE(w().Timer4->isActive());

    scatterTick();
    wildTick();
    EXPECT_TRUE(overlayShown(4));
    EXPECT_TRUE(overlayShown(13));
    EXPECT_EQ(overlayPicture(4), scatterPicture(s().scatterFrame));
    // Scatters come back at their own next tick, but the mask returns only at the next win-line
    // tick.
    EXPECT_FALSE(overlayShown(9)) << "the mask waits for the win-line display";

    tick();  // line 4, an off tick after the line button
    EXPECT_EQ(w().winLines->curLine, 4);
    EXPECT_TRUE(overlayShown(9));
}

TEST_F(SymbolAnimationsTest, TickWithNoScatterOrMaskChangesOnlyItsCounter)
{
    spin(stops::kLosing, false);
    EXPECT_FALSE(w().Timer2->isActive());
    EXPECT_FALSE(w().Timer4->isActive());
    const int wild = w().animations->wildFrame;
    scatterTick();
    wildTick();
    // With no timer running, a direct tick still moves the scatter counter from 1 to 2 and the
    // wild counter by one, wrapping 11 to 1.
    EXPECT_EQ(s().scatterFrame, 2);
    EXPECT_EQ(w().animations->wildFrame, wild % 11 + 1);
    for (int cell = 1; cell <= kCells; ++cell) {
        EXPECT_FALSE(overlayShown(cell)) << "cell " << cell;
        // No overlay is repainted: each keeps the list's picture 17, outside the 1 to 16 cycle.
        EXPECT_EQ(overlayPicture(cell), scatterPicture(17)) << "cell " << cell;
    }
}
