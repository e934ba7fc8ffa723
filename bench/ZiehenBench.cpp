// What the user of the click-tally program waits for: a drag step from the handler to the picture
// in the backing store, and the grab and the release, with 1,000 to 1,000,000 circles.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "Kreisfeld.h"
#include "klickSpur/MoveYour.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

using wirktafel::Ganzzahl;

// The text line as the window's thread runs it: the toolbar button's setText.
class Knopfzeile : public wirktafel::KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override {
        text = t;
        knopf.setText(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    }
    [[nodiscard]] std::string Text() const override { return text; }

private:
    QPushButton knopf;
    std::string text;
};

// Counts refreshes, as the window would get them.
class Raster : public wirktafel::RasterAnbindung {
public:
    void Auffrischen() override { ++auffrischungen; }
    long auffrischungen = 0;
};

// The click-tally program's board with n circles from its own receiver, set up once per count
// and kept for every benchmark here: setting up a million circles takes a while, and a board set
// up again in memory that an earlier one left behind lies in it in another order, which changes
// what a full redraw costs.
struct Tafel {
    explicit Tafel(Ganzzahl n) {
        wt.Mal = wirktafel::NewMalflaeche();
        wt.Mal->SetzeRaster(raster);
        wt.LabelText = zeile;
        wirktafel::zufallSaeen(20261221);
        empfaenger = NewMoveYour(wt, n);
    }
    wirktafel::Wirktafel wt;
    std::shared_ptr<Raster> raster = std::make_shared<Raster>();
    std::shared_ptr<Knopfzeile> zeile = std::make_shared<Knopfzeile>();
    std::shared_ptr<MoveYour> empfaenger;
};

Tafel& tafelMit(Ganzzahl n) {
    static std::map<Ganzzahl, std::unique_ptr<Tafel>> tafeln;
    auto& tafel = tafeln[n];
    if (!tafel) tafel = std::make_unique<Tafel>(n);
    return *tafel;
}

// The image the window paints, and the backing store it is painted into.
struct Bildschirm {
    QImage bild{400, 500, QImage::Format_RGB32};
    QImage hintergrund{400, 500, QImage::Format_ARGB32_Premultiplied};

    void malen(const wirktafel::Malflaeche& mal) {
        mal.Bildmalen(reinterpret_cast<std::uint32_t*>(bild.bits()), bild.width(), bild.height(),
                      bild.bytesPerLine() / 4);
        QPainter maler(&hintergrund);
        maler.drawImage(QPointF(0, 0), bild);
    }
};

// The centre of circle K0, where a press grabs it: the grab takes the element added first.
wirktafel::Zeigerereignis mitteVonK0(const wirktafel::Malflaeche& mal) {
    const auto& kreis = *mal.Klickbar.front()->Objekt;
    return {static_cast<float>(kreis.GetX() + 20), static_cast<float>(kreis.GetY() + 20)};
}

// One drag step as the user waits for it: the drag handler asks the receiver (which sets the
// text line), moves K0 and redraws; then the image is made and painted into the backing store.
// Steps alternate between two places 30 points apart.
void BM_ZiehschrittGanz(benchmark::State& state) {
    Tafel& tafel = tafelMit(state.range(0));
    auto& mal = *tafel.wt.Mal;
    Bildschirm schirm;
    const auto start = mitteVonK0(mal);
    mal.Gezogen(start);
    if (!mal.Dragging || mal.Selektiert->Name != "K0") throw std::runtime_error("K0 not grabbed");
    const wirktafel::Zeigerereignis weg{start.X + 30, start.Y + 30};
    bool hin = true;
    for (auto _ : state) {
        mal.Gezogen(hin ? weg : start);
        schirm.malen(mal);
        benchmark::DoNotOptimize(schirm.hintergrund.constBits());
        hin = !hin;
    }
    if (tafel.zeile->Text().rfind("zuletzt K0 an ", 0) != 0)
        throw std::runtime_error("the text line was not set");
    // Let go where K0 was, so that the next run finds it there and the next count starts idle.
    if (!hin) mal.Gezogen(start);
    mal.ZiehenBeendet();
    mal.ZiehenAbgebrochen();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZiehschrittGanz)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same step without the image: the handler, the receiver, the text line and the redraw.
void BM_ZiehschrittOhneBild(benchmark::State& state) {
    Tafel& tafel = tafelMit(state.range(0));
    auto& mal = *tafel.wt.Mal;
    const auto start = mitteVonK0(mal);
    mal.Gezogen(start);
    if (!mal.Dragging) throw std::runtime_error("K0 not grabbed");
    const wirktafel::Zeigerereignis weg{start.X + 30, start.Y + 30};
    bool hin = true;
    for (auto _ : state) {
        mal.Gezogen(hin ? weg : start);
        benchmark::DoNotOptimize(mal.Matrix.get());
        hin = !hin;
    }
    if (!hin) mal.Gezogen(start);
    mal.ZiehenBeendet();
    mal.ZiehenAbgebrochen();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZiehschrittOhneBild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The click-tally receiver's part of a grab and its release: the text line, the name looked up,
// a square and a stroke added to the tally.
void BM_EmpfaengerGriffUndLoslassen(benchmark::State& state) {
    // A board of its own: every run adds two tally figures, millions in all, which the other
    // benchmarks' full redraws would then draw too.
    static std::map<Ganzzahl, std::unique_ptr<Tafel>> eigene;
    auto& eigeneTafel = eigene[state.range(0)];
    if (!eigeneTafel) eigeneTafel = std::make_unique<Tafel>(state.range(0));
    Tafel& tafel = *eigeneTafel;
    auto& empfaenger = *tafel.empfaenger;
    const std::string name = kreisName(state.range(0) - 1);  // the last circle
    Ganzzahl x = 120;
    for (auto _ : state) {
        x = 240 - x;  // a new text each time, as the circle moves
        empfaenger.MitMausAngeklickt(name, x, 345);
        empfaenger.MitMausLosgelassen(name, x, 345);
    }
    if (empfaenger.geklickt.back() < static_cast<Ganzzahl>(state.iterations()))
        throw std::runtime_error("the presses were not counted");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmpfaengerGriffUndLoslassen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

// A grab and a release through the handlers, each with its image painted: the drag handler
// finds the circle under the pointer (the circles near it are asked), the receiver counts the
// press; then the drag-end handler, the receiver's stroke, and the tap that ends the holding.
// The runs take K0 and another circle in turn. Each grab adds two tally figures, so the count of
// runs is fixed. The board is the drag steps' one, whose grabs have made its cover counts.
void BM_GriffUndLoslassen(benchmark::State& state) {
    Tafel& tafel = tafelMit(state.range(0));
    auto& mal = *tafel.wt.Mal;
    Bildschirm schirm;
    // The centre of the circle added last; the grab takes the first circle added that holds it.
    const auto& letzter = *mal.Klickbar.back()->Objekt;
    const wirktafel::Zeigerereignis andere{static_cast<float>(letzter.GetX() + 20),
                                           static_cast<float>(letzter.GetY() + 20)};
    const wirktafel::Zeigerereignis orte[] = {mitteVonK0(mal), andere};
    std::string genommen[2];
    long lauf = 0;
    // Untimed, a grab as the drag steps' benchmarks make one: the first grab after the set-up
    // makes the cover counts (BM_ErsterGriff), whichever benchmark runs first.
    mal.Gezogen(orte[0]);
    mal.ZiehenBeendet();
    mal.Angetippt(orte[0]);
    for (auto _ : state) {
        const auto& ort = orte[lauf % 2];
        mal.Gezogen(ort);
        schirm.malen(mal);
        if (lauf < 2 && mal.Selektiert) genommen[lauf] = mal.Selektiert->Name;
        mal.ZiehenBeendet();
        mal.Angetippt(ort);
        schirm.malen(mal);
        ++lauf;
    }
    if (mal.Dragging || genommen[0] != "K0" || genommen[1].empty() || genommen[1] == "K0" ||
        tafel.empfaenger->geklickt.front() < static_cast<Ganzzahl>(state.iterations() / 2))
        throw std::runtime_error("K0 and another circle were not grabbed and let go in turn");
    state.SetItemsProcessed(state.iterations());
}
// The first grab after the set-up, with its release and the tap: on a board just set up, the
// grab makes one full redraw that also counts how many figures cover each point. A fresh board
// each run, set up untimed.
void BM_ErsterGriff(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tafel = std::make_unique<Tafel>(state.range(0));
        auto& mal = *tafel->wt.Mal;
        const auto ort = mitteVonK0(mal);
        state.ResumeTiming();
        mal.Gezogen(ort);
        mal.ZiehenBeendet();
        mal.Angetippt(ort);
        state.PauseTiming();
        if (mal.Dragging || mal.Selektiert->Name != "K0")
            throw std::runtime_error("K0 was not grabbed and let go");
        tafel.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ErsterGriff)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GriffUndLoslassen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
