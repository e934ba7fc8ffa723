#pragma once

// Whole numbers of the board and the arithmetic on them.
//
// Every coordinate, size and count of the board is a signed 64-bit number. A learner may pass
// any value at all, so the figures compute with two's-complement wrap-around instead of
// overflowing (which C++ leaves undefined): for extreme values the results are those of plain
// 64-bit machine arithmetic.

#include <cmath>
#include <cstdint>
#include <limits>

namespace wirktafel {

/// The board's whole number: signed, 64 bits.
using Ganzzahl = std::int64_t;

/// a + b, wrapping around at the ends of the 64-bit range.
[[nodiscard]] constexpr Ganzzahl summe(Ganzzahl a, Ganzzahl b) noexcept {
    return static_cast<Ganzzahl>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

/// a - b, wrapping around at the ends of the 64-bit range.
[[nodiscard]] constexpr Ganzzahl differenz(Ganzzahl a, Ganzzahl b) noexcept {
    return static_cast<Ganzzahl>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

/// a * b, wrapping around at the ends of the 64-bit range.
[[nodiscard]] constexpr Ganzzahl produkt(Ganzzahl a, Ganzzahl b) noexcept {
    return static_cast<Ganzzahl>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

/// |a|; the smallest value has no positive counterpart and stays as it is, as in the machine.
[[nodiscard]] constexpr Ganzzahl betrag(Ganzzahl a) noexcept {
    return a < 0 ? differenz(0, a) : a;
}

/// A float truncated toward zero to a whole number. Values beyond the 64-bit range give its
/// nearest end and not-a-number gives 0, where a plain conversion would be undefined.
[[nodiscard]] inline Ganzzahl abgeschnitten(double wert) noexcept {
    if (std::isnan(wert)) return 0;
    // 2^63 is exactly representable; every double below it converts without trouble.
    constexpr double grenze = 9223372036854775808.0;
    if (wert >= grenze) return std::numeric_limits<Ganzzahl>::max();
    if (wert <= -grenze) return std::numeric_limits<Ganzzahl>::min();
    return static_cast<Ganzzahl>(wert);
}

}  // namespace wirktafel
