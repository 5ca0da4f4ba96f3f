/*
 * Checks EventLoopPacer's pauses, clock, event pumping and program ending against real time, using
 * waits of a few milliseconds. Also checks EngineRandomSource's range, repeatability and spread,
 * and that QtMessageBoxes::displayText turns carriage returns into line ends.
 */
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/randomsource.h"

// The pacer's own behaviour, with waits of a few milliseconds.
using Clock = std::chrono::steady_clock;

TEST(EventLoopPacer, PauseLastsItsTimeWhileTimersGoOn)
{
    EventLoopPacer pacer;
    int ticks = 0;
    QTimer timer;
    // A 1 ms timer has to fire during the 20 ms pause, which shows the pause keeps the event loop
    // running.
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const auto start = Clock::now();
    pacer.pause(20);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_GT(ticks, 0);
}

TEST(EventLoopPacer, ClockRunsWithRealTime)
{
    EventLoopPacer pacer;
    const double before = pacer.clockMs();
    pacer.pause(20);
    const double after = pacer.clockMs();
    EXPECT_GE(after - before, 20.0);
    // A loose upper bound that only catches a clock far off real time.
    EXPECT_LT(after - before, 5000.0);
}

TEST(EventLoopPacer, DoEventsRunsWhatIsPending)
{
    EventLoopPacer pacer;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    pacer.doEvents();
    EXPECT_TRUE(ran);
}

// Once the program ends, the pause in progress returns at once and every
// later pause or pump unwinds its handler, which runHandler ends quietly.
TEST(EventLoopPacer, EndingTheProgramUnwindsTheHandlerInProgress)
{
    EventLoopPacer pacer;
    // Ends the program 5 ms in, while the handler below is still inside its pause.
    QTimer::singleShot(5, [&] { pacer.endProgram(); });
    int stepsAfterPause = 0;
    const auto start = Clock::now();
    runHandler([&] {
        // This 10 s pause has to return early by throwing, so the increment after it never runs.
        pacer.pause(10'000);
        ++stepsAfterPause;
    });
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(stepsAfterPause, 0);
    EXPECT_TRUE(pacer.ending());
    EXPECT_THROW(pacer.doEvents(), ProgramEnding);
    EXPECT_THROW(pacer.pause(1), ProgramEnding);
}

TEST(RandomSource, UniformInTheHalfOpenUnitInterval)
{
    EngineRandomSource seeded(42), again(42);
    std::array<int, 22> stops{};
    for (int i = 0; i < 22'000; ++i) {
        const double u = seeded.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        EXPECT_EQ(u, again.uniform());
        // 22 bins, about 1000 draws each, allowing 150 either way.
        ++stops[static_cast<size_t>(22 * u)];
    }
    for (int n : stops)
        EXPECT_NEAR(n, 1000, 150);
    // Two sources seeded by the system draw differently.
    EngineRandomSource a, b;
    EXPECT_NE(a.uniform(), b.uniform());
}

TEST(MessageBoxText, CarriageReturnsEndLines)
{
    EXPECT_EQ(QtMessageBoxes::displayText(QStringLiteral("one\rtwo\r\rfour\r")),
              QStringLiteral("one\ntwo\n\nfour"));
    // CRLF counts as one line end, and trailing line ends are dropped.
    EXPECT_EQ(QtMessageBoxes::displayText(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb"));
}
