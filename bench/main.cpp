// The benchmarks' main: a Qt application on the offscreen platform (unless another is asked
// for), since the drag step sets the text line's button and paints into a backing store.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "Cachegroessen.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    // The image's floor, a memset, depends on whether the image fits a cache.
    for (const Cache& c : cachegroessen())
        benchmark::AddCustomContext("L" + std::to_string(c.stufe) + " " + c.art + " cache",
                                    std::to_string(c.bytes / 1024) + " KiB (" + c.quelle + ")");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
