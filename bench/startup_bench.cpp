// Start-up to the first painted frame of the machine window, against a
// minimal Qt Widgets program that shows one empty window of the same size.
// Each is a fresh process; run with --first-frame, this program is the
// machine side: it starts the way the game does and reports its first frame.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <spawn.h>
#include <string>
#include <vector>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "app/game.h"
#include "startup/firstframe.h"

extern char** environ;

namespace {

// As the game's main() starts it, plus the watch for the first frame.
int runMachine(int argc, char** argv)
{
    QApplication app(argc, argv);
    Game game;
    firstframe::Watch watch(&game.window());
    if (!game.start())
        return 1;
    return app.exec();
}

struct Run {
    double ms = 0;
    long peakKb = -1;
};

// Starts a program and waits for its "painted" line.
Run firstFrameOf(const std::string& program, const std::vector<std::string>& args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (spawned == 0) {
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        const auto end = std::chrono::steady_clock::now();
        if (line.rfind("painted ", 0) == 0) {
            run.ms = std::chrono::duration<double, std::milli>(end - start).count();
            run.peakKb = std::stol(line.substr(8));
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return run;
}

std::string selfPath()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    // An empty store of our own, as on a first start.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const std::string self = selfPath();
    double minimalMs = 0, machineMs = 0;
    double minimalBest = 1e9, machineBest = 1e9;
    long minimalKb = 0, machineKb = 0;
    for (auto _ : state) {
        const Run minimal = firstFrameOf(DAK_MINIMAL_WINDOW, {});
        const Run machine = firstFrameOf(self, {"--first-frame"});
        if (minimal.peakKb < 0 || machine.peakKb < 0) {
            state.SkipWithError("a program did not paint its window");
            return;
        }
        minimalMs += minimal.ms;
        machineMs += machine.ms;
        minimalBest = std::min(minimalBest, minimal.ms);
        machineBest = std::min(machineBest, machine.ms);
        minimalKb = std::max(minimalKb, minimal.peakKb);
        machineKb = std::max(machineKb, machine.peakKb);
        state.SetIterationTime(machine.ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["machine_ms"] = machineMs / n;
    state.counters["minimal_ms"] = minimalMs / n;
    state.counters["ratio"] = machineMs / minimalMs;
    // The best runs, less disturbed by whatever else the machine is doing.
    state.counters["machine_best_ms"] = machineBest;
    state.counters["minimal_best_ms"] = minimalBest;
    state.counters["best_ratio"] = machineBest / minimalBest;
    state.counters["machine_peak_kB"] = static_cast<double>(machineKb);
    state.counters["minimal_peak_kB"] = static_cast<double>(minimalKb);
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0)
        return runMachine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
