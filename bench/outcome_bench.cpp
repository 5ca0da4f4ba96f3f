// One complete spin outcome: the record cleared and five reels drawn from the
// production random source into it.
#include <benchmark/benchmark.h>

#include "machine/outcome.h"
#include "platform/randomsource.h"

static void BM_DrawOutcome(benchmark::State& state)
{
    EngineRandomSource random;
    MachineState s;
    for (auto _ : state) {
        clearOutcome(s);
        for (int reel = 1; reel <= kReels; ++reel)
            drawReel(s, reel, random.uniform());
        benchmark::DoNotOptimize(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("outcomes");
}
BENCHMARK(BM_DrawOutcome);

BENCHMARK_MAIN();
