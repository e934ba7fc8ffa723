#include "wirktafel/Trefferraster.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <typeinfo>

#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"

namespace wirktafel {

bool detail::vonDerTafel(const Geo& figur) {
    // By address: the board's kinds have one type_info each in the program, and a kind that
    // would compare equal by name only at most costs a shortcut, never a wrong answer.
    const std::type_info* art = &typeid(figur);
    return art == &typeid(Kreis) || art == &typeid(Rechteck) || art == &typeid(Linie) ||
           art == &typeid(Punkt) || art == &typeid(Text);
}

namespace {

constexpr Ganzzahl spalten =
    (MatrixBreite + Trefferraster::Zellseite - 1) / Trefferraster::Zellseite;
constexpr Ganzzahl zeilen = (MatrixHoehe + Trefferraster::Zellseite - 1) / Trefferraster::Zellseite;
// A box across more cells than this goes on the list that every test asks.
constexpr Ganzzahl vieleZellen = 16;

// A box of points, both corners included; empty when x0 > x1 or y0 > y1.
struct Kasten {
    Ganzzahl x0, y0, x1, y1;
};

// A box that holds every point (x, y) at which figur.IstEnthalten(x, y) can be true; none when
// that cannot be said by plain arithmetic, where the figure's own wraps around. figur is of one
// of the board's own kinds.
std::optional<Kasten> trefferKasten(const Geo& figur) {
    const Ganzzahl x = figur.GetX(), y = figur.GetY();
    const std::type_info& art = typeid(figur);
    constexpr Ganzzahl kleinst = std::numeric_limits<Ganzzahl>::min();
    constexpr Ganzzahl groesst = std::numeric_limits<Ganzzahl>::max();
    if (art == typeid(Kreis)) {
        // The closed disc about the centre (x + r, y + r) with the radius |r| (a negative radius
        // draws nothing but still hits by its formula). Within these bounds the squares in the
        // test stay far below 2^63 for every point the raster is asked about, so it is the disc.
        constexpr Ganzzahl radiusGrenze = Ganzzahl{1} << 20;
        constexpr Ganzzahl lageGrenze = Ganzzahl{1} << 28;
        const Ganzzahl r = static_cast<const Kreis&>(figur).Radius;
        if (r < -radiusGrenze || r > radiusGrenze || x < -lageGrenze || x > lageGrenze ||
            y < -lageGrenze || y > lageGrenze)
            return std::nullopt;
        const Ganzzahl a = r < 0 ? -r : r;
        return Kasten{x + r - a, y + r - a, x + r + a, y + r + a};
    }
    if (art == typeid(Rechteck)) {
        // The closed box; a negative size hits nothing.
        const auto& rechteck = static_cast<const Rechteck&>(figur);
        if (rechteck.Breite < 0 || rechteck.Hoehe < 0) return Kasten{1, 1, 0, 0};
        Ganzzahl rechts = 0, unten = 0;
        if (portabel::summeUeberlaeuft(x, rechteck.Breite, rechts) ||
            portabel::summeUeberlaeuft(y, rechteck.Hoehe, unten))
            return std::nullopt;
        return Kasten{x, y, rechts, unten};
    }
    if (art == typeid(Text)) {
        // The closed box, whose test is exact and ends at the end of the range; none for a
        // text without a character.
        const auto& text = static_cast<const Text&>(figur);
        const Ganzzahl b = text.Breite(), h = text.Hoehe();
        if (b < 0 || h < 0) return Kasten{1, 1, 0, 0};
        Ganzzahl rechts = 0, unten = 0;
        if (portabel::summeUeberlaeuft(x, b, rechts)) rechts = groesst;
        if (portabel::summeUeberlaeuft(y, h, unten)) unten = groesst;
        return Kasten{x, y, rechts, unten};
    }
    if (art == typeid(Linie)) {
        // Every line point lies in the box from the start to the end; a hit lies within one
        // point of a line point.
        const auto& linie = static_cast<const Linie&>(figur);
        if (linie.Breite == kleinst || linie.Hoehe == kleinst) return std::nullopt;
        Ganzzahl x2 = 0, y2 = 0;
        if (portabel::summeUeberlaeuft(x, linie.Breite, x2) ||
            portabel::summeUeberlaeuft(y, linie.Hoehe, y2))
            return std::nullopt;
        const Kasten k{std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2)};
        if (k.x0 == kleinst || k.y0 == kleinst || k.x1 == groesst || k.y1 == groesst)
            return std::nullopt;
        return Kasten{k.x0 - 1, k.y0 - 1, k.x1 + 1, k.y1 + 1};
    }
    // A point hits itself only.
    return Kasten{x, y, x, y};
}

// The cells that k meets, as a box of cell numbers; empty when k lies off the matrix.
Kasten zellenVon(const Kasten& k) {
    const Ganzzahl x0 = std::max<Ganzzahl>(k.x0, 0), y0 = std::max<Ganzzahl>(k.y0, 0);
    const Ganzzahl x1 = std::min<Ganzzahl>(k.x1, MatrixBreite - 1);
    const Ganzzahl y1 = std::min<Ganzzahl>(k.y1, MatrixHoehe - 1);
    if (x0 > x1 || y0 > y1) return {1, 1, 0, 0};
    const Ganzzahl s = Trefferraster::Zellseite;
    return {x0 / s, y0 / s, x1 / s, y1 / s};
}

// Puts i into the ascending list, unless it is there already.
template <typename Index>
void einsortieren(std::vector<Index>& liste, Index i) {
    const auto stelle = std::lower_bound(liste.begin(), liste.end(), i);
    if (stelle == liste.end() || *stelle != i) liste.insert(stelle, i);
}

template <typename Index>
bool enthaelt(const std::vector<Index>& liste, Index i) {
    return std::binary_search(liste.begin(), liste.end(), i);
}

}  // namespace

Trefferraster::Trefferraster()
    : zellen(static_cast<std::size_t>(spalten * zeilen)),
      gebaut(true),
      stand(detail::aenderungsStand()) {}

bool Trefferraster::gilt(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar) const {
    return gebaut && anzahl == klickbar.size() && stand == detail::aenderungsStand();
}

void Trefferraster::verwerfen() {
    gebaut = false;
}

bool Trefferraster::aufbauen(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar) {
    gebaut = false;
    if (klickbar.size() >= std::numeric_limits<Index>::max()) return false;
    if (fremd && *fremd < klickbar.size() && !detail::vonDerTafel(*klickbar[*fremd]->Objekt))
        return false;
    fremd.reset();
    // Taken first: a figure that the program moves meanwhile makes the next test build again.
    const std::uint64_t jetzt = detail::aenderungsStand();
    for (Zelle& z : zellen) {
        z.haupt.clear();
        z.dazu.clear();
    }
    ueberall.clear();
    wandernd.clear();
    for (std::size_t i = 0; i < klickbar.size(); ++i) {
        const Geo& figur = *klickbar[i]->Objekt;
        if (!detail::vonDerTafel(figur)) {
            fremd = i;
            return false;
        }
        eintragen(figur, static_cast<Index>(i), true);
    }
    gebaut = true;
    stand = jetzt;
    anzahl = klickbar.size();
    return true;
}

void Trefferraster::angehaengt(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar) {
    if (!gebaut || stand != detail::aenderungsStand() || anzahl + 1 != klickbar.size() ||
        klickbar.size() >= std::numeric_limits<Index>::max()) {
        gebaut = false;
        return;
    }
    const Geo& figur = *klickbar.back()->Objekt;
    if (!detail::vonDerTafel(figur)) {
        gebaut = false;
        return;
    }
    eintragen(figur, static_cast<Index>(anzahl), true);
    ++anzahl;
}

void Trefferraster::verlegt(std::size_t i) {
    if (gebaut && i < anzahl) wandernd.push_back(static_cast<Index>(i));
}

void Trefferraster::eigenerZug(std::uint64_t aenderungen) {
    if (gebaut && stand + aenderungen == detail::aenderungsStand())
        stand += aenderungen;
    else
        gebaut = false;
}

void Trefferraster::eintragen(const Geo& figur, Index i, bool amEnde) {
    // A box wholly off the matrix goes on the list that every test asks too: a point off the
    // matrix is looked up in the cell nearest to it.
    const auto kasten = trefferKasten(figur);
    const Kasten z = kasten ? zellenVon(*kasten) : Kasten{};
    if (!kasten || z.x0 > z.x1 || (z.x1 - z.x0 + 1) * (z.y1 - z.y0 + 1) > vieleZellen) {
        if (amEnde)
            ueberall.push_back(i);
        else
            einsortieren(ueberall, i);
        return;
    }
    for (Ganzzahl zx = z.x0; zx <= z.x1; ++zx) {
        for (Ganzzahl zy = z.y0; zy <= z.y1; ++zy) {
            Zelle& zelle = zellen[static_cast<std::size_t>(zx * zeilen + zy)];
            if (amEnde) {
                zelle.haupt.push_back(i);
                continue;
            }
            if (enthaelt(zelle.haupt, i) || enthaelt(ueberall, i)) continue;
            einsortieren(zelle.dazu, i);
            constexpr std::size_t vieleDazu = 32;
            if (zelle.dazu.size() > vieleDazu) {
                std::vector<Index> beide;
                beide.reserve(zelle.haupt.size() + zelle.dazu.size());
                std::set_union(zelle.haupt.begin(), zelle.haupt.end(), zelle.dazu.begin(),
                               zelle.dazu.end(), std::back_inserter(beide));
                zelle.haupt = std::move(beide);
                zelle.dazu.clear();
            }
        }
    }
}

std::optional<std::size_t> Trefferraster::treffer(
    const std::vector<std::shared_ptr<Verschiebbar>>& klickbar, Ganzzahl x, Ganzzahl y,
    bool zuerst) {
    for (const Index i : wandernd) eintragen(*klickbar[i]->Objekt, i, false);
    wandernd.clear();
    // A box that holds the point and meets the matrix also holds the matrix point nearest to it.
    const Ganzzahl mx = std::clamp<Ganzzahl>(x, 0, MatrixBreite - 1);
    const Ganzzahl my = std::clamp<Ganzzahl>(y, 0, MatrixHoehe - 1);
    const Zelle& zelle =
        zellen[static_cast<std::size_t>((mx / Zellseite) * zeilen + my / Zellseite)];
    std::optional<std::size_t> bester;
    const auto trifft = [&](Index i) { return klickbar[i]->Objekt->IstEnthalten(x, y); };
    // Each list is searched from the end the answer lies at, and only as far as it can still
    // give a better one.
    const auto suchen = [&](const std::vector<Index>& liste) {
        if (zuerst) {
            for (const Index i : liste) {
                if (bester && i >= *bester) return;
                if (trifft(i)) {
                    bester = i;
                    return;
                }
            }
        } else {
            for (auto stelle = liste.rbegin(); stelle != liste.rend(); ++stelle) {
                if (bester && *stelle <= *bester) return;
                if (trifft(*stelle)) {
                    bester = *stelle;
                    return;
                }
            }
        }
    };
    suchen(zelle.haupt);
    suchen(zelle.dazu);
    suchen(ueberall);
    return bester;
}

}  // namespace wirktafel
