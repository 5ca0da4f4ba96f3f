// CPU the machine uses between spins while the win-line display and both
// symbol animations run: the real window, the real timers and the real
// pacer, for 10 s of wall time after a spin that wins on lines through a mask
// and shows two sphinxes. Reported as process CPU time over wall time.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <algorithm>
#include <deque>

#include "benchmachine.h"
#include "machine/reelwindow.h"
#include "platform/displaysettings.h"
#include "platform/fonts.h"
#include "platform/randomsource.h"

namespace {

// The given draws in order, then 0.
class Draws final : public RandomSource {
public:
    void stops(std::initializer_list<int> reelStops)
    {
        for (int s : reelStops)
            script_.push_back((s - 0.5) / 22.0);
    }
    void push(double u) { script_.push_back(u); }
    double uniform() override
    {
        if (script_.empty())
            return 0.0;
        const double u = script_.front();
        script_.pop_front();
        return u;
    }

private:
    std::deque<double> script_;
};

class NoMessages final : public MessageBoxes {
public:
    Answer show(QWidget*, const QString&, const QString&, Icon, Buttons, Answer) override
    {
        return Answer::Ok;
    }
};

class SmallFonts final : public ScreenInfo {
public:
    int logicalDpiX() override { return 96; }
};

class FixedMode final : public DisplaySettings {
public:
    void changeRes(int, int) override {}
    void restoreRes(int, int) override {}
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts the paint events the window's widgets receive, by kind.
class PaintCounter final : public QObject {
public:
    int canvas = 0, reels = 0, overlays = 0, other = 0;
    const dak* window = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        if (o == window->client)
            ++canvas;
        else if (qobject_cast<ReelWindow*>(o))
            ++reels;
        else if (std::find(window->flasher.begin() + 1, window->flasher.end(), o) != window->flasher.end())
            ++overlays;
        else
            ++other;
        return false;
    }
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_WinShowCpu(benchmark::State& state)
{
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        IniSettingsStore settings(dir.path());
        Silence sound;
        Draws random;
        EventLoopPacer pacer;
        NoMessages messages;
        SmallFonts screen;
        FixedMode display;
        DesktopShell shell;
        Platform platform{settings, sound, random, pacer, messages, screen, display, shell};
        Program program;
        const Pictures pictures(1.0);
        dak w(program, platform, pictures);
        w.quitApplication = [] {};
        w.Form_Load();
        program.player.bankCredit = 1000;
        w.showCredit();

        // Runs of 3 on lines 4, 14 and 20, the mask in the runs of 4 and 20,
        // sphinxes on reels 2 and 5; the payout rule keeps it.
        random.stops({14, 7, 9, 4, 9});
        random.push(0.0);
        w.play_Click(1);
        if (!w.Timer1->isActive() || !w.Timer2->isActive() || !w.Timer4->isActive()) {
            state.SkipWithError("the spin did not start the win presentation");
            return;
        }
        // Let the win counter finish counting up, and every animation frame
        // be made once (the image lists make their pictures on first use).
        const double warmCpu0 = processCpuSeconds();
        QElapsedTimer warm;
        warm.start();
        while (w.Timerwincounter->isActive() || warm.elapsed() < 2000)
            runFor(10);
        state.counters["warmup_cpu_percent"] =
            100.0 * (processCpuSeconds() - warmCpu0) / (static_cast<double>(warm.nsecsElapsed()) * 1e-9);

        int ticks1 = 0, ticks2 = 0, ticks4 = 0;
        QObject::connect(w.Timer1, &QTimer::timeout, [&] { ++ticks1; });
        QObject::connect(w.Timer2, &QTimer::timeout, [&] { ++ticks2; });
        QObject::connect(w.Timer4, &QTimer::timeout, [&] { ++ticks4; });

        PaintCounter paints;
        paints.window = &w;
        qApp->installEventFilter(&paints);

        QElapsedTimer wall;
        const double cpu0 = processCpuSeconds();
        wall.start();
        runFor(seconds * 1000);
        const double cpu = processCpuSeconds() - cpu0;
        const double elapsed = static_cast<double>(wall.nsecsElapsed()) * 1e-9;

        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100.0 * cpu / elapsed;
        state.counters["cpu_ms"] = cpu * 1000.0;
        state.counters["Timer1_ticks"] = ticks1;
        state.counters["Timer2_ticks"] = ticks2;
        state.counters["Timer4_ticks"] = ticks4;
        state.counters["paints_canvas"] = paints.canvas;
        state.counters["paints_reels"] = paints.reels;
        state.counters["paints_overlays"] = paints.overlays;
        state.counters["paints_other"] = paints.other;
        qApp->removeEventFilter(&paints);
        w.Timer1->stop();
        w.Timer2->stop();
        w.Timer4->stop();
        w.hide();
    }
}
BENCHMARK(BM_WinShowCpu)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
