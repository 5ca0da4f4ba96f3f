// Start-up cost of the art: a fresh picture provider asked once for every
// picture (the main window asks for all of them when it is built).
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "art/pictures.h"
#include "platform/fonts.h"

static void BM_AllPictures(benchmark::State& state)
{
    const qreal ratio = state.range(0) / 100.0;
    for (auto _ : state) {
        Pictures pictures(ratio);
        qint64 pixels = 0;
        for (const QString& name : pictures.names())
            pixels += pictures.byName(name).width();
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_AllPictures)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
