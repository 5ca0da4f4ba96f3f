// Termination signals: caught from just before the lock, acted on in two phases.
// Each case runs in a process of its own: what is caught is the process's.
#include <QCoreApplication>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/exitsignals.h"

namespace {

class ExitSignalsDeath : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Each case starts as from a terminal, whatever ran the tests: a shell
// starts what it runs in the background ignoring SIGINT, and an ignored
// signal is left ignored.
void startWithDefaults()
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
}

} // namespace

// While the lock is claimed, a signal is only remembered, the first one:
// endInOrderFromNowOn() tells it, and endAsSignalledFromNowOn() (a refused
// start) ends the program by it.
TEST_F(ExitSignalsDeath, OneWhileStartingEndsTheProgramAsItAsks)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                startWithDefaults();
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
            startWithDefaults();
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
            startWithDefaults();
            catchExitSignals({SIGTERM, SIGINT, SIGHUP});
            endAsSignalledFromNowOn();
            std::raise(SIGHUP);
            std::_Exit(3);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

// A signal the program was started ignoring (under nohup, `trap '' HUP`)
// stays ignored whichever way the start goes, and is not remembered as a
// request to end; the others are still caught.
TEST_F(ExitSignalsDeath, OneStartedIgnoredStaysIgnored)
{
    const auto ignored = [](int sig) {
        struct sigaction now = {};
        return ::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
    };
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const int other = sig == SIGTERM ? SIGHUP : SIGTERM;
        // Holding the lock: the ignored one was not remembered and stays
        // ignored; the others are caught.
        EXPECT_EXIT(
            {
                startWithDefaults();
                std::signal(sig, SIG_IGN);
                catchExitSignals({SIGTERM, SIGINT, SIGHUP});
                std::raise(sig);
                if (endInOrderFromNowOn() != 0)
                    std::_Exit(3);
                std::raise(sig);
                if (!ignored(sig))
                    std::_Exit(4);
                struct sigaction was = {};
                ::sigaction(other, nullptr, &was);
                std::_Exit(was.sa_handler != SIG_IGN && was.sa_handler != SIG_DFL ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), "");
        // Refused: the others go back to their default, the ignored one
        // stays ignored.
        EXPECT_EXIT(
            {
                startWithDefaults();
                std::signal(sig, SIG_IGN);
                catchExitSignals({SIGTERM, SIGINT, SIGHUP});
                std::raise(sig);
                endAsSignalledFromNowOn();
                std::raise(sig);
                if (!ignored(sig))
                    std::_Exit(4);
                std::raise(other);
                std::_Exit(3);
            },
            ::testing::KilledBySignal(other), "");
    }
}
