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

/// r * (ende - start) + start, computed in 32-bit float and truncated toward zero.
[[nodiscard]] inline Ganzzahl zufallImBereich(float r, Ganzzahl start, Ganzzahl ende) noexcept {
    const float spanne = static_cast<float>(differenz(ende, start));
    const float produkt = r * spanne;
    return abgeschnitten(produkt + static_cast<float>(start));
}

}  // namespace wirktafel
