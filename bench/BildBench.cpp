// The surface image made from the matrix at every zoom that the zoom field gives (0.1 to 29.9 in
// steps of 0.1), against the floor: a memset of as many image bytes (the image is written, not
// read), once hot (the same bytes again, in the cache if they fit) and once cold (bytes that the
// memsets since have pushed out of every cache); and a memcpy of them. The machine's cache sizes
// are in the benchmarks' context (main.cpp), as the hot floor depends on them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "Cachegroessen.h"
#include "Kreisfeld.h"
#include "wirktafel/Malflaeche.h"

namespace {

struct Bildgroesse {
    int w, h;
};
constexpr Bildgroesse groessen[] = {{400, 500}, {1920, 1080}};

void BM_Bildmalen(benchmark::State& state) {
    const Bildgroesse g = groessen[state.range(0)];
    auto mal = wirktafel::NewMalflaeche();
    for (const Kreisort& ort : kreisorte(1000)) mal->Hinzu(wirktafel::NewKreis(ort.x, ort.y, 20));
    mal->Zoom = static_cast<float>(state.range(1)) / 10.0f;
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(g.w) * g.h);
    // Checked before it is timed: every pixel as the pixel function gives it.
    mal->Bildmalen(bild.data(), g.w, g.h, g.w);
    for (int yy = 0; yy < g.h; yy += 7)
        for (int xx = 0; xx < g.w; xx += 3)
            if ((bild[static_cast<std::size_t>(yy) * g.w + xx] == 0xff000000u) !=
                (mal->zeichnen(xx, yy, g.w, g.h) == wirktafel::Schwarz))
                throw std::runtime_error("the image differs from the pixel function");
    for (auto _ : state) {
        mal->Bildmalen(bild.data(), g.w, g.h, g.w);
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * g.w * g.h * 4);
}
// The window's size at every step of the zoom field, from 0.1 to 29.9, each for a short while
// (299 of them); the full-screen size at a dense set of them: every step up to 1, where a pixel
// shows several points, and the steps between that double or so.
std::vector<std::int64_t> alleZoomstufen() {
    std::vector<std::int64_t> stufen;
    for (std::int64_t z = 1; z <= 299; ++z) stufen.push_back(z);
    return stufen;
}
BENCHMARK(BM_Bildmalen)
    ->ArgsProduct({{0}, alleZoomstufen()})
    ->ArgNames({"groesse", "zoom10"})
    ->MinTime(0.05)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bildmalen)
    ->ArgsProduct({{1}, {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,
                         15, 20, 30, 37, 50, 75, 100, 150, 200, 250, 299}})
    ->ArgNames({"groesse", "zoom10"})
    ->MinTime(0.1)
    ->Unit(benchmark::kMicrosecond);

// The image of the rectangle that a dragged circle covers at its old and new place, at zoom 1:
// what a repaint of just that part costs. The rectangle moves on by a pixel each time, as it does
// while a circle is dragged, so nothing of the last part's image is taken over.
void BM_BildmalenTeil(benchmark::State& state) {
    auto mal = wirktafel::NewMalflaeche();
    for (const Kreisort& ort : kreisorte(1000)) mal->Hinzu(wirktafel::NewKreis(ort.x, ort.y, 20));
    std::vector<std::uint32_t> bild(400 * 500);
    wirktafel::Malflaeche::Bildteil teil{150, 200, 72, 72};
    for (auto _ : state) {
        teil.x = teil.x == 180 ? 150 : teil.x + 1;
        teil.y = teil.y == 230 ? 200 : teil.y + 1;
        mal->Bildmalen(bild.data(), 400, 500, 400, teil);
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * teil.w * teil.h * 4);
}
BENCHMARK(BM_BildmalenTeil)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
    const Bildgroesse g = groessen[state.range(0)];
    const std::size_t bytes = static_cast<std::size_t>(g.w) * g.h * 4;
    std::vector<char> quelle(bytes, 1), ziel(bytes);
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), bytes);
        benchmark::DoNotOptimize(ziel.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->ArgNames({"groesse"})->Unit(benchmark::kMicrosecond);

// The least any image made eight pixels at a time costs: the image's own row loop alone, every
// eight pixels copied from its table by a byte of bits, with no point read and nothing decided.
void BM_Achterschreiben(benchmark::State& state) {
    const Bildgroesse g = groessen[state.range(0)];
    const auto gruppen = static_cast<std::size_t>(g.w) / 8;
    const auto zeilen = static_cast<std::size_t>(g.h);
    // Laid out as the image keeps its bits: row y's group k at y + k * BitgruppenSchritt.
    std::vector<std::uint8_t> bits(gruppen * wirktafel::detail::BitgruppenSchritt + zeilen);
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    const wirktafel::detail::Zeilenmacher zeile = wirktafel::detail::zeilenmacher();
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(g.w) * g.h);
    for (auto _ : state) {
        for (std::size_t y = 0; y < zeilen; ++y)
            zeile(&bild[y * static_cast<std::size_t>(g.w)], &bits[y], gruppen);
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * g.w * g.h * 4);
}
BENCHMARK(BM_Achterschreiben)->Arg(0)->Arg(1)->ArgNames({"groesse"})->Unit(benchmark::kMicrosecond);

// The floor: the image is written, not read, so nothing can make it faster than a memset.
void BM_Memset(benchmark::State& state) {
    const Bildgroesse g = groessen[state.range(0)];
    const std::size_t bytes = static_cast<std::size_t>(g.w) * g.h * 4;
    std::vector<char> ziel(bytes);
    for (auto _ : state) {
        std::memset(ziel.data(), 0xff, bytes);
        benchmark::DoNotOptimize(ziel.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Memset)->Arg(0)->Arg(1)->ArgNames({"groesse"})->Unit(benchmark::kMicrosecond);

// The cold floor: each memset writes bytes that have left every cache, as they were last written
// before a pool of at least four times the largest cache (and two images) had been written.
void BM_MemsetKalt(benchmark::State& state) {
    const Bildgroesse g = groessen[state.range(0)];
    const std::size_t bytes = static_cast<std::size_t>(g.w) * g.h * 4;
    std::size_t letzter = 32u << 20;  // where the machine does not tell its caches
    for (const Cache& c : cachegroessen()) letzter = std::max(letzter, c.bytes);
    const std::size_t anzahl = std::max<std::size_t>(2, (4 * letzter + bytes - 1) / bytes);
    std::vector<std::vector<char>> pool(anzahl, std::vector<char>(bytes, 1));
    std::size_t naechster = 0;
    for (auto _ : state) {
        std::memset(pool[naechster].data(), 0xff, bytes);
        benchmark::DoNotOptimize(pool[naechster].data());
        benchmark::ClobberMemory();
        naechster = naechster + 1 == anzahl ? 0 : naechster + 1;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["pool_mib"] = static_cast<double>(anzahl * bytes) / (1 << 20);
}
BENCHMARK(BM_MemsetKalt)->Arg(0)->Arg(1)->ArgNames({"groesse"})->Unit(benchmark::kMicrosecond);

}  // namespace
