#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

// main() of a benchmark of widgets: an offscreen QApplication around the benchmark run; `teardown`
// lets go of what the benchmarks kept (their widgets) while the application still exists.
template <typename Teardown>
int RunQtBenchmarks(int argc, char** argv, Teardown teardown) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    teardown();
    return 0;
}
