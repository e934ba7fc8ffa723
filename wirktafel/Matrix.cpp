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
    // The row bits of the same box, a word at a time with the bits outside the box kept.
    for (auto y = anfang; y < anfang + anzahl; ++y) {
        for (auto w = static_cast<std::size_t>(x0) / 64; w <= static_cast<std::size_t>(x1) / 64;
             ++w) {
            const std::size_t links = std::max<std::size_t>(static_cast<std::size_t>(x0), w * 64);
            const std::size_t rechts =
                std::min<std::size_t>(static_cast<std::size_t>(x1), w * 64 + 63);
            const std::size_t breite = rechts - links + 1;
            const std::uint64_t maske =
                (breite == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << breite) - 1))
                << (links % 64);
            Zeilen[y][w] = (Zeilen[y][w] & ~maske) | (von.Zeilen[y][w] & maske);
        }
    }
    ++geschrieben;
}

std::shared_ptr<Matrix> NewMatrix() {
    return std::make_shared<Matrix>(basis);
}

}  // namespace wirktafel
