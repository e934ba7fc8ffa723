#include "wirktafel/Trefferraster.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "wirktafel/Figurform.h"

namespace wirktafel {

namespace {

constexpr Ganzzahl spalten =
    (MatrixBreite + Trefferraster::Zellseite - 1) / Trefferraster::Zellseite;
constexpr Ganzzahl zeilen = (MatrixHoehe + Trefferraster::Zellseite - 1) / Trefferraster::Zellseite;
// A box across more cells than this goes on the list that every test asks.
constexpr Ganzzahl vieleZellen = 16;

// The cells that k meets, as a box of cell numbers; empty when k lies off the matrix.
Kasten zellenVon(const Kasten& k) {
    const Ganzzahl x0 = std::max<Ganzzahl>(k.x0, 0), y0 = std::max<Ganzzahl>(k.y0, 0);
    const Ganzzahl x1 = std::min<Ganzzahl>(k.x1, MatrixBreite - 1);
    const Ganzzahl y1 = std::min<Ganzzahl>(k.y1, MatrixHoehe - 1);
    if (x0 > x1 || y0 > y1) return {};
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
      stand(detail::aenderungsStand()),
      zuege(detail::zugbuch.stand()) {}

bool Trefferraster::gilt(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar) const {
    return gebaut && anzahl == klickbar.size() && stand == detail::aenderungsStand() &&
           zuege == detail::zugbuch.stand();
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
    const std::uint64_t zuegeJetzt = detail::zugbuch.stand();
    for (Zelle& z : zellen) {
        z.haupt.clear();
        z.dazu.clear();
        z.belegt = {};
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
    zuege = zuegeJetzt;
    anzahl = klickbar.size();
    return true;
}

void Trefferraster::angehaengt(const std::vector<std::shared_ptr<Verschiebbar>>& klickbar) {
    if (!gebaut || stand != detail::aenderungsStand() || zuege != detail::zugbuch.stand() ||
        anzahl + 1 != klickbar.size() ||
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

void Trefferraster::zuegeFolgen(std::uint64_t flaeche) {
    if (!gebaut || zuege == detail::zugbuch.stand()) return;
    bewegt.clear();
    const auto bis = detail::zugbuch.lesen(
        zuege, bewegt, [&](const detail::Figurform& figur, std::size_t& mal) {
            const auto auf = figur.malAuf(flaeche);
            if (!auf) return false;
            if (*auf == 0) return true;
            const std::uint32_t stelle = figur.klickstelle();
            if (stelle == detail::Figurform::mehrere) return false;
            // Read again below, outside the journal's lock; 1 marks it for that.
            mal = stelle == detail::Figurform::keine ? 0 : 1;
            return true;
        });
    if (!bis) {
        gebaut = false;
        return;
    }
    zuege = *bis;
    for (const auto& b : bewegt) {
        const std::size_t i = b.figur->klickstelle() - 1;
        if (i < anzahl) wandernd.push_back(static_cast<Index>(i));
    }
}

void Trefferraster::eintragen(const Geo& figur, Index i, bool amEnde) {
    // A box wholly off the matrix goes on the list that every test asks too: a point off the
    // matrix is looked up in the cell nearest to it.
    const detail::Figurform* form = detail::formVon(figur);
    const auto kasten = form ? form->trefferkasten() : std::nullopt;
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
            // The part of the box in the cell, which it meets; its points' bits are set.
            const Ganzzahl links = zx * Zellseite, oben = zy * Zellseite;
            const Ganzzahl x0 = std::max(kasten->x0, links) - links;
            const Ganzzahl x1 = std::min(kasten->x1, links + Zellseite - 1) - links;
            const Ganzzahl y0 = std::max(kasten->y0, oben) - oben;
            const Ganzzahl y1 = std::min(kasten->y1, oben + Zellseite - 1) - oben;
            const std::uint32_t bits =
                (x1 - x0 == 31 ? UINT32_MAX : ((std::uint32_t{1} << (x1 - x0 + 1)) - 1)) << x0;
            for (Ganzzahl r = y0; r <= y1; ++r) zelle.belegt[static_cast<std::size_t>(r)] |= bits;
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
    const bool inDerZelle =
        (zelle.belegt[static_cast<std::size_t>(my % Zellseite)] >> (mx % Zellseite)) & 1U;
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
    if (inDerZelle) {
        suchen(zelle.haupt);
        suchen(zelle.dazu);
    }
    suchen(ueberall);
    return bester;
}

}  // namespace wirktafel
