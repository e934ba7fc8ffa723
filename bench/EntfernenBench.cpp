// Taking one figure off a surface of n static circles, and putting it back, against a full
// redraw of the same surface: a removal walks the lists (O(n)) but draws only its own figure
// while the matrix counts its points.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "Kreisfeld.h"
#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/Malflaeche.h"

namespace {

using wirktafel::detail::Flaechenzugang;

// n circles added one by one from a blank surface, as a program adds them: the matrix counts.
std::shared_ptr<wirktafel::Malflaeche> flaecheMitKreisen(std::size_t n,
                                                         std::shared_ptr<wirktafel::Geo>& einer) {
    auto mal = wirktafel::NewMalflaeche();
    for (const Kreisort& ort : kreisorte(n)) mal->Hinzu(wirktafel::NewKreis(ort.x, ort.y, 20));
    einer = mal->Objekte[n / 2];
    return mal;
}

void BM_EntfernenUndHinzu(benchmark::State& state) {
    std::shared_ptr<wirktafel::Geo> einer;
    auto mal = flaecheMitKreisen(static_cast<std::size_t>(state.range(0)), einer);
    for (auto _ : state) {
        if (mal->Entfernen(einer) != 1) throw std::logic_error("the circle was not there");
        mal->Hinzu(einer);
    }
    state.counters["volle"] = static_cast<double>(Flaechenzugang::VolleNeuzeichnungen(*mal));
}
BENCHMARK(BM_EntfernenUndHinzu)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// The reference: what a removal would cost if it redrew everything.
void BM_NeuZeichenStattdessen(benchmark::State& state) {
    std::shared_ptr<wirktafel::Geo> einer;
    auto mal = flaecheMitKreisen(static_cast<std::size_t>(state.range(0)), einer);
    for (auto _ : state) mal->NeuZeichen();
}
BENCHMARK(BM_NeuZeichenStattdessen)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
