#pragma once

// What the files of the drawing surface share: the point under a position, a figure's outline,
// and the rule that one receiver's exception ends only its own call.

#include <exception>
#include <memory>
#include <vector>

#include "wirktafel/Figurform.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Wartepruefung.h"

namespace wirktafel {

namespace detail {

// The point that an image pixel or a pointer position shows at the given zoom: divided in
// 32-bit float and truncated toward zero, the same for both, so that pointer and picture agree.
inline Ganzzahl punktBei(float wert, float zoom) {
    return abgeschnitten(wert / zoom);
}

inline Ganzzahl punktBei(Ganzzahl wert, float zoom) {
    return punktBei(static_cast<float>(wert), zoom);
}

// A box on the matrix that holds every point a figure of the board's own kinds draws, from
// its fields as they are now; the whole matrix for any other figure.
inline Kasten umrissVon(const Geo& figur) {
    const detail::Figurform* form = detail::formVon(figur);
    return form ? form->umriss() : Kasten{0, 0, MatrixBreite - 1, MatrixHoehe - 1};
}

}  // namespace detail

template <typename Aufruf, typename Ergebnis>
Ergebnis Malflaeche::geschuetzt(Aufruf&& aufruf, Ergebnis ersatz) {
    // A receiver may change anything.
    ++eingriffe;
    const detail::Empfaengeraufruf imAufruf;
    try {
        return aufruf();
    } catch (...) {
        fehlerMelden(std::current_exception());
        return ersatz;
    }
}

template <typename Empfaenger, typename Aufruf>
void Malflaeche::allenMelden(const std::vector<std::shared_ptr<Empfaenger>>& liste,
                             Aufruf&& aufruf) {
    // The receivers of the list as it is now: one added meanwhile hears from the next call on.
    // Each is held while it runs, and one receiver's exception ends only its own call; the
    // others are still told.
    const std::size_t anzahl = liste.size();
    for (std::size_t i = 0; i < anzahl; ++i) {
        const std::shared_ptr<Empfaenger> empfaenger = liste[i];
        geschuetzt(
            [&] {
                aufruf(*empfaenger);
                return true;
            },
            false);
    }
}

}  // namespace wirktafel
