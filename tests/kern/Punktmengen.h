#pragma once

// Helpers shared by the tests of the matrix, the figures and the surface: a matrix's set points
// counted, or as a set that GoogleTest can compare and print.

#include <set>
#include <utility>

#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Geo.h"
#include "wirktafel/Matrix.h"

namespace wirktafel {

/// A point (x, y) of the surface.
using Lage = std::pair<Ganzzahl, Ganzzahl>;
using Lagen = std::set<Lage>;

/// How many points of m are set.
inline std::size_t gesetztePunkte(const Matrix& m) {
    std::size_t n = 0;
    for (const auto& spalte : m.Punkte)
        for (bool p : spalte) n += p;
    return n;
}

/// Every set point of m.
inline Lagen gesetzteLagen(const Matrix& m) {
    Lagen lagen;
    for (Ganzzahl x = 0; x < MatrixBreite; ++x) {
        for (Ganzzahl y = 0; y < MatrixHoehe; ++y) {
            if (m.IstGesetzt(x, y)) lagen.insert({x, y});
        }
    }
    return lagen;
}

/// The points that figur sets in a blank matrix.
inline Lagen gezeichnet(const Geo& figur) {
    auto m = NewMatrix();
    figur.Zeichnen(*m);
    return gesetzteLagen(*m);
}

/// The points of lagen that lie on the matrix, that is, the ones a drawing can show.
inline Lagen aufDerMatrix(const Lagen& lagen) {
    Lagen drauf;
    for (const Lage& l : lagen) {
        if (l.first >= 0 && l.first < MatrixBreite && l.second >= 0 && l.second < MatrixHoehe) {
            drauf.insert(l);
        }
    }
    return drauf;
}

}  // namespace wirktafel
