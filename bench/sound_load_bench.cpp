// Start-up cost of the sound table: every carried clip out of the program's
// resources into memory, as the main window does when it loads.
#include <benchmark/benchmark.h>

#include "machine/soundtable.h"

static void LoadAllClips(benchmark::State& state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        SoundClips clips;
        QByteArray click;
        clips.load(click);
        bytes = click.size();
        for (int n = kFirstClip; n <= kLastTableClip; ++n)
            bytes += clips.clip(n).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(LoadAllClips)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
