#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "wirktafel/Figurform.h"
#include "wirktafel/Geo.h"

namespace wirktafel {

/// One coordinate of a figure's position: reads, writes and counts like a Ganzzahl, is safe to
/// change from one thread while another draws the figure, and lets the surfaces see every change.
///
///     ball->X += 5;  ball->X -= 5;  ++ball->X;  ball->Y--;
///     auto y = ball->Y;  // a copy of the value now: y changes when you change y, not with ball
///
/// A copy (auto, or a Koordinate parameter) is a value of its own with the value of the moment;
/// changing it leaves the figure where it is.
class Koordinate {
public:
    Koordinate(Ganzzahl anfang = 0) noexcept : wert(anfang) {}
    Koordinate(const Koordinate& andere) noexcept : wert(static_cast<Ganzzahl>(andere)) {}
    Koordinate& operator=(const Koordinate& andere) noexcept {
        return *this = static_cast<Ganzzahl>(andere);
    }

    operator Ganzzahl() const noexcept { return wert.load(std::memory_order_relaxed); }
    Koordinate& operator=(Ganzzahl neu) noexcept {
        wert.store(neu, std::memory_order_relaxed);
        detail::geaendert();
        return *this;
    }
    // The atomic's arithmetic wraps around at the ends of the range, as the figures' does: no
    // overflow, whatever the values.
    /// Adds d.
    Koordinate& operator+=(Ganzzahl d) noexcept {
        wert.fetch_add(d, std::memory_order_relaxed);
        detail::geaendert();
        return *this;
    }
    /// Subtracts d.
    Koordinate& operator-=(Ganzzahl d) noexcept {
        wert.fetch_sub(d, std::memory_order_relaxed);
        detail::geaendert();
        return *this;
    }
    /// Adds 1; the new value.
    Koordinate& operator++() noexcept { return *this += 1; }
    /// Subtracts 1; the new value.
    Koordinate& operator--() noexcept { return *this -= 1; }
    /// Adds 1; the value before.
    Ganzzahl operator++(int) noexcept {
        const Ganzzahl vorher = wert.fetch_add(1, std::memory_order_relaxed);
        detail::geaendert();
        return vorher;
    }
    /// Subtracts 1; the value before.
    Ganzzahl operator--(int) noexcept {
        const Ganzzahl vorher = wert.fetch_sub(1, std::memory_order_relaxed);
        detail::geaendert();
        return vorher;
    }

private:
    std::atomic<Ganzzahl> wert;
};

/// A single point, and the position part (X, Y) of every other figure kind.
///
/// Rechteck, Kreis, Linie and Text are built on Punkt and take their position operations from it.
/// A program may move a figure it keeps while the window draws it; see Koordinate.
class Punkt : public Geo, protected detail::Figurform {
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

protected:
    // The shape (see Figurform): a point spans and hits no more than itself.
    [[nodiscard]] Kasten umriss() const noexcept override {
        return detail::umrissBis(GetX(), GetY(), 0, 0);
    }
    [[nodiscard]] std::optional<Kasten> trefferkasten() const noexcept override {
        return Kasten{GetX(), GetY(), GetX(), GetY()};
    }

private:
    [[nodiscard]] const detail::Figurform* form() const noexcept override {
        return detail::formDerArt(*this, this);
    }
};

}  // namespace wirktafel
