// The surface image made from the matrix, against the floor (a memset of as many image bytes:
// the image is written, not read) and a memcpy of them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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
BENCHMARK(BM_Bildmalen)
    ->ArgsProduct({{0, 1}, {5, 10, 11, 15, 20, 30, 37}})
    ->ArgNames({"groesse", "zoom10"})
    ->Unit(benchmark::kMicrosecond);

// The image of the rectangle that a dragged circle covers at its old and new place, at zoom 1:
// what a repaint of just that part costs.
void BM_BildmalenTeil(benchmark::State& state) {
    auto mal = wirktafel::NewMalflaeche();
    for (const Kreisort& ort : kreisorte(1000)) mal->Hinzu(wirktafel::NewKreis(ort.x, ort.y, 20));
    std::vector<std::uint32_t> bild(400 * 500);
    const wirktafel::Malflaeche::Bildteil teil{150, 200, 72, 72};
    for (auto _ : state) {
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

// The least any image made eight pixels at a time costs: every eight pixels copied from a table
// of 256 entries by a byte, as the image's rows are made, with no point read and nothing decided.
// The bytes lie row by row, the table's entries on 32-byte boundaries, and each group is one
// 32-byte move where the processor has AVX2, as in the image (two 16-byte moves otherwise).
struct alignas(32) Achtertabelle {
    std::uint32_t pixel[256][8];
};

void achterZeile(std::uint32_t* ziel, const std::uint8_t* bytes, std::size_t gruppen,
                 const Achtertabelle& tabelle) {
#pragma GCC unroll 4
    for (std::size_t g = 0; g < gruppen; ++g)
        std::memcpy(ziel + 8 * g, tabelle.pixel[bytes[g]], sizeof tabelle.pixel[0]);
}
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void achterZeileAvx2(std::uint32_t* ziel, const std::uint8_t* bytes,
                                                     std::size_t gruppen,
                                                     const Achtertabelle& tabelle) {
#pragma GCC unroll 4
    for (std::size_t g = 0; g < gruppen; ++g) {
        const __m256i acht =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(tabelle.pixel[bytes[g]]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(ziel + 8 * g), acht);
    }
}
#endif

void BM_Achterschreiben(benchmark::State& state) {
    const Bildgroesse g = groessen[state.range(0)];
    auto tabelle = std::make_unique<Achtertabelle>();
    for (std::size_t wert = 0; wert < 256; ++wert)
        for (std::size_t bit = 0; bit < 8; ++bit)
            tabelle->pixel[wert][bit] = (wert >> bit) & 1 ? 0xff000000u : 0xffffffffu;
    const auto gruppen = static_cast<std::size_t>(g.w) / 8;
    std::vector<std::uint8_t> bytes(gruppen * static_cast<std::size_t>(g.h));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    auto zeile = achterZeile;
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) zeile = achterZeileAvx2;
#endif
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(g.w) * g.h);
    for (auto _ : state) {
        for (std::size_t y = 0; y < static_cast<std::size_t>(g.h); ++y)
            zeile(&bild[y * static_cast<std::size_t>(g.w)], &bytes[y * gruppen], gruppen, *tabelle);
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

}  // namespace
