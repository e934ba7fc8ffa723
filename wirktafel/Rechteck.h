#pragma once

#include <memory>
#include <string>

#include "wirktafel/Punkt.h"

namespace wirktafel {

/// An axis-parallel rectangle, drawn as its one-point outline.
///
/// (X, Y) is the top-left corner and (X + Breite, Y + Hoehe) the opposite one; both bounds are
/// inclusive, so Breite 5 covers six columns. Negative sizes are kept as they are: a negative
/// Breite draws only the two vertical runs, a negative Hoehe only the two horizontal ones, and
/// either makes IstEnthalten false everywhere.
class Rechteck : public Punkt {
public:
    /// The extent across and down: the opposite corner is (X + Breite, Y + Hoehe).
    const Ganzzahl Breite;
    const Ganzzahl Hoehe;

    /// A rectangle with its top-left corner at (x, y) and the extent breite, hoehe.
    Rechteck(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe)
        : Punkt(x, y), Breite(breite), Hoehe(hoehe) {}

    /// True inside the closed box from (X, Y) to (X + Breite, Y + Hoehe), its inside included.
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override;
    /// Draws the outline. Only the part of each side on the matrix is visited, so any size takes
    /// at most 900 steps.
    void Zeichnen(Matrix& punkte) const override;
    /// "Rechteck: X Y Breite Hoehe".
    [[nodiscard]] std::string String() const override;

protected:
    // The shape (see Figurform).
    void zeichnenBei(Matrix& punkte, detail::Lage l) const override;
    [[nodiscard]] Kasten umrissBei(detail::Lage l) const noexcept override;
    [[nodiscard]] std::optional<Kasten> trefferkasten() const noexcept override;

private:
    [[nodiscard]] const detail::Figurform* form() const noexcept override;
};

/// A new rectangle with its top-left corner at (x, y) and the extent b across and h down.
[[nodiscard]] std::shared_ptr<Rechteck> NewRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h);

}  // namespace wirktafel
