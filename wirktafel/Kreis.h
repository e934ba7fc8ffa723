#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wirktafel/Punkt.h"

namespace wirktafel {

/// A circle, drawn as its one-point outline by the integer midpoint algorithm.
///
/// (X, Y) is the top-left corner of the bounding square, so the centre is
/// (X + Radius, Y + Radius). A negative Radius draws nothing; Radius 0 draws the centre alone.
class Kreis : public Punkt {
public:
    /// The radius in points.
    const Ganzzahl Radius;

    /// A circle whose bounding square has its top-left corner at (x, y).
    Kreis(Ganzzahl x, Ganzzahl y, Ganzzahl radius) : Punkt(x, y), Radius(radius) {}

    /// True on the closed disc: (X + Radius - x)^2 + (Y + Radius - y)^2 <= Radius^2.
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override;
    /// Draws the outline. A small circle is walked pass by pass; a large one visits only the
    /// passes that reach the matrix, so that any radius takes at most a few thousand steps.
    /// The points set are the same either way. Beyond a radius of about 2^59 the walk's 64-bit
    /// decision value would wrap around; the circle drawn there is the one the walk draws with
    /// whole numbers that do not wrap.
    void Zeichnen(Matrix& punkte) const override;
    /// "Kreis: X Y Radius".
    [[nodiscard]] std::string String() const override;

protected:
    // The shape (see Figurform).
    void zeichnenBei(Matrix& punkte, detail::Lage l) const override;
    [[nodiscard]] Kasten umrissBei(detail::Lage l) const noexcept override;
    [[nodiscard]] std::optional<Kasten> trefferkasten() const noexcept override;

private:
    [[nodiscard]] const detail::Figurform* form() const noexcept override;
};

/// A new circle whose bounding square has its top-left corner at (x, y).
[[nodiscard]] std::shared_ptr<Kreis> NewKreis(Ganzzahl x, Ganzzahl y, Ganzzahl radius);

/// The circle's walk, every pass of it, whatever the radius: Kreis::Zeichnen for small circles,
/// and the measure that the clipped drawing is held to.
void kreisSchrittweiseZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl radius, Matrix& punkte);

/// The circle's drawing clipped to the matrix, whatever the radius: Kreis::Zeichnen for large
/// circles. Sets exactly the points of kreisSchrittweiseZeichnen (up to a radius of about 2^59,
/// where that one's decision value wraps), in time bounded by the matrix's size.
void kreisGeklipptZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl radius, Matrix& punkte);

/// Writes into mf the eight mirror images of the offset (x, y) about the centre (x0, y0), one
/// after the other, each through the clipped write: (x0 + x, y0 + y), (x0 - x, y0 + y),
/// (x0 + x, y0 - y), (x0 - x, y0 - y), (x0 + y, y0 + x), (x0 - y, y0 + x), (x0 + y, y0 - x),
/// (x0 - y, y0 - x). Images that coincide are simply written again.
void setSymetricPixelCirle(Ganzzahl x, Ganzzahl y, Ganzzahl x0, Ganzzahl y0, Matrix& mf);

/// One pass of the circle drawing: the offset (x, y) that the pass mirrors eight ways, and the
/// decision value dHat (four times the midpoint test) with which the pass begins.
struct Kreisdurchgang {
    Ganzzahl x;
    Ganzzahl y;
    Ganzzahl dHat;
    friend bool operator==(const Kreisdurchgang&, const Kreisdurchgang&) = default;
};

/// The passes that Kreis::Zeichnen makes for a circle of the given radius, in their order, so
/// that the drawing can be followed step by step. Empty for a negative radius; about
/// 0.71 * radius entries otherwise, so meant for small circles.
[[nodiscard]] std::vector<Kreisdurchgang> kreisdurchgaenge(Ganzzahl radius);

}  // namespace wirktafel
