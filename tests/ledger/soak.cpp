// The ledger's long run, by hand: many seeded sequences of random play, spread
// over several processes.
//   ledger_soak [--sequences N] [--actions N] [--first-seed N] [--jobs N]
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ledger/session.h"
#include "platform/fonts.h"

namespace {

// The value right after the first matching flag is used. A flag given as the last argument is
// ignored, and a non-numeric value makes std::stol throw.
long option(int argc, char** argv, const char* name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::stol(argv[i + 1]);
    return fallback;
}

// The offscreen platform warns once per window shown; over thousands of
// sequences that would bury the failures, which are printed apart.
void quietWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Only critical and fatal messages reach stderr; all other messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// One process's share: every jobs-th seed from its own.
int runShare(int argc, char** argv, long first, long count, int job, int jobs, long actions, int out)
{
    // Runs in the forked child, so each process builds its own offscreen QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietWarnings);
    QApplication app(argc, argv);
    installFontSubstitutions();
    // done, failed, then the session counts in the order main() prints them.
    long row[15] = {};
    // Job 1 of 4 with first seed 1 runs i = 1, 5, 9 and so on, that is seeds 2, 6, 10. Together
    // the jobs cover each i below count once.
    for (long i = job; i < count; i += jobs) {
        LedgerSession s(static_cast<std::uint64_t>(first + i));
        if (!s.run(static_cast<int>(actions))) {
            ++row[1];
            std::fprintf(stderr, "%s\n", qPrintable(s.failure()));
        }
        ++row[0];
        const auto& c = s.counts();
        const int counts[] = {c.actions, c.spins, c.freeSpinFeatures, c.gambles, c.gambleBets,
                              c.lostStakes, c.collects, c.restarts, c.optionsOpened,
                              c.slotChanges, c.deletes, c.names, c.checks};
        for (size_t k = 0; k < std::size(counts); ++k)
            row[k + 2] += counts[k];
    }
    // Each child sends one row in a single write of 15 longs. That is within the atomic pipe write
    // size POSIX guarantees, so rows from different children do not interleave.
    [[maybe_unused]] const ssize_t n = write(out, row, sizeof row);
    return row[1] == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const long sequences = option(argc, argv, "--sequences", 10000);
    const long actions = option(argc, argv, "--actions", 200);
    const long first = option(argc, argv, "--first-seed", 1);
    // By default there is one process per online processor.
    const int jobs = static_cast<int>(option(argc, argv, "--jobs", sysconf(_SC_NPROCESSORS_ONLN)));
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 2;
    QElapsedTimer clock;
    clock.start();
    std::vector<pid_t> children;
    for (int job = 0; job < jobs; ++job) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            // _exit ends the child here, so it never returns into the loop to fork children of its
            // own.
            _exit(runShare(argc, argv, first, sequences, job, jobs, actions, pipeEnds[1]));
        }
        children.push_back(pid);
    }
    // The parent closes its write end, so read sees end of file once every child has exited.
    close(pipeEnds[1]);
    long total[15] = {};
    long row[15];
    while (read(pipeEnds[0], row, sizeof row) == static_cast<ssize_t>(sizeof row))
        for (int i = 0; i < 15; ++i)
            total[i] += row[i];
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::printf("%ld sequences of %ld actions in %.1f s on %d processes: %ld failed\n", total[0],
                actions, clock.elapsed() / 1000.0, jobs, total[1]);
    std::printf("actions %ld, spins %ld, free-spin features %ld, gambles %ld, gamble bets %ld, "
                "stakes lost %ld, collects %ld, restarts %ld, options opened %ld, slot changes %ld, "
                "deletes %ld, names %ld, ledger checks %ld\n",
                total[2], total[3], total[4], total[5], total[6], total[7], total[8], total[9],
                total[10], total[11], total[12], total[13], total[14]);
    // Also fails when fewer sequences were reported than asked for, as happens when a child dies
    // before writing its row.
    return ok && total[1] == 0 && total[0] == sequences ? 0 : 1;
}
