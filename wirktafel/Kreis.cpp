#include "wirktafel/Kreis.h"

#include <algorithm>
#include <limits>

#include "wirktafel/Ausschnitt.h"
#include "wirktafel/Portabel.h"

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

// Calls setzen(px, py) for the eight mirror images of the offset (x, y) about (x0, y0).
template <typename Setzen>
[[gnu::always_inline]] inline void achtBilder(Ganzzahl x, Ganzzahl y, Ganzzahl x0, Ganzzahl y0,
                                              Setzen&& setzen) {
    setzen(summe(x0, x), summe(y0, y));
    setzen(differenz(x0, x), summe(y0, y));
    setzen(summe(x0, x), differenz(y0, y));
    setzen(differenz(x0, x), differenz(y0, y));
    setzen(summe(x0, y), summe(y0, x));
    setzen(differenz(x0, y), summe(y0, x));
    setzen(summe(x0, y), differenz(y0, x));
    setzen(differenz(x0, y), differenz(y0, x));
}

// Sets a point through the matrix's test of whether it lies on the matrix.
struct Geprueft {
    Matrix& m;
    [[gnu::always_inline]] void operator()(Ganzzahl x, Ganzzahl y) const noexcept {
        m.setzePunkt(x, y);
    }
};

// Calls setzen(px, py) for every point that the walk sets for the circle of this radius whose
// box has its top left corner at (x, y).
template <typename Setzen>
[[gnu::always_inline]] inline void kreisSchritte(Ganzzahl x, Ganzzahl y, Ganzzahl radius,
                                                 Setzen&& setzen) {
    const Ganzzahl x0 = summe(x, radius);
    const Ganzzahl y0 = summe(y, radius);
    kreisAblaufen(radius, [&](Ganzzahl dx, Ganzzahl dy, Ganzzahl /*dHat*/) {
        achtBilder(dx, dy, x0, y0, setzen);
    });
}

}  // namespace

bool Kreis::IstEnthalten(Ganzzahl x1, Ganzzahl y1) const {
    const Ganzzahl xdiff = differenz(summe(GetX(), Radius), x1);
    const Ganzzahl ydiff = differenz(summe(GetY(), Radius), y1);
    return summe(produkt(xdiff, xdiff), produkt(ydiff, ydiff)) <= produkt(Radius, Radius);
}

void Kreis::Zeichnen(Matrix& punkte) const {
    zeichnenBei(punkte, {GetX(), GetY()});
}

void Kreis::zeichnenBei(Matrix& punkte, detail::Lage l) const {
    // The corner is given once (Zeichnen reads it once), so that a program moving the circle
    // meanwhile cannot tear the outline apart.
    const Ganzzahl x = l.x;
    const Ganzzahl y = l.y;
    // Up to this radius the walk costs no more than its clipping; beyond it only the passes
    // that can reach the matrix are visited.
    constexpr Ganzzahl kurzerRadius = 2048;
    // A circle whose box lies on the matrix, as nearly every circle a program draws: each of
    // its points lies within the box, so the same walk sets them without testing each one.
    if (Radius >= 0 && Radius <= kurzerRadius && liegtAufDerMatrix(x, y) &&
        liegtAufDerMatrix(x + 2 * Radius, y + 2 * Radius)) {
        punkte.aufDerMatrix([&](auto&& setzen) { kreisSchritte(x, y, Radius, setzen); });
    } else if (Radius <= kurzerRadius)
        kreisSchrittweiseZeichnen(x, y, Radius, punkte);
    else
        kreisGeklipptZeichnen(x, y, Radius, punkte);
}

void kreisSchrittweiseZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl radius, Matrix& punkte) {
    kreisSchritte(x, y, radius, Geprueft{punkte});
}

namespace {

// The y of the pass at x, without walking there. The walk keeps
// dHat = 4 (x + 1)^2 + (2 y - 1)^2 - 4 r^2 and steps y down exactly when the midpoint lies
// outside, so y is the whole number nearest to sqrt(r^2 - x^2): the one with
// (2 y - 1)^2 < 4 (r^2 - x^2) < (2 y + 1)^2 (never equal: one side is odd, the other even).
Ganzzahl kreisY(Ganzzahl radius, Ganzzahl x) {
    using ausschnitt::Breit;
    const Breit r = static_cast<std::uint64_t>(radius);
    const Breit dx = static_cast<std::uint64_t>(x);
    const Breit s = ausschnitt::wurzel(4 * (r * r - dx * dx));
    return static_cast<Ganzzahl>((s + 1) / 2);
}

// The x of the last pass: the largest x with kreisY(x) >= x. kreisY falls as x grows.
Ganzzahl letzterDurchgang(Ganzzahl radius) {
    Ganzzahl unten = 0;  // a pass
    Ganzzahl oben = radius;
    while (unten < oben) {
        const Ganzzahl mitte = unten + (oben - unten - 1) / 2 + 1;  // above unten, at most oben
        if (kreisY(radius, mitte) >= mitte)
            unten = mitte;
        else
            oben = mitte - 1;
    }
    return unten;
}

}  // namespace

void kreisGeklipptZeichnen(Ganzzahl x, Ganzzahl y, Ganzzahl radius, Matrix& punkte) {
    if (radius < 0) return;
    const Ganzzahl x0 = summe(x, radius);
    const Ganzzahl y0 = summe(y, radius);
    const Ganzzahl letzter = letzterDurchgang(radius);
    // Images 1 to 4 of a pass lie at x0 +- x across: only the passes whose x brings that onto
    // the matrix's columns can set them. Images 5 to 8 lie at y0 +- x down, so likewise with
    // the rows.
    for (const Ganzzahl seite : {Ganzzahl{1}, Ganzzahl{-1}}) {
        ausschnitt::schritteAuf(x0, seite, MatrixBreite, letzter, [&](Ganzzahl dx) {
            const Ganzzahl dy = kreisY(radius, dx);
            const Ganzzahl spalte = summe(x0, produkt(seite, dx));
            punkte.setzePunkt(spalte, summe(y0, dy));
            punkte.setzePunkt(spalte, differenz(y0, dy));
        });
        ausschnitt::schritteAuf(y0, seite, MatrixHoehe, letzter, [&](Ganzzahl dx) {
            const Ganzzahl dy = kreisY(radius, dx);
            const Ganzzahl zeile = summe(y0, produkt(seite, dx));
            punkte.setzePunkt(summe(x0, dy), zeile);
            punkte.setzePunkt(differenz(x0, dy), zeile);
        });
    }
}

std::string Kreis::String() const {
    return "Kreis: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " +
           std::to_string(Radius);
}

std::shared_ptr<Kreis> NewKreis(Ganzzahl x, Ganzzahl y, Ganzzahl radius) {
    return std::make_shared<Kreis>(x, y, radius);
}

void setSymetricPixelCirle(Ganzzahl x, Ganzzahl y, Ganzzahl x0, Ganzzahl y0, Matrix& mf) {
    achtBilder(x, y, x0, y0, Geprueft{mf});
}

std::vector<Kreisdurchgang> kreisdurchgaenge(Ganzzahl radius) {
    std::vector<Kreisdurchgang> durchgaenge;
    kreisAblaufen(radius, [&](Ganzzahl x, Ganzzahl y, Ganzzahl dHat) {
        durchgaenge.push_back({x, y, dHat});
    });
    return durchgaenge;
}

// The outline lies within the radius of the centre (x + r, y + r): from x to x + 2r; a negative
// radius draws nothing.
Kasten Kreis::umrissBei(detail::Lage l) const noexcept {
    if (Radius < 0) return {};
    Ganzzahl durchmesser = 0;
    if (portabel::produktUeberlaeuft(Radius, Ganzzahl{2}, durchmesser)) {
        return {0, 0, MatrixBreite - 1, MatrixHoehe - 1};
    }
    return detail::umrissBis(l.x, l.y, durchmesser, durchmesser);
}

std::optional<Kasten> Kreis::trefferkasten() const noexcept {
    // The closed disc about the centre (x + r, y + r) with the radius |r| (a negative radius
    // draws nothing but still hits by its formula). Within these bounds the squares in the test
    // stay far below 2^63 for every point the surface's hit raster is asked about, so it is the
    // disc.
    constexpr Ganzzahl radiusGrenze = Ganzzahl{1} << 20;
    constexpr Ganzzahl lageGrenze = Ganzzahl{1} << 28;
    const Ganzzahl x = GetX(), y = GetY(), r = Radius;
    if (r < -radiusGrenze || r > radiusGrenze || x < -lageGrenze || x > lageGrenze ||
        y < -lageGrenze || y > lageGrenze)
        return std::nullopt;
    const Ganzzahl a = r < 0 ? -r : r;
    return Kasten{x + r - a, y + r - a, x + r + a, y + r + a};
}

const detail::Figurform* Kreis::form() const noexcept {
    return detail::formDerArt(*this, this);
}

}  // namespace wirktafel
