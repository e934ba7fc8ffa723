#pragma once

#include <atomic>
#include <cstdint>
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
///
/// A figure's coordinate writes each change into the journal of moves (detail::Zugbuch), from
/// which a surface draws just the figures that moved; one of a program's own (not a figure's)
/// counts as a change that no surface can follow (detail::geaendert).
class Koordinate {
public:
    Koordinate(Ganzzahl anfang = 0) noexcept : wert(anfang) {}
    Koordinate(const Koordinate& andere) noexcept : wert(static_cast<Ganzzahl>(andere)) {}
    Koordinate& operator=(const Koordinate& andere) noexcept {
        return *this = static_cast<Ganzzahl>(andere);
    }

    operator Ganzzahl() const noexcept { return wert.load(std::memory_order_relaxed); }
    Koordinate& operator=(Ganzzahl neu) noexcept {
        aendern(detail::Zugbuch::Art::Setzen, neu);
        return *this;
    }
    // The arithmetic wraps around at the ends of the range, as the figures' does: no overflow,
    // whatever the values.
    /// Adds d.
    Koordinate& operator+=(Ganzzahl d) noexcept {
        aendern(detail::Zugbuch::Art::Dazu, d);
        return *this;
    }
    /// Subtracts d.
    Koordinate& operator-=(Ganzzahl d) noexcept {
        aendern(detail::Zugbuch::Art::Weg, d);
        return *this;
    }
    /// Adds 1; the new value.
    Koordinate& operator++() noexcept { return *this += 1; }
    /// Subtracts 1; the new value.
    Koordinate& operator--() noexcept { return *this -= 1; }
    /// Adds 1; the value before.
    Ganzzahl operator++(int) noexcept { return aendern(detail::Zugbuch::Art::Dazu, 1); }
    /// Subtracts 1; the value before.
    Ganzzahl operator--(int) noexcept { return aendern(detail::Zugbuch::Art::Weg, 1); }

private:
    friend class Punkt;
    // A coordinate of figur.
    Koordinate(Ganzzahl anfang, const detail::Figurform* von) noexcept
        : wert(anfang), figur(von) {}

    // Changes the value as Zugbuch::ziehen says; the value before.
    Ganzzahl aendern(detail::Zugbuch::Art art, Ganzzahl zahl) noexcept {
        if (figur) return detail::zugbuch.ziehen(*figur, wert, art, zahl);
        Ganzzahl vorher = wert.load(std::memory_order_relaxed);
        while (!wert.compare_exchange_weak(vorher, detail::Zugbuch::neuerWert(vorher, art, zahl),
                                           std::memory_order_relaxed)) {
        }
        detail::geaendert();
        return vorher;
    }

    std::atomic<Ganzzahl> wert;
    const detail::Figurform* figur = nullptr;  // the figure whose coordinate it is, if any
};

/// A single point, and the position part (X, Y) of every other figure kind.
///
/// Rechteck, Kreis, Linie and Text are built on Punkt and take their position operations from it.
/// A program may move a figure it keeps while the window draws it; see Koordinate.
class Punkt : public Geo, protected detail::Figurform {
public:
    /// The position in surface points: x to the right, y downwards, (0, 0) at the top left.
    Koordinate X;
    Koordinate Y;

    /// A point at (0, 0).
    Punkt() : Punkt(0, 0) {}
    /// A point at (x, y).
    Punkt(Ganzzahl x, Ganzzahl y) : X(x, this), Y(y, this) {}
    /// Another figure at the same place, on no surface yet.
    Punkt(const Punkt& anderer) : Geo(anderer), Figurform(anderer), X(anderer.X, this),
                                  Y(anderer.Y, this) {}
    /// Moves this figure to the other's place.
    Punkt& operator=(const Punkt& anderer) {
        X = anderer.X;
        Y = anderer.Y;
        return *this;
    }
    ~Punkt() override = default;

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
    [[nodiscard]] detail::Lage lage() const noexcept final { return {GetX(), GetY()}; }
    void zeichnenBei(Matrix& punkte, detail::Lage l) const override {
        punkte.setzePunkt(l.x, l.y);
    }
    [[nodiscard]] Kasten umrissBei(detail::Lage l) const noexcept override {
        return detail::umrissBis(l.x, l.y, 0, 0);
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
