// Termination signals: caught from the first moment, acted on in two phases.
// Each case runs in a process of its own: what is caught is the process's.
#include <QCoreApplication>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/exitsignals.h"

namespace {

class ExitSignalsDeath : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

// While the program starts, a signal is only remembered: the program then
// ends as that signal asks, by the signal itself.
TEST_F(ExitSignalsDeath, OneWhileStartingEndsTheProgramAsItAsks)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                catchExitSignals({SIGTERM, SIGINT, SIGHUP});
                std::raise(sig);
                std::raise(SIGTERM);  // the first one counts
                if (endInOrderFromNowOn() != sig)
                    std::_Exit(3);
                endAsSignalledFromNowOn();
                std::_Exit(4);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

// Once the program runs, every signal, the first and all that follow, asks
// for the orderly end, also after what reported them is gone: the program
// is never ended by one half way through its end.
TEST_F(ExitSignalsDeath, OnceRunningEverySignalAsksForTheOrderlyEnd)
{
    EXPECT_EXIT(
        {
            catchExitSignals({SIGTERM, SIGINT, SIGHUP});
            if (endInOrderFromNowOn() != 0)
                std::_Exit(3);
            int received = 0;
            {
                ExitSignals caught({SIGTERM, SIGINT, SIGHUP});
                QObject::connect(&caught, &ExitSignals::received, [&](int) { ++received; });
                for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGTERM})
                    std::raise(sig);
                if (!QTest::qWaitFor([&] { return received == 4; }, 5000))
                    std::_Exit(4);
            }
            for (int i = 0; i < 20; ++i)
                std::raise(SIGTERM);
            QCoreApplication::processEvents();
            std::_Exit(received == 4 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

// A refused start shows its box with the signals back to their default: a
// signal then ends it at once, as it would any program.
TEST_F(ExitSignalsDeath, BackToTheDefaultTheyEndTheProgramAtOnce)
{
    EXPECT_EXIT(
        {
            catchExitSignals({SIGTERM, SIGINT, SIGHUP});
            endAsSignalledFromNowOn();
            std::raise(SIGHUP);
            std::_Exit(3);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}
