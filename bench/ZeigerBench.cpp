// The pointer actions that must not grow with the number of figures, in-process at 1,000 to
// 1,000,000 circles: a grab of a circle the program keeps a reference to, the first grab after
// the program moved a circle, a key receiver's move of one circle with its redraw, and a tap and
// a press-drag on an empty place, also beside the circles where many of their boxes reach. The board is the learner's of bench/fenster/Lernprogramm.cpp:
// every circle added through NeuesElementHinzu and kept by the program.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Kreisfeld.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"

namespace {

using wirktafel::Ganzzahl;

// n circles at the click-tally program's places, each kept by the "program" as well.
struct Lernbrett {
    explicit Lernbrett(Ganzzahl n) {
        auto empfaenger = std::make_shared<Einverstanden>();
        for (const Kreisort& ort : kreisorte(static_cast<std::size_t>(n))) {
            auto kreis = wirktafel::NewKreis(ort.x, ort.y, 20);
            mal->NeuesElementHinzu(empfaenger, "K", kreis);
            kreise.push_back(std::move(kreis));
        }
        // The first grab makes the cover counts; from here on every benchmark finds them.
        const auto ort = mitte(0);
        mal->Gezogen(ort);
        mal->ZiehenBeendet();
        mal->Angetippt(ort);
    }
    // The centre of the circle added i-th, where a grab takes the first circle that holds it.
    [[nodiscard]] wirktafel::Zeigerereignis mitte(std::size_t i) const {
        return {static_cast<float>(kreise[i]->X + 20), static_cast<float>(kreise[i]->Y + 20)};
    }
    std::shared_ptr<wirktafel::Malflaeche> mal = wirktafel::NewMalflaeche();
    std::vector<std::shared_ptr<wirktafel::Kreis>> kreise;
};

Lernbrett& brettMit(Ganzzahl n) {
    static std::map<Ganzzahl, std::unique_ptr<Lernbrett>> bretter;
    auto& brett = bretter[n];
    if (!brett) brett = std::make_unique<Lernbrett>(n);
    return *brett;
}

void grabUndLoslassen(wirktafel::Malflaeche& mal, const wirktafel::Zeigerereignis& ort) {
    mal.Gezogen(ort);
    if (!mal.Dragging) throw std::runtime_error("nothing grabbed");
    mal.ZiehenBeendet();
    mal.Angetippt(ort);
}

// A grab, its release and the tap that ends it, of a circle the program keeps.
void BM_GriffBehalten(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    const auto ort = brett.mitte(0);
    for (auto _ : state) grabUndLoslassen(*brett.mal, ort);
    state.SetItemsProcessed(state.iterations());
}

// What the end-to-end benchmark's grab/release does, at two places in turn: a press, a first
// step a point on (which grabs the first circle added under the press and moves it), the
// release and its tap. The steps at each place go right and left in turn, so that the circles
// stay where they are however many runs there are.
void BM_GriffSchrittLoslassen(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    const wirktafel::Zeigerereignis orte[] = {{170, 220}, {250, 220}};
    long lauf = 0;
    for (auto _ : state) {
        const auto& ort = orte[lauf % 2];
        const wirktafel::Zeigerereignis schritt{ort.X + ((lauf / 2) % 2 == 0 ? 1.0F : -1.0F),
                                                ort.Y};
        ++lauf;
        brett.mal->Gezogen(schritt, ort);
        if (!brett.mal->Dragging) throw std::runtime_error("nothing grabbed");
        brett.mal->ZiehenBeendet();
        brett.mal->Angetippt(schritt);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same right after the program moved another circle by a point (as from a key receiver).
void BM_GriffNachProgrammzug(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    const auto ort = brett.mitte(0);
    auto& bewegt = *brett.kreise.back();
    Ganzzahl d = 1;
    for (auto _ : state) {
        bewegt.X += d;
        d = -d;
        grabUndLoslassen(*brett.mal, ort);
    }
    state.SetItemsProcessed(state.iterations());
}

// A key receiver's work: one kept circle moved by a point, then everything drawn again.
void BM_TasteZugUndNeuzeichnen(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    auto& bewegt = *brett.kreise.back();
    Ganzzahl d = 1;
    for (auto _ : state) {
        bewegt.Verschieben(d, 0);
        d = -d;
        brett.mal->NeuZeichen();
    }
    state.SetItemsProcessed(state.iterations());
}

// What a move costs the program: every kept circle moved by a point, as an animation does
// before it draws everything again; per move.
void BM_ProgrammzugJederKreis(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    Ganzzahl d = 1;
    for (auto _ : state) {
        for (const auto& kreis : brett.kreise) kreis->X += d;
        d = -d;
    }
    // Back where they were for the other benchmarks, and the board's matrix with them.
    if (d < 0)
        for (const auto& kreis : brett.kreise) kreis->X -= 1;
    brett.mal->NeuZeichen();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Where no circle lies: right of and below all of them, the end-to-end benchmark's empty place.
const wirktafel::Zeigerereignis leer{375, 480};

// A tap on an empty place, in a cell no circle reaches.
void BM_TippenLeer(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    for (auto _ : state) brett.mal->Angetippt(leer);
    if (brett.mal->Dragging) throw std::runtime_error("a tap on an empty place grabbed");
    state.SetItemsProcessed(state.iterations());
}

// A tap beside the circles, right of them, in a cell that lists the many circles whose boxes
// reach into it.
void BM_TippenNebenDenKreisen(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    const wirktafel::Zeigerereignis daneben{345, 200};
    for (auto _ : state) brett.mal->Angetippt(daneben);
    if (brett.mal->ElementUnter(345, 200, wirktafel::Malflaeche::Zugriff::Tipp))
        throw std::runtime_error("a circle reaches the place beside them");
    state.SetItemsProcessed(state.iterations());
}

// A step of a press-drag that began beside the circles (where BM_TippenNebenDenKreisen taps)
// and stays beside them.
void BM_ZiehenNebenDenKreisen(benchmark::State& state) {
    Lernbrett& brett = brettMit(state.range(0));
    const wirktafel::Zeigerereignis druck{345, 200}, weiter{346, 201};
    for (auto _ : state) brett.mal->Gezogen(weiter, druck);
    if (brett.mal->Dragging) throw std::runtime_error("a drag beside the circles grabbed");
    state.SetItemsProcessed(state.iterations());
}

#define ZAEHLFREI(name)                                                                         \
    BENCHMARK(name)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(                  \
        benchmark::kMicrosecond)
ZAEHLFREI(BM_GriffBehalten);
ZAEHLFREI(BM_GriffSchrittLoslassen);
ZAEHLFREI(BM_GriffNachProgrammzug)->Iterations(20);
ZAEHLFREI(BM_TasteZugUndNeuzeichnen)->Iterations(20);
ZAEHLFREI(BM_ProgrammzugJederKreis)->Iterations(4);
ZAEHLFREI(BM_TippenLeer);
ZAEHLFREI(BM_TippenNebenDenKreisen);
ZAEHLFREI(BM_ZiehenNebenDenKreisen);

}  // namespace
