#pragma once

#include <atomic>
#include <string>

#include "wirktafel/Geo.h"

namespace wirktafel {

/// A single point, and the position part (X, Y) of every other figure kind.
///
/// Rechteck, Kreis and Linie are built on Punkt and take their position operations from it.
/// X and Y are atomic because a program may move a figure it keeps while the window draws it.
class Punkt : public Geo {
public:
    std::atomic<Ganzzahl> X{0};
    std::atomic<Ganzzahl> Y{0};

    Punkt() = default;
    Punkt(Ganzzahl x, Ganzzahl y) : X(x), Y(y) {}

    [[nodiscard]] Ganzzahl GetX() const override { return X.load(std::memory_order_relaxed); }
    [[nodiscard]] Ganzzahl GetY() const override { return Y.load(std::memory_order_relaxed); }
    void SetX(Ganzzahl x) override { X.store(x, std::memory_order_relaxed); }
    void SetY(Ganzzahl y) override { Y.store(y, std::memory_order_relaxed); }
    /// Adds dx to X and dy to Y (wrapping around at the ends of the range).
    void Verschieben(Ganzzahl dx, Ganzzahl dy) override {
        X.fetch_add(dx, std::memory_order_relaxed);
        Y.fetch_add(dy, std::memory_order_relaxed);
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
