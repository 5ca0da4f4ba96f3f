#include "platform/exitsignals.h"

#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// One pipe for the whole process: a signal handler cannot know which object
// asked for it. It stays open to the end, so a late signal is a byte nobody
// reads rather than the end of the process.
int pipeEnds[2] = {-1, -1};
std::vector<int> caught;

// 0 while the program starts, kRunning once it runs; a signal that comes
// while it starts is kept here instead.
constexpr int kRunning = -1;
std::atomic<int> phase{0};
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

extern "C" void onSignal(int sig)
{
    const int saved = errno;
    int now = 0;
    if (!phase.compare_exchange_strong(now, sig) && now == kRunning) {
        const unsigned char byte = static_cast<unsigned char>(sig);
        // A full pipe already holds a request to end; dropping this one is fine.
        [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    }
    errno = saved;
}

extern "C" void onBrokenPipe(int) {}

} // namespace

void catchExitSignals(std::initializer_list<int> which)
{
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    for (int sig : which) {
        if (std::find(caught.begin(), caught.end(), sig) != caught.end())
            continue;
        // Started ignoring it (under nohup, say): it stays ignored.
        struct sigaction was = {};
        if (::sigaction(sig, nullptr, &was) != 0 || was.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        if (::sigaction(sig, &sa, nullptr) == 0)
            caught.push_back(sig);
    }
}

int endInOrderFromNowOn()
{
    int now = 0;
    if (phase.compare_exchange_strong(now, kRunning) || now == kRunning)
        return 0;
    return now;
}

void endAsSignalledFromNowOn()
{
    for (int sig : caught)
        ::signal(sig, SIG_DFL);
    caught.clear();
    if (const int sig = phase.load(); sig > 0)
        std::raise(sig);
}

void outliveBrokenPipes()
{
    // A handler that does nothing, not SIG_IGN: an ignored signal stays
    // ignored in the programs this one starts (the web browser, through the
    // desktop), which count on it to end when their reader goes; a handler
    // goes back to the default in them.
    struct sigaction sa = {};
    sa.sa_handler = onBrokenPipe;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &sa, nullptr);
}

ExitSignals::ExitSignals(std::initializer_list<int> which, QObject* parent) : QObject(parent)
{
    catchExitSignals(which);
    endInOrderFromNowOn();
    if (pipeEnds[0] < 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::readPipe);
}

// The signals stay caught: one that comes after this, while the program
// ends, must not end it before its last steps (letting go of its lock).
ExitSignals::~ExitSignals() = default;

void ExitSignals::readPipe()
{
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(byte);
}
