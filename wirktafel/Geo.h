#pragma once

#include <string>

#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Matrix.h"

namespace wirktafel {

class Geo;
namespace detail {
class Figurform;
[[nodiscard]] const Figurform* formVon(const Geo& figur) noexcept;
}  // namespace detail

/// The figure interface: what the surface needs of every figure.
///
/// Every figure has a reference point (X, Y) in surface points; what it means depends on the kind
/// (the point itself, a rectangle's top-left corner, the top-left corner of a circle's bounding
/// square, a line's start, the top-left corner of a text's box). Figures are shared: the surface
/// and the program that made a figure hold the same object, so a change of position shows at the
/// next full redraw.
///
/// A kind of your own implements these operations and nothing else: the surface draws it at
/// every full redraw and never relies on being told that it changed. The board's own kinds tell
/// the surfaces of every move (see Koordinate), so that a redraw draws just the figures that
/// moved.
class Geo {
public:
    virtual ~Geo() = default;

    /// The reference x.
    [[nodiscard]] virtual Ganzzahl GetX() const = 0;
    /// The reference y.
    [[nodiscard]] virtual Ganzzahl GetY() const = 0;
    /// Whether the surface point (x, y) hits the figure.
    [[nodiscard]] virtual bool IstEnthalten(Ganzzahl x, Ganzzahl y) const = 0;
    /// Sets the reference x.
    virtual void SetX(Ganzzahl x) = 0;
    /// Sets the reference y.
    virtual void SetY(Ganzzahl y) = 0;
    /// Moves the figure by dx to the right and dy down.
    virtual void Verschieben(Ganzzahl dx, Ganzzahl dy) = 0;
    /// Sets the figure's points in the matrix; points off the matrix are skipped.
    virtual void Zeichnen(Matrix& punkte) const = 0;

    /// The text form, e.g. "Kreis: 100 50 20". A figure of a learner's own kind that does not
    /// give one is shown as "Geo: " followed by its position.
    [[nodiscard]] virtual std::string String() const {
        return "Geo: " + std::to_string(GetX()) + " " + std::to_string(GetY());
    }

private:
    // The board's own kinds give the surface their shape here (wirktafel/Figurform.h); a kind
    // of your own gives none and needs nothing of this.
    [[nodiscard]] virtual const detail::Figurform* form() const noexcept { return nullptr; }
    friend const detail::Figurform* detail::formVon(const Geo& figur) noexcept;
};

}  // namespace wirktafel
