// The main of the benchmarks that build widgets: an offscreen application
// must exist before any widget does, and the control families must be
// registered before the benchmarks run.

#include "views/ViewFamilies.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerViewFamilies();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
