#pragma once

// Clipping a figure's walk to the matrix without walking it.
//
// A figure's points come from a walk of steps 0, 1, 2, ... in which one coordinate moves by
// exactly one point per step (a rectangle's side, a line's fast direction, a circle's passes).
// Only the steps at which that coordinate lies on the matrix can set a point, and they form at
// most one run of at most 500 steps, which schritteAuf finds by arithmetic. The figures then
// compute their other coordinate at those steps alone. The points set are exactly those of the
// whole walk; the time is bounded by the matrix, not by the figure.

#include <cmath>
#include <cstdint>

#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Portabel.h"

namespace wirktafel::ausschnitt {

/// 128 bits: room for the squares and products of any two 64-bit values.
using portabel::Breit;

/// Calls besuche(u) in increasing order for every u from 0 to bis at which the coordinate
/// c + richtung * u, in wrap-around arithmetic, lies in [0, laenge). richtung is 1 or -1,
/// 0 < laenge and bis < 2^63; nothing is called for a negative bis.
template <typename Besuch>
void schritteAuf(Ganzzahl c, Ganzzahl richtung, Ganzzahl laenge, Ganzzahl bis, Besuch&& besuche) {
    if (bis < 0) return;
    const auto n = static_cast<std::uint64_t>(laenge);
    const auto ende = static_cast<std::uint64_t>(bis);
    // The coordinate is k for u = k - c (moving right) or u = c - k (moving left), every
    // computed modulo 2^64: a window of n consecutive values of u, which may wrap past 2^64.
    const std::uint64_t erstes = richtung > 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(c)
                                              : static_cast<std::uint64_t>(c) - (n - 1);
    const std::uint64_t letztes = erstes + (n - 1);
    std::uint64_t von = erstes;
    if (letztes < erstes) von = 0;  // the window wraps: only its part from 0 can be at most bis
    if (von > ende) return;
    const std::uint64_t bisHier = letztes < ende ? letztes : ende;
    for (std::uint64_t u = von;; ++u) {
        besuche(static_cast<Ganzzahl>(u));
        if (u == bisHier) break;
    }
}

/// The largest s with s * s <= n.
[[nodiscard]] inline std::uint64_t wurzel(Breit n) noexcept {
    // The long double root is within a few units of the answer; whole-number steps correct it.
    const long double naeherung = std::sqrt(static_cast<long double>(n));
    std::uint64_t s =
        naeherung >= 18446744073709551615.0L ? UINT64_MAX : static_cast<std::uint64_t>(naeherung);
    while (s > 0 && static_cast<Breit>(s) * s > n) --s;
    while (s < UINT64_MAX && static_cast<Breit>(s + 1) * (s + 1) <= n) ++s;
    return s;
}

}  // namespace wirktafel::ausschnitt
