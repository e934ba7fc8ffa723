#pragma once

// The process-wide pseudo-random generator. The board's constructor and the console reader seed
// it from the clock; the board's Zufall draws from it. Safe to use from several threads.

#include <cstdint>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// Seeds the generator with saat.
void zufallSaeen(std::uint64_t saat);

/// Seeds the generator from the clock: with nanoseconds since 1970-01-01 00:00:00 UTC, or with
/// the seed of the time source that a check installed (see Zeitgeber.h).
void zufallAusUhrSaeen();

/// The next number of the generator: a 32-bit float uniformly distributed in [0, 1), never 1.
[[nodiscard]] float zufallsZahl();

/// The float in [0, 1) that the generator makes from 64 random bits: their top 24 bits as a
/// fraction of 2^24, so every value is exact and the largest is 1 - 2^-24.
[[nodiscard]] constexpr float alsEinheitsZahl(std::uint64_t bits) noexcept {
    return static_cast<float>(bits >> 40) * 0x1p-24f;
}

/// r * (ende - start) + start, computed in 32-bit float and truncated toward zero, for r in
/// [0, 1). ende - start is taken exactly (it may exceed the 64-bit range). For start < ende the
/// result lies in [start, ende): where float rounding carries the formula's result out of that
/// range (a range narrower than float's spacing there, such as 1000000063 to 1000000064), r
/// picks the same fraction of the range in whole numbers instead.
[[nodiscard]] inline Ganzzahl zufallImBereich(float r, Ganzzahl start, Ganzzahl ende) noexcept {
    if (!(start < ende)) {
        const float produkt = r * static_cast<float>(differenz(ende, start));
        return abgeschnitten(produkt + static_cast<float>(start));
    }
    const std::uint64_t spanne =
        static_cast<std::uint64_t>(ende) - static_cast<std::uint64_t>(start);
    const float produkt = r * static_cast<float>(spanne);
    const Ganzzahl wert = abgeschnitten(produkt + static_cast<float>(start));
    if (start <= wert && wert < ende) return wert;
    const long double anteil = static_cast<long double>(r) * static_cast<long double>(spanne);
    std::uint64_t versatz = 0;
    if (anteil >= static_cast<long double>(spanne))
        versatz = spanne - 1;
    else if (anteil > 0)
        versatz = static_cast<std::uint64_t>(anteil);
    return static_cast<Ganzzahl>(static_cast<std::uint64_t>(start) + versatz);
}

}  // namespace wirktafel
