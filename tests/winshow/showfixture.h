#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "machine/reels.h"
#include "support/machinefixture.h"
#include "winshow/linetable.h"
#include "winshow/symbolanimations.h"
#include "winshow/winlinedisplay.h"

// More reel stops for the win presentation (see the fixture for the others).
namespace stops {
// Runs of 3 on lines 1 and 18; the mask in cell 2 lies in line 1's run.
constexpr std::initializer_list<int> kLinesOneAndEighteen = {20, 3, 2, 6, 20};
// A scarab run of 2 on line 18 only (cells 1, 4).
constexpr std::initializer_list<int> kRunOfTwo = {22, 19, 21, 13, 17};
// Runs of 3 on lines 4 and 20; the mask in cell 9 lies in both runs.
constexpr std::initializer_list<int> kLinesFourAndTwenty = {15, 18, 9, 3, 21};
// Runs of 3 on lines 4, 14 and 20; the mask in cell 9 lies in the runs of 4
// and 20; sphinxes in cells 4 and 13.
constexpr std::initializer_list<int> kWildInRunTwoScatters = {14, 7, 9, 4, 9};
// A run of 3 on line 2 only (cells 1, 6, 7); the mask in cell 9 lies in no
// run; sphinxes in cells 5 and 12.
constexpr std::initializer_list<int> kWildOutsideRuns = {14, 8, 9, 7, 3};
} // namespace stops

// One turn of the win-line display as it should be seen: the line, the tick
// number of its first tick and the phase of each tick ('1' on, '0' off).
struct Turn {
    int line;
    int firstTick;
    std::string phases;
};

// The real main window after start-up, with the win presentation's handlers
// driven directly.
class WinShowTest : public ::testing::Test {
protected:
    MachineFixture m;
    dak& w() { return *m.w; }
    MachineState& s() { return m.w->state; }

    void SetUp() override
    {
        m.start();
        m.giveCredit(100000);
    }

    // A spin at the given bet button (bet per line 1 by default). The payout
    // rule's draw (0: the spin stands) is scripted only when the rule draws,
    // that is once anything has been won.
    void spin(std::initializer_list<int> reelStops, bool wins, int button = 1)
    {
        const bool drawn = wins || m.program.player.totalWon != 0;
        m.scriptSpin(reelStops, drawn ? std::optional<double>(0.0) : std::nullopt);
        w().play_Click(button);
        ASSERT_TRUE(m.tp.random.exhausted()) << "the script was not used up";
        m.tp.pacer.pauses.clear();
        m.tp.pacer.eventPumps = 0;
    }

    void tick() { w().winLines->Timer1_Timer(); }
    void scatterTick() { w().animations->Timer2_Timer(); }
    void wildTick() { w().animations->Timer4_Timer(); }

    static bool shown(const QWidget* c) { return !c->isHidden(); }
    bool overlayShown(int cell) { return shown(w().flasher[cell]); }
    bool badgeShown(int line) { return shown(w().l[line]); }

    // The six segments agree on their visibility; returns it.
    bool segmentsShown()
    {
        const bool first = w().Lineflash[1].isVisible();
        for (int k = 2; k <= kLineSegments; ++k)
            EXPECT_EQ(w().Lineflash[k].isVisible(), first) << "segment " << k;
        return first;
    }

    // What one tick of the display must leave: the line on display at the
    // tick number, its segments placed and coloured, shown on an on tick;
    // its badge shown on an off tick; the run's cells covered on an on tick,
    // a mask in the run covered on every tick.
    void expectTick(int line, int tickNo, bool on)
    {
        EXPECT_EQ(w().winLines->curLine, line);
        EXPECT_EQ(s().lineTicks, tickNo);
        EXPECT_EQ(s().flashPhase, on ? 1 : 0);
        const LineTrace& trace = lineTrace(line);
        for (int k = 1; k <= kLineSegments; ++k) {
            const LineControl& seg = w().Lineflash[k];
            const LineSegment& g = trace.segments[static_cast<size_t>(k - 1)];
            EXPECT_EQ(seg.isVisible(), on) << "segment " << k;
            EXPECT_EQ(seg.BorderColor, trace.colour) << "segment " << k;
            EXPECT_EQ((std::vector{seg.X1, seg.Y1, seg.X2, seg.Y2}),
                      (std::vector{g.x1, g.y1, g.x2, g.y2}))
                << "segment " << k;
        }
        EXPECT_EQ(badgeShown(line), !on) << "badge " << line;
        const int run = s().winLength[line];
        for (int r = 1; r <= run; ++r) {
            const int cell = lineCell(line, r);
            const bool wild = s().wildCell[r] == cell;
            EXPECT_EQ(overlayShown(cell), on || wild) << "cell " << cell;
        }
    }

    // Ticks through the turns, checking every tick.
    void expectTurns(const std::vector<Turn>& turns)
    {
        int n = 0;
        for (const Turn& t : turns) {
            for (size_t i = 0; i < t.phases.size(); ++i) {
                ++n;
                tick();
                SCOPED_TRACE(::testing::Message() << "tick " << n << " (line " << t.line
                                                  << ", turn tick " << t.firstTick + int(i) << ")");
                expectTick(t.line, t.firstTick + static_cast<int>(i), t.phases[i] == '1');
            }
        }
    }
};
