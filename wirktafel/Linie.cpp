#include "wirktafel/Linie.h"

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

bool Linie::IstEnthalten(Ganzzahl x1, Ganzzahl y1) const {
    return linieAblaufen(GetX(), GetY(), Breite, Hoehe, [&](Ganzzahl x, Ganzzahl y) {
        return differenz(x, 1) <= x1 && x1 <= summe(x, 1) && differenz(y, 1) <= y1 &&
               y1 <= summe(y, 1);
    });
}

void Linie::Zeichnen(Matrix& punkte) const {
    linieAblaufen(GetX(), GetY(), Breite, Hoehe, [&](Ganzzahl x, Ganzzahl y) {
        punkte.setzePunkt(x, y);
        return false;
    });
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

}  // namespace wirktafel
