// The reel animation's wall time against the sum of its pauses, with the real
// pacer on whatever platform Qt is given: drawing the frames should cost
// next to nothing beside the pauses.
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

#include "benchmachine.h"
#include "machine/reelanimation.h"
#include "platform/fonts.h"
#include "platform/randomsource.h"

namespace {

// A spin that wins nothing, with reel 1 at stop 1 (the longest first phase).
constexpr std::array<int, kReels> kSpinStops = {1, 4, 16, 15, 16};

class SameSpin final : public RandomSource {
public:
    double uniform() override
    {
        const int stop = kSpinStops[static_cast<size_t>(next_++ % kReels)];
        return (stop - 0.5) / 22.0;
    }

private:
    int next_ = 0;
};

using Machine = BenchMachine<SameSpin>;

std::unique_ptr<Machine> theMachine;  // built once, gone before the application

Machine& machine()
{
    if (!theMachine)
        theMachine = std::make_unique<Machine>();
    return *theMachine;
}

std::int64_t pausesOfOneSpin(int speed)
{
    ReelAnimationInput in;
    for (int r = 1; r <= kReels; ++r)
        in.reelOffset[static_cast<size_t>(r)] = -1500 * kSpinStops[static_cast<size_t>(r - 1)];
    in.reelSpeed = speed;
    return totalPause(reelAnimationPlan(in));
}

// One whole spin from the bet button: the reset, the settlement and the
// animation. Only the animation pauses, so everything else counts against
// drawing.
void BM_SpinAgainstItsPauses(benchmark::State& state)
{
    Machine& m = machine();
    if (m.w.ended()) {
        state.SkipWithError("the screen is not at 96 pixels per inch");
        return;
    }
    const int speed = static_cast<int>(state.range(0));
    m.program.player.reelSpeed = static_cast<std::int16_t>(speed);
    const double pauses = static_cast<double>(pausesOfOneSpin(speed));
    double wallMs = 0;
    for (auto _ : state) {
        m.program.player.bankCredit = 1000000;
        QElapsedTimer t;
        t.start();
        m.w.play[1]->setValue(true);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        wallMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double perSpin = wallMs / static_cast<double>(state.iterations());
    state.counters["pauses_ms"] = pauses;
    state.counters["wall_ms"] = perSpin;
    state.counters["ratio"] = perSpin / pauses;
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_SpinAgainstItsPauses)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinAgainstItsPauses)->Arg(10)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same pauses with nothing drawn: what the timers alone cost.
void BM_PausesAlone(benchmark::State& state)
{
    const int speed = static_cast<int>(state.range(0));
    ReelAnimationInput in;
    for (int r = 1; r <= kReels; ++r)
        in.reelOffset[static_cast<size_t>(r)] = -1500 * kSpinStops[static_cast<size_t>(r - 1)];
    in.reelSpeed = speed;
    const auto plan = reelAnimationPlan(in);
    const double pauses = static_cast<double>(totalPause(plan));
    EventLoopPacer pacer;
    double wallMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const AnimStep& s : plan)
            if (s.kind == AnimStep::Kind::Pause)
                pacer.pause(s.value);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        wallMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double perRun = wallMs / static_cast<double>(state.iterations());
    state.counters["pauses_ms"] = pauses;
    state.counters["wall_ms"] = perRun;
    state.counters["ratio"] = perRun / pauses;
}
BENCHMARK(BM_PausesAlone)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theMachine.reset();
    return 0;
}
