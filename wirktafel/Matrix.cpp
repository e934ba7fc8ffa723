#include "wirktafel/Matrix.h"

#include <algorithm>

namespace wirktafel {

const Matrix basis{};

void Matrix::uebernehmen(const Matrix& von, Ganzzahl x0, Ganzzahl y0, Ganzzahl x1,
                         Ganzzahl y1) noexcept {
    const auto anfang = static_cast<std::size_t>(y0);
    const auto anzahl = static_cast<std::size_t>(y1 - y0 + 1);
    // Through the bool inside: a Punktwert's own assignment is a write by hand.
    for (auto x = static_cast<std::size_t>(x0); x <= static_cast<std::size_t>(x1); ++x) {
        for (auto y = anfang; y < anfang + anzahl; ++y)
            Punkte[x][y].gesetzt = von.Punkte[x][y].gesetzt;
    }
    geschrieben = true;
}

std::shared_ptr<Matrix> NewMatrix() {
    return std::make_shared<Matrix>(basis);
}

}  // namespace wirktafel
