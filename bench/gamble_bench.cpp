// The gamble's banner slide on the real window with the real pacer: the
// wall time of a bet against the pauses it plans, and the banner frames the
// screen actually painted against those planned. Run it on a real display
// server (Xvfb will do): the offscreen platform paints nothing on its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSet>
#include <benchmark/benchmark.h>
#include <memory>

#include "benchmachine.h"
#include "gamble/gamble.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/randomsource.h"
#include "platform/twips.h"

namespace {

// Every card a heart: a red bet always hits, a black one always misses.
class Hearts final : public RandomSource {
public:
    double uniform() override { return 0.1; }
};

// Records where a banner stood each time it was painted.
class PaintedTops final : public QObject {
public:
    QSet<int> tops;
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            tops.insert(static_cast<QWidget*>(watched)->y());
        }
        return false;
    }
};

struct Machine : BenchMachine<Hearts> {
    // A win of 150 coins offered to the gamble, as a won spin leaves it.
    void openGamble()
    {
        program.player.bankCredit = 1000000;
        w.state.lastWin = 150;
        w.state.pendingGambleWin = 0;
        w.doublebutton->setEnabled(true);
        w.doublebutton->setValue(true);
        // Let the opened panel reach the screen before the bet is timed.
        for (int i = 0; i < 5; ++i)
            platform.pacer.pause(20);
    }
};

std::unique_ptr<Machine> theMachine;  // built once, gone before the application

Machine& machine()
{
    if (!theMachine)
        theMachine = std::make_unique<Machine>();
    return *theMachine;
}

// The tops, in pixels, that the slide plans to show.
QSet<int> plannedTops()
{
    QSet<int> tops;
    for (int frame = 0; frame <= Gamble::kSlideFrames; ++frame)
        tops.insert(twipsRect(Gamble::kBannerLeft, Gamble::bannerTop(frame), 2250, 450).top());
    return tops;
}

// One bet from its press to its end: a hit (the WIN banner's slide) or a miss
// (the LOSE banner's slide and the pause before the panel closes).
void BM_BannerSlide(benchmark::State& state)
{
    Machine& m = machine();
    if (m.w.ended()) {
        state.SkipWithError("the screen is not at 96 pixels per inch");
        return;
    }
    const bool hit = state.range(0) == 1;
    Gamble& g = *m.w.gamble;
    QLabel* banner = hit ? g.gamblewin : g.gamblelose;
    SSCommand* button = hit ? g.betred : g.betblack;
    const double planned = Gamble::kSlideFrames * Gamble::kSlideFrameMs + (hit ? 0 : 3000);
    const QSet<int> planTops = plannedTops();

    double wallMs = 0, framesPainted = 0, framesLost = 0, paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.openGamble();
        PaintedTops painted;
        banner->installEventFilter(&painted);
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        button->setValue(true);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        // The banner's rest is painted by whatever runs next.
        if (hit)
            for (int i = 0; i < 3; ++i)
                m.platform.pacer.pause(20);
        banner->removeEventFilter(&painted);
        if (hit)
            g.cancelbet->setValue(true);
        state.ResumeTiming();

        wallMs += ms;
        state.SetIterationTime(ms / 1000.0);
        const QSet<int> seen = painted.tops & planTops;
        framesPainted += seen.size();
        framesLost += (planTops - seen).size();
        paints += painted.paints;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["planned_ms"] = planned;
    state.counters["wall_ms"] = wallMs / n;
    state.counters["ratio"] = wallMs / n / planned;
    state.counters["frames_planned"] = planTops.size();
    state.counters["frames_painted"] = framesPainted / n;
    state.counters["frames_lost"] = framesLost / n;
    state.counters["paint_events"] = paints / n;
    state.SetLabel(QGuiApplication::platformName().toStdString() + (hit ? " hit" : " miss"));
}
BENCHMARK(BM_BannerSlide)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BannerSlide)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
