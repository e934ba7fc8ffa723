// Texts drawn into the matrix: a text as long as a megabyte costs what its part on the matrix
// costs, against the reference of a text that fills the whole surface, 66 characters in each of
// its 41 lines. Reading a new text (SetText) is linear in its bytes, against a copy of them.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "wirktafel/Text.h"

namespace {

std::string flaecheVoll() {
    std::string text;
    for (int z = 0; z < 41; ++z) text += std::string(66, static_cast<char>('A' + z % 26)) + "\n";
    return text;
}

// 0: the surface full; 1: one line of a megabyte; 2: half a million short lines; 3: a megabyte
// of two-byte characters in lines of 100, seen from its middle.
std::string textNr(std::int64_t nr) {
    switch (nr) {
        case 0:
            return flaecheVoll();
        case 1:
            return std::string(1 << 20, 'x');
        case 2: {
            std::string t;
            for (int i = 0; i < 500000; ++i) t += "ab\n";
            return t;
        }
        default: {
            std::string t;
            while (t.size() < (1U << 20)) {
                for (int i = 0; i < 100; ++i) t += "\xC3\xA4";
                t += "\n";
            }
            return t;
        }
    }
}

void BM_TextZeichnen(benchmark::State& state) {
    const std::string inhalt = textNr(state.range(0));
    const wirktafel::Ganzzahl y = state.range(0) == 3 ? -12 * 2000 : 0;
    const wirktafel::Text text(0, y, inhalt);
    wirktafel::Matrix m;
    text.Zeichnen(m);
    // Checked before it is timed: something of it lies on the matrix.
    bool etwas = false;
    for (wirktafel::Ganzzahl x = 0; x < 6 && !etwas; ++x)
        for (wirktafel::Ganzzahl z = 0; z < 12; ++z) etwas = etwas || m.IstGesetzt(x, z);
    if (!etwas) throw std::runtime_error("nothing drawn");
    for (auto _ : state) {
        text.Zeichnen(m);
        benchmark::DoNotOptimize(&m);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextZeichnen)->DenseRange(0, 3)->ArgName("text")->Unit(benchmark::kMicrosecond);

void BM_TextLesen(benchmark::State& state) {
    const std::string inhalt = textNr(state.range(0));
    wirktafel::Text text(0, 0, "");
    for (auto _ : state) {
        text.SetText(inhalt);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inhalt.size()));
}
BENCHMARK(BM_TextLesen)->DenseRange(1, 3)->ArgName("text")->Unit(benchmark::kMillisecond);

// The reference of BM_TextLesen: a copy of the bytes.
void BM_TextKopie(benchmark::State& state) {
    const std::string inhalt = textNr(state.range(0));
    for (auto _ : state) {
        std::string kopie = inhalt;
        benchmark::DoNotOptimize(kopie.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(inhalt.size()));
}
BENCHMARK(BM_TextKopie)->DenseRange(1, 3)->ArgName("text")->Unit(benchmark::kMillisecond);

}  // namespace
