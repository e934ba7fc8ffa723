#include "wirktafel/Kreis.h"

namespace wirktafel {

namespace {

// The integer midpoint circle over one eighth of the circle, from the top point (0, radius)
// until x passes y. dHat is the midpoint test scaled by four, which keeps it whole; it starts
// odd and changes by even amounts, so it is never 0 and "dHat > 0" decides alone. Calls
// durchgang(x, y, dHat) at the start of every pass.
template <typename Durchgang>
void kreisAblaufen(Ganzzahl radius, Durchgang&& durchgang) {
    Ganzzahl dHat = differenz(5, produkt(4, radius));
    Ganzzahl y = radius;
    Ganzzahl x = 0;
    while (y >= x) {
        durchgang(x, y, dHat);
        // Both updates use x and y as they were at the start of the pass.
        if (dHat > 0) {
            dHat = summe(summe(dHat, produkt(8, differenz(x, y))), 20);
            y = differenz(y, 1);
        } else {
            dHat = summe(summe(dHat, produkt(8, x)), 12);
        }
        x = summe(x, 1);
    }
}

}  // namespace

bool Kreis::IstEnthalten(Ganzzahl x1, Ganzzahl y1) const {
    const Ganzzahl xdiff = differenz(summe(GetX(), Radius), x1);
    const Ganzzahl ydiff = differenz(summe(GetY(), Radius), y1);
    return summe(produkt(xdiff, xdiff), produkt(ydiff, ydiff)) <= produkt(Radius, Radius);
}

void Kreis::Zeichnen(Matrix& punkte) const {
    // The centre is taken once, so that a program moving the circle meanwhile cannot tear the
    // outline apart.
    const Ganzzahl x0 = summe(GetX(), Radius);
    const Ganzzahl y0 = summe(GetY(), Radius);
    kreisAblaufen(Radius, [&](Ganzzahl x, Ganzzahl y, Ganzzahl /*dHat*/) {
        setSymetricPixelCirle(x, y, x0, y0, punkte);
    });
}

std::string Kreis::String() const {
    return "Kreis: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " +
           std::to_string(Radius);
}

std::shared_ptr<Kreis> NewKreis(Ganzzahl x, Ganzzahl y, Ganzzahl radius) {
    return std::make_shared<Kreis>(x, y, radius);
}

void setSymetricPixelCirle(Ganzzahl x, Ganzzahl y, Ganzzahl x0, Ganzzahl y0, Matrix& mf) {
    mf.setzePunkt(summe(x0, x), summe(y0, y));
    mf.setzePunkt(differenz(x0, x), summe(y0, y));
    mf.setzePunkt(summe(x0, x), differenz(y0, y));
    mf.setzePunkt(differenz(x0, x), differenz(y0, y));
    mf.setzePunkt(summe(x0, y), summe(y0, x));
    mf.setzePunkt(differenz(x0, y), summe(y0, x));
    mf.setzePunkt(summe(x0, y), differenz(y0, x));
    mf.setzePunkt(differenz(x0, y), differenz(y0, x));
}

std::vector<Kreisdurchgang> kreisdurchgaenge(Ganzzahl radius) {
    std::vector<Kreisdurchgang> durchgaenge;
    kreisAblaufen(radius, [&](Ganzzahl x, Ganzzahl y, Ganzzahl dHat) {
        durchgaenge.push_back({x, y, dHat});
    });
    return durchgaenge;
}

}  // namespace wirktafel
