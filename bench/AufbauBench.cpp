// Setting up many circles through the board, and a drag step among them.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "Kreisfeld.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

using wirktafel::Ganzzahl;

using Stumm = Einverstanden;

// Counts refreshes, as the window would get them.
class Raster : public wirktafel::RasterAnbindung {
public:
    void Auffrischen() override { ++auffrischungen; }
    long auffrischungen = 0;
};

// n circles added through the board, as the click-tally program adds them, with no frame in
// between; a fresh board each time, as a fresh program would have.
void BM_KreiseAufbauen(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto orte = kreisorte(n);
    auto empfaenger = std::make_shared<Stumm>();
    for (auto _ : state) {
        state.PauseTiming();
        auto tafel = std::make_unique<wirktafel::Wirktafel>();
        tafel->Mal = wirktafel::NewMalflaeche();
        tafel->Mal->SetzeRaster(std::make_shared<Raster>());
        state.ResumeTiming();
        for (const Kreisort& ort : orte)
            tafel->NeuerKreisInteraktiv(empfaenger, "K", ort.x, ort.y, 20);
        benchmark::DoNotOptimize(tafel->Mal->Matrix->Punkte[100][100]);
        state.PauseTiming();
        // Checked, untimed: the matrix is what one full redraw of all circles gives.
        const auto matrix = tafel->Mal->Matrix;
        tafel->Mal->NeuZeichen();
        if (matrix->Punkte != tafel->Mal->Matrix->Punkte)
            throw std::runtime_error("set-up left another matrix than a full redraw");
        tafel.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KreiseAufbauen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
