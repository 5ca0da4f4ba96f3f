// The win counter: the WIN meters counted up tick by tick, the credit shown
// at the end of a normal count, the hand-over to the automatic re-spin at the
// end of a free-spin count.
#include <gtest/gtest.h>

#include <QStringList>

#include "machine/moneytext.h"
#include "machine/wincounter.h"
#include "support/machinefixture.h"

namespace {

// What the meters showed after each tick of one count.
struct Count {
    // Each list gains one entry per tick, in tick order: win is LABWIN, winDollars is lblwin,
    // credit is PANELBANK and creditDollars is Lblcredit.
    QStringList win, winDollars, credit, creditDollars;
    // All four lists grow together in countUp, so the length of win is the number of ticks.
    int ticks() const { return static_cast<int>(win.size()); }
};

// Ticks the counter until it stops itself, as its timer would.
Count countUp(dak& w)
{
    Count c;
    // The handler is called directly for as long as the timer stays active; the guard caps a count
    // that never stops, so the test fails on its expectations instead of hanging.
    for (int guard = 0; w.Timerwincounter->isActive() && guard < 100000; ++guard) {
        w.Timerwincounter_Timer();
        c.win << w.LABWIN->text();
        c.winDollars << w.lblwin->text();
        c.credit << w.PANELBANK->text();
        c.creditDollars << w.Lblcredit->text();
    }
    return c;
}

QStringList numbers(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out;
}

// Each expected coin text is parsed back to a number and put through dollars(), so the dollar
// meter is checked against that conversion tick by tick.
QStringList dollarTexts(const QStringList& coins)
{
    QStringList out;
    for (const QString& c : coins)
        out << dollars(c.toLongLong());
    return out;
}

struct WinCounter : ::testing::Test {
    MachineFixture m;
    dak& w() { return *m.w; }
    void SetUp() override { m.start(); }

    // The state a settlement leaves for a count: the first step is 1 after a
    // won spin, and the count starts from 0.
    void settled(std::int32_t lastWin, std::int16_t step)
    {
        // The state is written directly instead of spinning; starting the timer afterwards is what
        // lets countUp tick at all.
        w().state.lastWin = lastWin;
        w().state.winCounterStep = step;
        w().state.winCounterValue = 0;
        w().Timerwincounter->start();
    }
    // A spin of a running feature whose win is already in the total.
    void settledFreeSpin(std::int32_t totalBefore, std::int32_t lastWin)
    {
        // With 16 awarded and 5 played the feature is still running, and the total already
        // includes lastWin, yet the count shows totalBefore plus the counted value: 300 and 20
        // count 301 up to 320.
        w().state.freeSpinsAwarded = 16;
        w().state.freeSpinsPlayed = 5;
        w().state.freeSpinTotal = totalBefore + lastWin;
        w().LABWIN->setCaption(QString::number(totalBefore + lastWin));
        // Between spins of the feature the step is 0; a won spin sets 1.
        settled(lastWin, lastWin > 0 ? 1 : 0);
    }
};

// Rows pair the first and last value of each band, so an off-by-one at either edge fails; zero and
// negative counts give step 0 in both tables.
TEST(WinCounterSteps, BandEdgesOfBothTables)
{
    struct Row {
        std::int32_t counted;
        std::int16_t normal, freeSpins;
    };
    const Row rows[] = {
        {-7, 0, 0},     {0, 0, 0},      {1, 1, 1},       {5, 1, 1},       {6, 1, 2},
        {10, 1, 2},     {11, 1, 3},     {15, 1, 3},      {16, 1, 4},      {20, 1, 4},
        {21, 1, 5},     {30, 1, 5},     {31, 1, 6},      {40, 1, 6},      {41, 1, 7},
        {50, 1, 7},     {51, 2, 8},     {100, 2, 8},     {101, 2, 9},     {120, 2, 9},
        {121, 2, 10},   {150, 2, 10},   {151, 4, 11},    {200, 4, 11},    {201, 6, 12},
        {300, 6, 12},   {301, 8, 14},   {450, 8, 14},    {451, 10, 15},   {600, 10, 15},
        {601, 12, 20},  {700, 12, 20},  {701, 14, 100},  {1000, 14, 100}, {1001, 30, 100},
        {1500, 30, 100}, {1501, 50, 200}, {2'000'000'000, 50, 200},
    };
    for (const Row& r : rows) {
        // Streaming the counted value names the failing row.
        EXPECT_EQ(normalCountStep(r.counted), r.normal) << r.counted;
        EXPECT_EQ(freeSpinCountStep(r.counted), r.freeSpins) << r.counted;
    }
}

TEST_F(WinCounter, NormalWinOfHundredCountsUpAndShowsTheCreditOnlyAtTheEnd)
{
    // A winRoll of 1 turns tick-by-tick counting on; the counting-off test sets 0.
    m.program.player.winRoll = 1;
    m.giveCredit(1000);
    w().payline_Click(1);
    m.scriptSpin({5, 19, 20, 5, 22}, 0.0);  // 5 a coin on line 1
    w().play_Click(6);                      // 20 a line: a win of 100
    ASSERT_EQ(w().state.lastWin, 100);
    // 1000 minus the 20 staked; the win is not yet in the credit.
    ASSERT_EQ(w().PANELBANK->text(), QStringLiteral("980"));

    const Count c = countUp(w());

    // Steps 1 count 1 to 51 (normalCountStep(50) is 1), then steps 2 count 53 to 99, and 101 is
    // capped at 100: 50 + 25 + 1 = 76 ticks.
    QStringList expected;
    for (int v = 1; v <= 50; ++v)
        expected << QString::number(v);
    for (int v = 51; v <= 99; v += 2)
        expected << QString::number(v);
    expected << QStringLiteral("100");
    EXPECT_EQ(c.win, expected);
    EXPECT_EQ(c.ticks(), 76);
    EXPECT_EQ(c.winDollars, dollarTexts(expected));
    // Every tick but the last still shows the credit from before the win.
    for (int t = 0; t + 1 < c.ticks(); ++t) {
        EXPECT_EQ(c.credit[t], QStringLiteral("980")) << "tick " << t + 1;
        EXPECT_EQ(c.creditDollars[t], QStringLiteral("$ 9.8")) << "tick " << t + 1;
    }
    // 980 + 100 = 1080, shown only on the final tick.
    EXPECT_EQ(c.credit.last(), QStringLiteral("1080"));
    EXPECT_EQ(c.creditDollars.last(), QStringLiteral("$ 10.8"));
    EXPECT_EQ(w().state.winCounterValue, 0);
    EXPECT_EQ(w().state.winCounterStep, 2) << "the step keeps its last value";
    EXPECT_EQ(w().Timerwincounter->interval(), 1);
    EXPECT_FALSE(w().Timerrespin->isActive());
}

TEST_F(WinCounter, FreeSpinWinCountsOnTopOfTheTotalThenHandsOverToTheRespin)
{
    m.program.player.winRoll = 1;
    m.giveCredit(777);
    settledFreeSpin(300, 20);
    // The end of the count lets events run before it starts the re-spin.
    QList<bool> respinAtPump, counterAtPump;
    // The hook records both timers at each event pump: exactly one pump is expected, with both
    // timers stopped, and the re-spin timer is active only after it.
    m.tp.pacer.onDoEvents = [&] {
        respinAtPump << w().Timerrespin->isActive();
        counterAtPump << w().Timerwincounter->isActive();
    };

    const Count c = countUp(w());

    // Free-spin steps from 0: 1 to 6 by ones, 8, 10 and 12 by twos, 15 and 18 by threes, then 18 +
    // 4 is capped at 20.
    const QStringList expected =
        numbers({301, 302, 303, 304, 305, 306, 308, 310, 312, 315, 318, 320});
    EXPECT_EQ(c.win, expected);
    EXPECT_EQ(c.winDollars, dollarTexts(expected));
    // A free-spin count never touches the credit meter.
    for (const QString& credit : c.credit)
        EXPECT_EQ(credit, QStringLiteral("777"));
    EXPECT_EQ(respinAtPump, QList<bool>{false});
    EXPECT_EQ(counterAtPump, QList<bool>{false});
    EXPECT_TRUE(w().Timerrespin->isActive());
    EXPECT_EQ(w().Timerrespin->interval(), 2000);
    EXPECT_EQ(w().state.winCounterValue, 0);
    // Unlike a normal count, which keeps its last step, the free-spin end clears the step to 0.
    EXPECT_EQ(w().state.winCounterStep, 0);
    EXPECT_EQ(w().Timerwincounter->interval(), 20);
}

TEST_F(WinCounter, FreeSpinThatWonNothingEndsAtTheFirstTick)
{
    m.program.player.winRoll = 1;
    // Step 0 with nothing to count: the first tick shows the unchanged total and hands over to the
    // re-spin.
    settledFreeSpin(320, 0);
    const Count c = countUp(w());
    EXPECT_EQ(c.win, QStringList{QStringLiteral("320")});
    EXPECT_EQ(c.winDollars, QStringList{QStringLiteral("$ 3.2")});
    EXPECT_TRUE(w().Timerrespin->isActive());
}

TEST_F(WinCounter, WithCountingOffTheFirstTickShowsTheResult)
{
    struct Case {
        const char* what;
        bool freeSpins;
        std::int32_t win;
        const char* shown;
    };
    const Case cases[] = {
        {"normal win", false, 100, "100"},
        {"large normal win", false, 5000, "5000"},
        {"free-spin win", true, 20, "320"},
        {"free spin that won nothing", true, 0, "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case keeps timers, meters and credit from leaking between cases.
        MachineFixture fresh;
        fresh.start();
        dak& fw = *fresh.w;
        fresh.program.player.winRoll = 0;
        fresh.giveCredit(55);
        // Setting bankCredit after giveCredit makes the stored credit differ from the meters, so a
        // normal end showing 1234 proves it reads bankCredit.
        fresh.program.player.bankCredit = 1234;  // the meters still show 55
        // The credit meters are shown only at the end of a normal count.
        if (c.freeSpins) {
            fw.state.freeSpinsAwarded = 16;
            fw.state.freeSpinTotal = 300 + c.win;
        }
        fw.state.lastWin = c.win;
        fw.state.winCounterStep = c.win > 0 ? 1 : 0;
        fw.Timerwincounter->start();

        const Count count = countUp(fw);

        EXPECT_EQ(count.win, QStringList{QString::fromLatin1(c.shown)});
        EXPECT_EQ(count.credit, QStringList{c.freeSpins ? QStringLiteral("55")
                                                         : QStringLiteral("1234")});
        EXPECT_EQ(fw.Timerrespin->isActive(), c.freeSpins);
        EXPECT_EQ(fw.state.winCounterValue, 0);
    }
}

TEST_F(WinCounter, TicksToCountAWin)
{
    struct Case {
        bool freeSpins;
        std::int32_t win;
        int ticks;
    };
    const Case cases[] = {
        {false, 1, 1}, {false, 100, 76}, {false, 1500, 212}, {false, 1900, 220},
        {true, 1, 1},  {true, 100, 24},  {true, 1500, 76},   {true, 1900, 78},
    };
    m.program.player.winRoll = 1;
    for (const Case& c : cases) {
        w().state.freeSpinsAwarded = c.freeSpins ? 16 : 0;
        // The same fixture is reused across cases; each count leaves the timer stopped and
        // winCounterValue at 0, so the next settled starts cleanly.
        w().state.freeSpinTotal = c.win;
        settled(c.win, 1);
        EXPECT_EQ(countUp(w()).ticks(), c.ticks)
            << (c.freeSpins ? "free spins, " : "normal, ") << c.win;
    }
}

TEST_F(WinCounter, IntervalStaysTwentyMillisecondsAfterTheFirstFreeSpinTick)
{
    m.program.player.winRoll = 1;
    settled(10, 1);
    countUp(w());
    EXPECT_EQ(w().Timerwincounter->interval(), 1) << "a normal count keeps the start-up pace";

    settledFreeSpin(0, 10);
    // One free-spin tick is enough to switch the interval to 20 ms.
    w().Timerwincounter_Timer();
    EXPECT_EQ(w().Timerwincounter->interval(), 20);
    countUp(w());

    // The feature is over: a later normal count still runs at 20 ms.
    w().state.freeSpinsAwarded = 0;
    w().state.freeSpinsPlayed = 0;
    settled(10, 1);
    const Count c = countUp(w());
    // Ten steps of 1 count a win of 10, at the 20 ms pace the feature left behind.
    EXPECT_EQ(c.ticks(), 10);
    EXPECT_EQ(w().Timerwincounter->interval(), 20);
}

} // namespace
