// A full redraw with many circles: ours, against QPainter drawing the same outlines into a
// QImage, and against a bare loop that sets the same points in a plain array.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cstring>
#include <stdexcept>

#include "Kreisfeld.h"
#include "wirktafel/Malflaeche.h"

namespace {

using wirktafel::Ganzzahl;

using Stumm = Einverstanden;

std::shared_ptr<wirktafel::Malflaeche> flaecheMit(std::size_t n) {
    auto mal = wirktafel::NewMalflaeche();
    auto empfaenger = std::make_shared<Stumm>();
    for (const Kreisort& ort : kreisorte(n)) {
        mal->Klickbar.push_back(
            wirktafel::NewVerschiebbar(wirktafel::NewKreis(ort.x, ort.y, 20), "K", empfaenger));
    }
    return mal;
}

// The points of one circle of radius 20, relative to the top-left corner of its square.
std::vector<std::pair<int, int>> kreispunkte() {
    wirktafel::Matrix m;
    wirktafel::NewKreis(0, 0, 20)->Zeichnen(m);
    std::vector<std::pair<int, int>> punkte;
    for (int x = 0; x <= 40; ++x)
        for (int y = 0; y <= 40; ++y)
            if (m.Punkte[x][y]) punkte.emplace_back(x, y);
    return punkte;
}

using Feld = std::array<std::array<bool, 500>, 400>;

void blankeSchleife(Feld& feld, const std::vector<Kreisort>& orte,
                    const std::vector<std::pair<int, int>>& punkte) {
    std::memset(&feld, 0, sizeof feld);
    for (const Kreisort& ort : orte) {
        for (const auto& [dx, dy] : punkte) {
            const Ganzzahl x = ort.x + dx, y = ort.y + dy;
            if (x >= 0 && x < 400 && y >= 0 && y < 500) feld[x][y] = true;
        }
    }
}

void BM_Neuzeichnen(benchmark::State& state) {
    auto mal = flaecheMit(static_cast<std::size_t>(state.range(0)));
    // Checked before it is timed: the same points as the bare loop.
    mal->NeuZeichen();
    auto feld = std::make_unique<Feld>();
    blankeSchleife(*feld, kreisorte(static_cast<std::size_t>(state.range(0))), kreispunkte());
    if (std::memcmp(feld.get(), &mal->Matrix->Punkte, sizeof(Feld)) != 0)
        throw std::runtime_error("the redraw differs from the bare loop");
    for (auto _ : state) {
        mal->NeuZeichen();
        benchmark::DoNotOptimize(mal->Matrix->Punkte[200][250]);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Neuzeichnen)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BlankeSchleife(benchmark::State& state) {
    const auto orte = kreisorte(static_cast<std::size_t>(state.range(0)));
    const auto punkte = kreispunkte();
    auto feld = std::make_unique<Feld>();
    for (auto _ : state) {
        blankeSchleife(*feld, orte, punkte);
        benchmark::DoNotOptimize(feld->data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BlankeSchleife)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void malerZeichnen(QImage& bild, const std::vector<Kreisort>& orte) {
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing, false);
    maler.setPen(QPen(Qt::black, 0));  // a cosmetic pen: one pixel wide, aliased
    maler.setBrush(Qt::NoBrush);
    for (const Kreisort& ort : orte) {
        maler.drawEllipse(QRect(static_cast<int>(ort.x), static_cast<int>(ort.y), 40, 40));
    }
}

void BM_QPainter(benchmark::State& state) {
    const auto orte = kreisorte(static_cast<std::size_t>(state.range(0)));
    QImage bild(400, 500, QImage::Format_RGB32);
    // Checked before it is timed: QPainter rasterises circles its own way, so its points are
    // not ours, but a circle of radius 20 must leave about as many black pixels.
    malerZeichnen(bild, {{100, 100}});
    int schwarz = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 400; ++x) schwarz += (bild.pixel(x, y) & 0xffffff) == 0;
    const int unsere = static_cast<int>(kreispunkte().size());
    if (schwarz < unsere * 8 / 10 || schwarz > unsere * 12 / 10)
        throw std::runtime_error("QPainter's circle is not comparable to ours");
    for (auto _ : state) {
        malerZeichnen(bild, orte);
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QPainter)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
