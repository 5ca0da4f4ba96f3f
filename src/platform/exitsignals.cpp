#include "platform/exitsignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// One pipe for the whole process: a signal handler cannot know which object
// asked for it.
int pipeEnds[2] = {-1, -1};
std::vector<int> caught;

extern "C" void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // A full pipe already holds a request to end; dropping this one is fine.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

extern "C" void onBrokenPipe(int) {}

} // namespace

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
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::readPipe);
    for (int sig : which) {
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        if (::sigaction(sig, &sa, nullptr) == 0)
            caught.push_back(sig);
    }
}

ExitSignals::~ExitSignals()
{
    // Back to the default: a signal after this ends the program at once.
    for (int sig : caught)
        ::signal(sig, SIG_DFL);
    caught.clear();
}

void ExitSignals::readPipe()
{
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(byte);
}
