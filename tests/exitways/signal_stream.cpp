// Starts a program and sends it one signal again and again until it ends,
// finer than a shell can time it: the first <first> microseconds after the
// start (with -w, after <file> appears), the next <then> after that, and
// from there one every <every>. The program's output all goes to standard
// error; on standard output one line tells how it went:
//   exit|signal <status or signal number> <signals sent> <microseconds to <file>, or -1>
// or "hung ..." when it had not ended after 30 seconds (it is killed then).
// Usage: signal_stream [-w <file>] TERM|INT|HUP|<number> <first> <then> <every> <program> [args...]
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Micros = long long;

Micros now()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Micros(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void sleepUntil(Micros when)
{
    const timespec ts {time_t(when / 1000000), long(when % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

int signalNumber(const char* name)
{
    if (!std::strcmp(name, "TERM"))
        return SIGTERM;
    if (!std::strcmp(name, "INT"))
        return SIGINT;
    if (!std::strcmp(name, "HUP"))
        return SIGHUP;
    return std::atoi(name);
}

int usage()
{
    std::fprintf(stderr, "usage: signal_stream [-w <file>] <signal> <first> <then> <every> <program> [args...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int arg = 1;
    const char* waitFor = nullptr;
    if (argc > 2 && !std::strcmp(argv[1], "-w")) {
        waitFor = argv[2];
        arg = 3;
    }
    if (argc - arg < 5)
        return usage();
    const int sig = signalNumber(argv[arg]);
    const Micros first = std::atoll(argv[arg + 1]);
    const Micros then = std::atoll(argv[arg + 2]);
    const Micros every = std::atoll(argv[arg + 3]);
    if (sig <= 0 || first < 0 || then < 0 || every <= 0)
        return usage();
    char** program = argv + arg + 4;

    Micros start = now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("signal_stream: fork");
        return 2;
    }
    if (pid == 0) {
        // The program starts as from a terminal, whatever ran this: a shell
        // ignores SIGINT in what it starts in the background.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
        dup2(2, 1);
        execvp(program[0], program);
        std::perror("signal_stream: exec");
        _exit(127);
    }

    const Micros limit = start + 30 * 1000000;
    int status = 0;
    bool ended = false;
    Micros ready = -1;
    if (waitFor) {
        while (!(ended = waitpid(pid, &status, WNOHANG) == pid) && now() < limit) {
            if (access(waitFor, F_OK) == 0) {
                const Micros seen = now();
                ready = seen - start;
                start = seen;
                break;
            }
            sleepUntil(now() + 500);
        }
    }
    long sent = 0;
    Micros next = start + first;
    while (!ended) {
        if (now() >= limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::printf("hung %s %ld %lld\n", ready < 0 && waitFor ? "before-the-file" : "after-the-signals", sent,
                        ready);
            return 1;
        }
        sleepUntil(next);
        // Until it is waited for, an ended program keeps its number: the
        // signal never reaches another process.
        if ((ended = waitpid(pid, &status, WNOHANG) == pid))
            break;
        kill(pid, sig);
        next += sent++ == 0 ? then : every;
    }
    if (WIFSIGNALED(status))
        std::printf("signal %d %ld %lld\n", WTERMSIG(status), sent, ready);
    else
        std::printf("exit %d %ld %lld\n", WEXITSTATUS(status), sent, ready);
    return 0;
}
