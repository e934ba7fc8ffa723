#include "wirktafel/Linie.h"

#include <algorithm>
#include <limits>

#include "wirktafel/Ausschnitt.h"
#include "wirktafel/Portabel.h"

namespace wirktafel {

namespace {

// Bresenham's line in its error-term form, from (xstart, ystart) by the offsets (breite, hoehe).
// Calls besuche(x, y) for every line point, the start first; besuche answers true to stop
// the walk there. Returns whether it was stopped.
//
// The fast direction is the one with the larger offset, y when both are equal. Every step
// moves one point along it; err collects the slow offset, and each time it drops below zero
// the step is diagonal instead. Because err starts at half the fast offset and is used up from
// the start on, the middle points can differ between a line and the same line given from its
// other end.
template <typename Besuch>
bool linieAblaufen(Ganzzahl xstart, Ganzzahl ystart, Ganzzahl breite, Ganzzahl hoehe,
                   Besuch&& besuche) {
    const Ganzzahl incx = sgn(breite);
    const Ganzzahl incy = sgn(hoehe);
    // betrag leaves the smallest value negative; such an offset then counts as no steps at all.
    const Ganzzahl dx = betrag(breite);
    const Ganzzahl dy = betrag(hoehe);

    Ganzzahl pdx = 0;  // the parallel step
    Ganzzahl pdy = 0;
    Ganzzahl deltaLangsam = 0;
    Ganzzahl deltaSchnell = 0;
    if (dx > dy) {
        pdx = incx;
        deltaLangsam = dy;
        deltaSchnell = dx;
    } else {
        pdy = incy;
        deltaLangsam = dx;
        deltaSchnell = dy;
    }
    // The diagonal step is (incx, incy) in both cases.

    Ganzzahl x = xstart;
    Ganzzahl y = ystart;
    Ganzzahl err = deltaSchnell / 2;
    if (besuche(x, y)) return true;
    // t counts up to deltaSchnell exclusive, so it cannot overflow even for the largest offset.
    for (Ganzzahl t = 0; t < deltaSchnell; ++t) {
        err = differenz(err, deltaLangsam);
        if (err < 0) {
            err = summe(err, deltaSchnell);
            x = summe(x, incx);
            y = summe(y, incy);
        } else {
            x = summe(x, pdx);
            y = summe(y, pdy);
        }
        if (besuche(x, y)) return true;
    }
    return false;
}

}  // namespace

// Each walk reads the start once, so that a program moving the line meanwhile cannot bend it.
// The end is start plus offsets; the offsets are what the stepping needs, so they are used
// directly (end minus start would give them back, also after a wrap-around).

namespace {

bool nahe(Ganzzahl x, Ganzzahl y, Ganzzahl x1, Ganzzahl y1) {
    return differenz(x, 1) <= x1 && x1 <= summe(x, 1) && differenz(y, 1) <= y1 && y1 <= summe(y, 1);
}

// The stepping of a line, computed at any step without walking to it.
//
// In the fast direction the line moves one point per step, so the fast coordinate at step t is
// start + t * inc. In the slow direction it moves at the diagonal steps only; diagonaleBis(t)
// counts those among the first t steps.
struct Stepping {
    Ganzzahl xstart;
    Ganzzahl ystart;
    Ganzzahl incx;
    Ganzzahl incy;
    bool xSchnell;  // whether x is the fast direction
    Ganzzahl schnell;
    Ganzzahl langsam;

    Stepping(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe)
        : xstart(x), ystart(y), incx(sgn(breite)), incy(sgn(hoehe)) {
        const Ganzzahl dx = betrag(breite);
        const Ganzzahl dy = betrag(hoehe);
        xSchnell = dx > dy;
        schnell = xSchnell ? dx : dy;
        langsam = xSchnell ? dy : dx;
    }

    // The number of diagonal steps among the first t (0 <= t <= schnell, schnell > 0).
    [[nodiscard]] Ganzzahl diagonaleBis(Ganzzahl t) const {
        using ausschnitt::Breit;
        const Breit d = static_cast<std::uint64_t>(schnell);
        const Breit h = d / 2;  // the start value of err
        const Breit tt = static_cast<std::uint64_t>(t);
        if (langsam >= 0) {
            // err stays in [0, schnell): after t steps it is h - t * langsam + schnell * s, and
            // only one s puts that into the range.
            const Breit l = static_cast<std::uint64_t>(langsam);
            return static_cast<Ganzzahl>((tt * l + d - 1 - h) / d);
        }
        // The slow offset is the smallest value, whose magnitude stays negative. Subtracting it
        // flips err's sign bit, so in the low 63 bits v of err each diagonal step adds schnell
        // modulo 2^63, and a diagonal step without a carry there is followed by one parallel
        // step. After j diagonal steps (and their parallel ones) the walk has taken
        // 2 j - floor((h + j * schnell) / 2^63) steps; the diagonal steps among the first t are
        // one more than the largest j that took at most t - 1 steps.
        if (t == 0) return 0;
        const Breit modul = Breit{1} << 63;
        const auto schritteNach = [&](Breit j) { return 2 * j - (h + j * d) / modul; };
        Breit unten = 0;  // schritteNach(0) = 0 <= t - 1
        Breit oben = tt - 1;
        while (unten < oben) {
            const Breit mitte = unten + (oben - unten + 1) / 2;
            if (schritteNach(mitte) <= tt - 1)
                unten = mitte;
            else
                oben = mitte - 1;
        }
        return static_cast<Ganzzahl>(unten + 1);
    }

    // The line point at step t (0 <= t <= schnell).
    [[nodiscard]] Linienpunkt punkt(Ganzzahl t) const {
        if (schnell <= 0) return {xstart, ystart};
        const Ganzzahl s = diagonaleBis(t);
        if (xSchnell) return {summe(xstart, produkt(incx, t)), summe(ystart, produkt(incy, s))};
        return {summe(xstart, produkt(incx, s)), summe(ystart, produkt(incy, t))};
    }
};

// Lines up to this many steps are walked; longer ones are clipped.
constexpr Ganzzahl kurzeLinie = 1024;

}  // namespace

bool Linie::IstEnthalten(Ganzzahl x1, Ganzzahl y1) const {
    const Ganzzahl x = GetX();
    const Ganzzahl y = GetY();
    if (std::max(betrag(Breite), betrag(Hoehe)) <= kurzeLinie)
        return linieSchrittweiseEnthaelt(x, y, Breite, Hoehe, x1, y1);
    return linieGeklipptEnthaelt(x, y, Breite, Hoehe, x1, y1);
}

void Linie::Zeichnen(Matrix& punkte) const {
    zeichnenBei(punkte, {GetX(), GetY()});
}

void Linie::zeichnenBei(Matrix& punkte, detail::Lage l) const {
    const Ganzzahl x = l.x;
    const Ganzzahl y = l.y;
    if (std::max(betrag(Breite), betrag(Hoehe)) <= kurzeLinie)
        linieSchrittweiseZeichnen(x, y, Breite, Hoehe, punkte);
    else
        linieGeklipptZeichnen(x, y, Breite, Hoehe, punkte);
}

void linieSchrittweiseZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe,
                               Matrix& punkte) {
    linieAblaufen(x, y, breite, hoehe, [&](Ganzzahl px, Ganzzahl py) {
        punkte.setzePunkt(px, py);
        return false;
    });
}

bool linieSchrittweiseEnthaelt(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe, Ganzzahl x1,
                               Ganzzahl y1) {
    return linieAblaufen(x, y, breite, hoehe,
                         [&](Ganzzahl px, Ganzzahl py) { return nahe(px, py, x1, y1); });
}

void linieGeklipptZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe,
                           Matrix& punkte) {
    const Stepping linie(x, y, breite, hoehe);
    if (linie.schnell <= 0) {
        punkte.setzePunkt(x, y);
        return;
    }
    // Only the steps at which the fast coordinate lies on the matrix can set a point.
    const Ganzzahl start = linie.xSchnell ? x : y;
    const Ganzzahl inc = linie.xSchnell ? linie.incx : linie.incy;
    const Ganzzahl laenge = linie.xSchnell ? MatrixBreite : MatrixHoehe;
    ausschnitt::schritteAuf(start, inc, laenge, linie.schnell, [&](Ganzzahl t) {
        const Linienpunkt p = linie.punkt(t);
        punkte.setzePunkt(p.X, p.Y);
    });
}

bool linieGeklipptEnthaelt(Ganzzahl x, Ganzzahl y, Ganzzahl breite, Ganzzahl hoehe, Ganzzahl x1,
                           Ganzzahl y1) {
    const Stepping linie(x, y, breite, hoehe);
    if (linie.schnell <= 0) return nahe(x, y, x1, y1);
    // A line point near (x1, y1) has its fast coordinate within one of the asked one, and the
    // line reaches each value of its fast coordinate at one step at most.
    const Ganzzahl start = linie.xSchnell ? x : y;
    const Ganzzahl inc = linie.xSchnell ? linie.incx : linie.incy;
    const Ganzzahl gefragt = linie.xSchnell ? x1 : y1;
    for (const Ganzzahl abstand : {Ganzzahl{-1}, Ganzzahl{0}, Ganzzahl{1}}) {
        const Ganzzahl ziel = summe(gefragt, abstand);
        const Ganzzahl t = produkt(differenz(ziel, start), inc);
        if (t < 0 || t > linie.schnell) continue;
        const Linienpunkt p = linie.punkt(t);
        if (nahe(p.X, p.Y, x1, y1)) return true;
    }
    return false;
}

std::string Linie::String() const {
    return "Linie: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " +
           std::to_string(Breite) + " " + std::to_string(Hoehe);
}

std::vector<Linienpunkt> Linie::Linienpunkte() const {
    std::vector<Linienpunkt> punkte;
    linieAblaufen(GetX(), GetY(), Breite, Hoehe, [&](Ganzzahl x, Ganzzahl y) {
        punkte.push_back({x, y});
        return false;
    });
    return punkte;
}

std::shared_ptr<Linie> NewLinie(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    return std::make_shared<Linie>(x, y, b, h);
}

Kasten Linie::umrissBei(detail::Lage l) const noexcept {
    return detail::umrissBis(l.x, l.y, Breite, Hoehe);
}

std::optional<Kasten> Linie::trefferkasten() const noexcept {
    // Every line point lies in the box from the start to the end; a hit lies within one point of
    // a line point.
    constexpr Ganzzahl kleinst = std::numeric_limits<Ganzzahl>::min();
    constexpr Ganzzahl groesst = std::numeric_limits<Ganzzahl>::max();
    if (Breite == kleinst || Hoehe == kleinst) return std::nullopt;
    const Ganzzahl x = GetX(), y = GetY();
    Ganzzahl x2 = 0, y2 = 0;
    if (portabel::summeUeberlaeuft(x, Breite, x2) || portabel::summeUeberlaeuft(y, Hoehe, y2))
        return std::nullopt;
    const Kasten k{std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)};
    if (k.x0 == kleinst || k.y0 == kleinst || k.x1 == groesst || k.y1 == groesst)
        return std::nullopt;
    return Kasten{k.x0 - 1, k.y0 - 1, k.x1 + 1, k.y1 + 1};
}

const detail::Figurform* Linie::form() const noexcept {
    return detail::formDerArt(*this, this);
}

}  // namespace wirktafel
