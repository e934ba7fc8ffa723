#include "wirktafel/Rechteck.h"

#include <algorithm>
#include <limits>

#include "wirktafel/Portabel.h"

namespace wirktafel {

namespace {

// Calls besuche(i) for every i from anfang up to ende, both included, that lies in [0, laenge):
// the part of the run that the matrix can show. Nothing when ende lies below anfang.
template <typename Besuch>
void sichtbarVonBis(Ganzzahl anfang, Ganzzahl ende, Ganzzahl laenge, Besuch&& besuche) {
    const Ganzzahl von = std::max<Ganzzahl>(anfang, 0);
    const Ganzzahl bis = std::min<Ganzzahl>(ende, laenge - 1);
    for (Ganzzahl i = von; i <= bis; ++i) besuche(i);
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
    zeichnenBei(punkte, {GetX(), GetY()});
}

void Rechteck::zeichnenBei(Matrix& punkte, detail::Lage l) const {
    // The corner is given once (Zeichnen reads it once), so that a program moving the
    // rectangle meanwhile cannot tear the outline apart.
    const Ganzzahl x = l.x;
    const Ganzzahl y = l.y;
    const Ganzzahl rechts = summe(x, Breite);
    const Ganzzahl unten = summe(y, Hoehe);

    // The runs walk every column and row from corner to corner; only the part of each run that
    // lies on the matrix is visited, which sets the same points in time bounded by the matrix.
    const auto seiten = [&](auto&& setzen) {
        // The horizontal sides. A negative Breite gives none, and a Breite that makes rechts
        // wrap around below x gives none either: the run from x up to rechts is empty.
        if (Breite >= 0) {
            sichtbarVonBis(x, rechts, MatrixBreite, [&](Ganzzahl i) {
                setzen(i, y);
                setzen(i, unten);
            });
        }
        // The vertical sides; they write the four corners a second time, which changes nothing.
        if (Hoehe >= 0) {
            sichtbarVonBis(y, unten, MatrixHoehe, [&](Ganzzahl j) {
                setzen(x, j);
                setzen(rechts, j);
            });
        }
    };
    // A rectangle that lies on the matrix, as nearly every one a program draws: its runs are
    // whole, and set their points without testing each one. From a corner on the matrix, a size
    // that is not negative can only wrap around to a negative far side: a far corner on the
    // matrix is a true one.
    if (Breite >= 0 && Hoehe >= 0 && liegtAufDerMatrix(x, y) && liegtAufDerMatrix(rechts, unten)) {
        punkte.aufDerMatrix(seiten);
    } else {
        seiten([&](Ganzzahl i, Ganzzahl j) { punkte.setzePunkt(i, j); });
    }
}

std::string Rechteck::String() const {
    return "Rechteck: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " +
           std::to_string(Breite) + " " + std::to_string(Hoehe);
}

std::shared_ptr<Rechteck> NewRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    return std::make_shared<Rechteck>(x, y, b, h);
}

Kasten Rechteck::umrissBei(detail::Lage l) const noexcept {
    return detail::umrissBis(l.x, l.y, Breite, Hoehe);
}

std::optional<Kasten> Rechteck::trefferkasten() const noexcept {
    // The closed box; a negative size hits nothing.
    if (Breite < 0 || Hoehe < 0) return Kasten{};
    const Ganzzahl x = GetX(), y = GetY();
    Ganzzahl rechts = 0, unten = 0;
    if (portabel::summeUeberlaeuft(x, Breite, rechts) ||
        portabel::summeUeberlaeuft(y, Hoehe, unten))
        return std::nullopt;
    return Kasten{x, y, rechts, unten};
}

const detail::Figurform* Rechteck::form() const noexcept {
    return detail::formDerArt(*this, this);
}

}  // namespace wirktafel
