// How long the window's thread waits for the surface's lock while the program task makes a full
// redraw of many figures: the longest of its lock attempts (zeichnen, one pixel each, one every
// 100 microseconds, more often than a window's paints and events come) during one redraw, the
// median over the redraws. The program task holds the lock once, so the redraw lets it go
// between figures; for reference the same redraw inside an outer hold, which keeps the lock
// throughout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"

namespace {

using wirktafel::Ganzzahl;

void warten(benchmark::State& state, bool durchgehend) {
    auto mal = wirktafel::NewMalflaeche();
    const auto n = static_cast<Ganzzahl>(state.range(0));
    for (Ganzzahl i = 0; i < n; ++i) {
        mal->Objekte.push_back(wirktafel::NewRechteck(i % 390, (i * 7) % 490, 5, 5));
    }
    std::vector<double> laengste;
    for (auto _ : state) {
        std::atomic<bool> fertig = false;
        std::atomic<bool> los = false;
        double hier = 0;
        std::thread fenster([&] {
            los = true;
            while (!fertig) {
                const auto vorher = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(mal->zeichnen(10, 10, 400, 500));
                const std::chrono::duration<double, std::micro> d =
                    std::chrono::steady_clock::now() - vorher;
                hier = std::max(hier, d.count());
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
        while (!los) std::this_thread::yield();
        if (durchgehend) {
            auto lock = mal->Sperren();
            mal->NeuZeichen();
        } else {
            mal->NeuZeichen();
        }
        fertig = true;
        fenster.join();
        laengste.push_back(hier);
    }
    std::nth_element(laengste.begin(), laengste.begin() + laengste.size() / 2, laengste.end());
    state.counters["longest_wait_us"] = laengste[laengste.size() / 2];
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WartenWaehrendNeuzeichnen(benchmark::State& state) {
    warten(state, false);
}
BENCHMARK(BM_WartenWaehrendNeuzeichnen)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WartenWaehrendNeuzeichnenUnterSperre(benchmark::State& state) {
    warten(state, true);
}
BENCHMARK(BM_WartenWaehrendNeuzeichnenUnterSperre)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
