#pragma once

#include <optional>
#include <typeinfo>

#include "wirktafel/Geo.h"
#include "wirktafel/Kasten.h"

namespace wirktafel::detail {

/// What the surface may know of the shape of a figure of the board's own kinds (Punkt, Rechteck,
/// Linie, Kreis, Text), from its fields as they are now. Each kind gives its own, so that a new
/// kind is one file. A kind of a program's own gives none: it is drawn and tested through its
/// own operations only.
class Figurform {
public:
    /// A box on the matrix, cut to it, that holds every point the figure draws; empty when it
    /// draws none there.
    [[nodiscard]] virtual Kasten umriss() const noexcept = 0;
    /// A box that holds every point (x, y) at which the figure's IstEnthalten(x, y) can be true
    /// (empty when there is none); nothing when that cannot be said by plain arithmetic, where
    /// the figure's own wraps around.
    [[nodiscard]] virtual std::optional<Kasten> trefferkasten() const noexcept = 0;

protected:
    Figurform() = default;
    Figurform(const Figurform&) = default;
    Figurform& operator=(const Figurform&) = default;
    ~Figurform() = default;
};

/// The shape of figur when it is of exactly one of the board's own kinds; null otherwise, also
/// for a kind a program derived from one of ours. Ours draw from nothing but their fields, only
/// set points, never call back, and every change of their position is counted (Koordinate;
/// their other fields are constant, but for a Text's text, whose SetText counts as well). A
/// kind of a program's own may draw from anything and change without a trace.
[[nodiscard]] inline const Figurform* formVon(const Geo& figur) noexcept {
    return figur.form();
}

/// What a kind of the board's own gives as its shape: form when figur is of exactly the kind
/// Art, null for a kind derived from it. By address: the board's kinds have one type_info each in
/// the program, and a kind that would compare equal by name only at most costs a shortcut, never
/// a wrong answer.
template <typename Art>
[[nodiscard]] const Figurform* formDerArt(const Art& figur, const Figurform* form) noexcept {
    return &typeid(figur) == &typeid(Art) ? form : nullptr;
}

/// Whether figur is of exactly one of the board's own kinds (see formVon).
[[nodiscard]] inline bool vonDerTafel(const Geo& figur) noexcept {
    return formVon(figur) != nullptr;
}

/// The box on the matrix from (x, y) to (x + dx, y + dy) (dx and dy may be negative), cut to the
/// matrix; when an end lies beyond the 64-bit range the figure's own arithmetic wraps around, so
/// its points may lie anywhere along that axis: then the matrix's whole width or height.
[[nodiscard]] Kasten umrissBis(Ganzzahl x, Ganzzahl y, Ganzzahl dx, Ganzzahl dy) noexcept;

}  // namespace wirktafel::detail
