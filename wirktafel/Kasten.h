#pragma once

#include <algorithm>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// A box of whole places (points on the matrix, or image pixels) from the corner (x0, y0) to the
/// corner (x1, y1), both included; empty when x0 > x1 or y0 > y1, as a new box is.
struct Kasten {
    Ganzzahl x0 = 1, y0 = 1, x1 = 0, y1 = 0;

    [[nodiscard]] constexpr bool leer() const noexcept { return x0 > x1 || y0 > y1; }
    /// The smallest box that holds this one and b.
    [[nodiscard]] constexpr Kasten mit(const Kasten& b) const noexcept {
        if (leer()) return b;
        if (b.leer()) return *this;
        return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
    }
    friend constexpr bool operator==(const Kasten&, const Kasten&) = default;
};

}  // namespace wirktafel
