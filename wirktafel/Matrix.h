#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// Width of the point matrix in points (x runs from 0 to 399).
inline constexpr Ganzzahl MatrixBreite = 400;
/// Height of the point matrix in points (y runs from 0 to 499).
inline constexpr Ganzzahl MatrixHoehe = 500;

/// The board's picture: 400 columns of 500 points, each set (black) or clear (white).
///
/// Points are only ever set. A picture is cleared by making a new matrix with NewMatrix.
struct Matrix {
    /// 64-bit words that hold one point row in Zeilen.
    static constexpr std::size_t WorteJeZeile = (MatrixBreite + 63) / 64;

    /// Punkte[x][y] is true when the point (x, y) is set. The points of one column lie together.
    std::array<std::array<bool, MatrixHoehe>, MatrixBreite> Punkte{};

    /// The same points by rows, 64 to a word: bit x % 64 of Zeilen[y][x / 64] is Punkte[x][y].
    /// The surface's image is made from these, a row at a time, as the screen wants it.
    std::array<std::array<std::uint64_t, WorteJeZeile>, MatrixHoehe> Zeilen{};

    /// Sets the point (x, y) when it lies on the matrix (0 <= x < 400, 0 <= y < 500); any other
    /// point is skipped. Every figure draws through this clipped write, which keeps Punkte and
    /// Zeilen alike.
    [[gnu::always_inline]] void setzePunkt(Ganzzahl x, Ganzzahl y) noexcept {
        if (x >= 0 && x < MatrixBreite && y >= 0 && y < MatrixHoehe) {
            const auto sx = static_cast<std::size_t>(x);
            const auto sy = static_cast<std::size_t>(y);
            Punkte[sx][sy] = true;
            Zeilen[sy][sx / 64] |= std::uint64_t{1} << (sx % 64);
        }
    }

    /// Whether the point (x, y) is set; false for any point off the matrix.
    [[nodiscard]] bool IstGesetzt(Ganzzahl x, Ganzzahl y) const noexcept {
        return x >= 0 && x < MatrixBreite && y >= 0 && y < MatrixHoehe &&
               Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};

/// The blank template that NewMatrix copies: all points clear. Nothing writes it.
extern const Matrix basis;

/// A new matrix with all points clear, made by one block copy of basis.
[[nodiscard]] std::shared_ptr<Matrix> NewMatrix();

}  // namespace wirktafel
