#pragma once

#include <atomic>
#include <string>

#include "wirktafel/Geo.h"

namespace wirktafel {

/// One coordinate of a figure's position: reads and writes like a Ganzzahl, is safe to change
/// from one thread while another draws the figure, and lets the surfaces see every change.
class Koordinate {
public:
    Koordinate(Ganzzahl anfang = 0) noexcept : wert(anfang) {}
    Koordinate(const Koordinate&) = delete;
    Koordinate& operator=(const Koordinate&) = delete;

    operator Ganzzahl() const noexcept { return wert.load(std::memory_order_relaxed); }
    Koordinate& operator=(Ganzzahl neu) noexcept {
        wert.store(neu, std::memory_order_relaxed);
        detail::geaendert();
        return *this;
    }
    /// Adds d, wrapping around at the ends of the range.
    Koordinate& operator+=(Ganzzahl d) noexcept {
        wert.fetch_add(d, std::memory_order_relaxed);
        detail::geaendert();
        return *this;
    }

private:
    std::atomic<Ganzzahl> wert;
};

/// A single point, and the position part (X, Y) of every other figure kind.
///
/// Rechteck, Kreis and Linie are built on Punkt and take their position operations from it.
/// A program may move a figure it keeps while the window draws it; see Koordinate.
class Punkt : public Geo {
public:
    /// The position in surface points: x to the right, y downwards, (0, 0) at the top left.
    Koordinate X{0};
    Koordinate Y{0};

    /// A point at (0, 0).
    Punkt() = default;
    /// A point at (x, y).
    Punkt(Ganzzahl x, Ganzzahl y) : X(x), Y(y) {}

    [[nodiscard]] Ganzzahl GetX() const override { return X; }
    [[nodiscard]] Ganzzahl GetY() const override { return Y; }
    void SetX(Ganzzahl x) override { X = x; }
    void SetY(Ganzzahl y) override { Y = y; }
    /// Adds dx to X and dy to Y (wrapping around at the ends of the range).
    void Verschieben(Ganzzahl dx, Ganzzahl dy) override {
        X += dx;
        Y += dy;
    }

    /// True exactly at (X, Y).
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override {
        return x == GetX() && y == GetY();
    }
    /// Sets the one point (X, Y), if it lies on the matrix.
    void Zeichnen(Matrix& punkte) const override { punkte.setzePunkt(GetX(), GetY()); }

    /// "Punkt: X Y".
    [[nodiscard]] std::string String() const override {
        return "Punkt: " + std::to_string(GetX()) + " " + std::to_string(GetY());
    }
};

}  // namespace wirktafel
