#include "wirktafel/Rechteck.h"

namespace wirktafel {

namespace {

// Calls besuche(i) for every i from anfang up to ende, both included, and not at all when ende
// lies below anfang. The loop stops at ende itself instead of testing i <= ende after the
// increment, so an ende of the largest value ends it too.
template <typename Besuch>
void vonBis(Ganzzahl anfang, Ganzzahl ende, Besuch&& besuche) {
    if (ende < anfang) return;
    for (Ganzzahl i = anfang;; ++i) {
        besuche(i);
        if (i == ende) break;
    }
}

}  // namespace

bool Rechteck::IstEnthalten(Ganzzahl x1, Ganzzahl y1) const {
    // A negative size never contains anything, also when the far side wraps around past the
    // other end of the range and lands beyond the corner again.
    if (Breite < 0 || Hoehe < 0) return false;
    const Ganzzahl x = GetX();
    const Ganzzahl y = GetY();
    return x <= x1 && x1 <= summe(x, Breite) && y <= y1 && y1 <= summe(y, Hoehe);
}

void Rechteck::Zeichnen(Matrix& punkte) const {
    // The corner is read once, so that a program moving the rectangle meanwhile cannot tear
    // the outline apart.
    const Ganzzahl x = GetX();
    const Ganzzahl y = GetY();
    const Ganzzahl rechts = summe(x, Breite);
    const Ganzzahl unten = summe(y, Hoehe);

    // The horizontal sides. A negative Breite gives none, even when rechts wrapped around to a
    // value beyond x.
    if (Breite >= 0) {
        vonBis(x, rechts, [&](Ganzzahl i) {
            punkte.setzePunkt(i, y);
            punkte.setzePunkt(i, unten);
        });
    }
    // The vertical sides; they write the four corners a second time, which changes nothing.
    if (Hoehe >= 0) {
        vonBis(y, unten, [&](Ganzzahl j) {
            punkte.setzePunkt(x, j);
            punkte.setzePunkt(rechts, j);
        });
    }
}

std::string Rechteck::String() const {
    return "Rechteck: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " +
           std::to_string(Breite) + " " + std::to_string(Hoehe);
}

std::shared_ptr<Rechteck> NewRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    return std::make_shared<Rechteck>(x, y, b, h);
}

}  // namespace wirktafel
