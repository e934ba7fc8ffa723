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
    /// Punkte[x][y] is true when the point (x, y) is set. The points of one column lie together.
    std::array<std::array<bool, MatrixHoehe>, MatrixBreite> Punkte{};

    /// Sets the point (x, y) when it lies on the matrix (0 <= x < 400, 0 <= y < 500); any other
    /// point is skipped. Every figure draws through this clipped write.
    [[gnu::always_inline]] void setzePunkt(Ganzzahl x, Ganzzahl y) noexcept {
        if (x >= 0 && x < MatrixBreite && y >= 0 && y < MatrixHoehe) {
            const auto sx = static_cast<std::size_t>(x);
            const auto sy = static_cast<std::size_t>(y);
            Punkte[sx][sy] = true;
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
