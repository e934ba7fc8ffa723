#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wirktafel/Punkt.h"

namespace wirktafel {

/// One point of a line, as the line's stepping reaches it.
struct Linienpunkt {
    Ganzzahl X;
    Ganzzahl Y;
    friend bool operator==(const Linienpunkt&, const Linienpunkt&) = default;
};

/// A straight line from (X, Y) to (X + Breite, Y + Hoehe), both ends included, drawn with
/// Bresenham's algorithm. Breite and Hoehe are the offsets to the end point, so moving the
/// start moves the whole line. The middle points depend on the direction in which the line is
/// given.
class Linie : public Punkt {
public:
    /// The offsets from the start to the end point, across and down; either may be negative.
    const Ganzzahl Breite;
    const Ganzzahl Hoehe;

    /// A line from (x, y) to (x + breite, y + hoehe).
    Linie(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe)
        : Punkt(x, y), Breite(breite), Hoehe(hoehe) {}

    /// True within one step (the 3 by 3 square) of any point of the line. A long line is not
    /// walked: only the few steps that can come that close are computed.
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override;
    /// Draws the line's points. A long line visits only the steps that reach the matrix, so any
    /// length takes at most 500 steps; the points set are those of the whole walk.
    void Zeichnen(Matrix& punkte) const override;
    /// "Linie: X Y Breite Hoehe".
    [[nodiscard]] std::string String() const override;

    /// The line's points in the order in which Zeichnen and IstEnthalten walk them: the start
    /// first, then one point per step, whether on the matrix or not. That is
    /// max(|Breite|, |Hoehe|) + 1 points, so this is meant for lines of the board's size.
    [[nodiscard]] std::vector<Linienpunkt> Linienpunkte() const;

protected:
    // The shape (see Figurform).
    void zeichnenBei(Matrix& punkte, detail::Lage l) const override;
    [[nodiscard]] Kasten umrissBei(detail::Lage l) const noexcept override;
    [[nodiscard]] std::optional<Kasten> trefferkasten() const noexcept override;

private:
    [[nodiscard]] const detail::Figurform* form() const noexcept override;
};

/// A new line from (x, y) with the offsets b across and h down to its end point.
[[nodiscard]] std::shared_ptr<Linie> NewLinie(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h);

/// The line's walk, every step of it: Linie::Zeichnen and IstEnthalten for short lines, and the
/// measure that the clipped ones are held to.
void linieSchrittweiseZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe,
                               Matrix& punkte);
[[nodiscard]] bool linieSchrittweiseEnthaelt(Ganzzahl x, Ganzzahl y, Ganzzahl breite,
                                             Ganzzahl hoehe, Ganzzahl x1, Ganzzahl y1);

/// The line's drawing and hit test computed only at the steps that matter, whatever the length:
/// Linie::Zeichnen and IstEnthalten for long lines. Same points and answers as the walk.
void linieGeklipptZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe, Matrix& punkte);
[[nodiscard]] bool linieGeklipptEnthaelt(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe,
                                         Ganzzahl x1, Ganzzahl y1);

/// 1 for v > 0, -1 for v < 0, 0 for v = 0.
[[nodiscard]] constexpr Ganzzahl sgn(Ganzzahl v) noexcept {
    return (v > 0) - (v < 0);
}

}  // namespace wirktafel
