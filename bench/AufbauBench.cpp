// Setting up many circles through the board, and a drag step among them.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "Kreisfeld.h"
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
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One drag step as the window delivers it: the drag handler moves the held circle with its full
// redraw, and the next frame makes the 400 by 500 image. Steps alternate between two places.
void BM_Ziehschritt(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto mal = wirktafel::NewMalflaeche();
    auto empfaenger = std::make_shared<Stumm>();
    for (const Kreisort& ort : kreisorte(n))
        mal->NeuesElementHinzu(empfaenger, "K", wirktafel::NewKreis(ort.x, ort.y, 20));
    // A circle of its own below the others (they end at y = 439), grabbed at its centre.
    mal->NeuesElementHinzu(empfaenger, "Z", wirktafel::NewKreis(300, 445, 20));
    std::vector<std::uint32_t> bild(400 * 500);
    mal->Gezogen({320, 465});
    if (!mal->Dragging) throw std::runtime_error("nothing grabbed");
    bool hin = true;
    for (auto _ : state) {
        mal->Gezogen(hin ? wirktafel::Zeigerereignis{250, 400}
                         : wirktafel::Zeigerereignis{320, 465});
        mal->Bildmalen(bild.data(), 400, 500, 400);
        benchmark::DoNotOptimize(bild.data());
        hin = !hin;
    }
    if (mal->Selektiert->Name != "Z" || mal->Selektiert->Objekt->GetX() != (hin ? 300 : 230))
        throw std::runtime_error("the held circle did not follow the pointer");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ziehschritt)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
