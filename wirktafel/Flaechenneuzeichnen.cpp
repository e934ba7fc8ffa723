// The full redraw, and its shortcuts: a figure drawn on top of a matrix the surface vouches for,
// and a held figure taken back from its old place and drawn at its new one.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "wirktafel/Flaechenteile.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Portabel.h"

namespace wirktafel {

bool Malflaeche::belegt() const {
    // Two owners: the field Matrix and the Beleg. A third would see a write into the matrix
    // that a full redraw, which replaces it, would not make.
    return beleg.matrix && beleg.matrix == Matrix && Matrix.use_count() == 2 &&
           !Matrix->wurdeGeschrieben() && detail::aenderungsStand() == beleg.aenderungen &&
           Objekte.size() == beleg.objekte && Klickbar.size() == beleg.klickbar;
}

void Malflaeche::nachtragen(const Geo& figur) {
    if (!detail::vonDerTafel(figur)) {
        beleg = {};
        return;
    }
    // A count that overflowed leaves the points right, but cannot take a figure back.
    if (!Matrix->zaehltGenau()) Matrix->zaehlenBeenden();
    if (&figur == beleg.gehalten.get()) ++beleg.mal;
    Matrix->geschriebenVergessen();
    beleg.objekte = Objekte.size();
    beleg.klickbar = Klickbar.size();
}

namespace {

// Makes m a copy of von for a full redraw: in place when nobody but the surface holds m (a
// redraw then costs no allocation of the matrix's 200 KB), as a new matrix otherwise, so that
// whoever took the old one keeps its picture. Called with the surface's lock held, under which
// alone the surface's matrices are handed out.
void neuAus(std::shared_ptr<Matrix>& m, const Matrix& von) {
    if (m && m.use_count() == 1) {
        m->kopieVon(von);
    } else {
        m = std::make_shared<Matrix>(von);
    }
}

}  // namespace

Malflaeche::Durchgang Malflaeche::figurenZeichnen(wirktafel::Matrix& ziel, bool pausen) {
    Durchgang d;
    // Whatever changes what a redraw draws takes the lock through Sperren (and so counts a
    // change), calls a receiver, moves a figure of the board's kinds or writes a point by hand;
    // the rest of the surface's operations only look. A figure of a program's own kind changes
    // only in the program's code, which runs in a receiver, or with the lock held through
    // Sperren, or without the lock at all: then a redraw that holds the lock throughout may
    // meet it half way too.
    const auto pause = [&] {
        if (!pausen || !sperre.WartetJemand()) return true;
        const std::uint64_t eingriffeVorher = eingriffe;
        const std::uint64_t aenderungenVorher = detail::aenderungsStand();
        sperre.Durchlassen();
        return eingriffe == eingriffeVorher && detail::aenderungsStand() == aenderungenVorher;
    };
    const auto zeichnen = [&](const Geo& figur) {
        if (!detail::vonDerTafel(figur)) {
            d.unsere = false;
            // A figure of a program's own kind that throws keeps what it drew; the others are
            // drawn all the same.
            geschuetzt(
                [&] {
                    figur.Zeichnen(ziel);
                    return true;
                },
                false);
        } else {
            figur.Zeichnen(ziel);
        }
        d.ruhig = pause();
        return d.ruhig;
    };
    // By index, not by iterator: a program's figure may add figures while it is drawn.
    for (std::size_t i = 0; i < Objekte.size(); ++i) {
        const auto figur = Objekte[i];
        if (!zeichnen(*figur)) return d;
    }
    for (std::size_t i = 0; i < Klickbar.size(); ++i) {
        const auto figur = Klickbar[i]->Objekt;
        if (!zeichnen(*figur)) return d;
    }
    return d;
}

void Malflaeche::AlleZeichnen() {
    auto lock = Sperren();
    if (sperre.Tiefe() == 1) {
        // Into a copy that only this call sees, which then becomes the matrix's points.
        std::shared_ptr<wirktafel::Matrix> kopie = std::move(vorrat);
        neuAus(kopie, *Matrix);
        const bool ruhig = figurenZeichnen(*kopie, true).ruhig;
        if (ruhig) Matrix->kopieVon(*kopie);
        vorrat = std::move(kopie);
        if (ruhig) return;
    }
    (void)figurenZeichnen(*Matrix, false);
}

void Malflaeche::NeuZeichen() {
    auto lock = Sperren();
    neuZeichnen();
}

void Malflaeche::neuZeichnen(bool zaehlenAuch) {
    ++volleNeuzeichnungen;
    // The cover counts are kept while an element is held (see neuAufbauen), and for a blank
    // matrix, where they cost no more than clearing them. Other full redraws leave them off:
    // counting makes a redraw of many figures take about twice as long.
    const bool zaehlen = zaehlenAuch || (Objekte.empty() && Klickbar.empty());
    std::shared_ptr<wirktafel::Matrix> neu = std::move(vorrat);
    beleg = {};
    // Only a thread that holds the lock once may let it go: any outer hold is a handler's, a
    // receiver's or a program's that counts on it. The second attempt holds it throughout, so
    // that a redraw ends however often the window changes something.
    if (sperre.Tiefe() != 1 || !neuAufbauen(neu, true, zaehlen))
        (void)neuAufbauen(neu, false, zaehlen);
    Repaint();
}

bool Malflaeche::neuAufbauen(std::shared_ptr<wirktafel::Matrix>& neu, bool pausen, bool zaehlen) {
    // Taken before drawing: a figure that moves meanwhile makes the next shortcut redraw.
    const std::uint64_t aenderungen = detail::aenderungsStand();
    const bool haelt = Dragging && Selektiert;
    neuAus(neu, basis);
    if (zaehlen || haelt) neu->zaehlenBeginnen();
    const Durchgang d = figurenZeichnen(*neu, pausen);
    if (!d.ruhig) return false;
    // A count that overflowed leaves the points right, but cannot take a figure back; and a
    // figure of a program's own kind may have drawn past the counts.
    if (!d.unsere || !neu->zaehltGenau()) neu->zaehlenBeenden();
    std::swap(Matrix, neu);
    // The old matrix is the next redraw's spare, unless somebody else holds it.
    if (neu.use_count() != 1) neu = nullptr;
    vorrat = std::move(neu);
    if (d.unsere) {
        Matrix->geschriebenVergessen();
        beleg = {Matrix, aenderungen, Objekte.size(), Klickbar.size(), nullptr, 0};
        if (haelt && Matrix->zaehltGenau()) {
            beleg.gehalten = Selektiert->Objekt;
            beleg.mal = vorkommen(Selektiert->Objekt.get());
        }
    }
    return true;
}

std::size_t Malflaeche::vorkommen(const Geo* figur) const {
    const auto zaehlen = [&](const auto& liste, const auto& figurVon) {
        return static_cast<std::size_t>(std::count_if(
            liste.begin(), liste.end(), [&](const auto& e) { return figurVon(e) == figur; }));
    };
    return zaehlen(Objekte, [](const std::shared_ptr<Geo>& f) { return f.get(); }) +
           zaehlen(Klickbar,
                   [](const std::shared_ptr<Verschiebbar>& e) { return e->Objekt.get(); });
}

void Malflaeche::Repaint() {
    auto lock = Sperren();
    if (Raster) Raster->Auffrischen();
}

void Malflaeche::gehaltenNach(const Zeigerereignis& ev) {
    const auto figur = Selektiert->Objekt;
    // The matrix is what a full redraw gives, with exact cover counts, and nothing but the
    // surface changed since. Taking the held figure back from its old place as many times as
    // the lists hold it clears exactly the points that no other figure sets; drawing it at its
    // new place as many times gives what a full redraw gives, as long as the figure's own move
    // is the only change since: SetX and SetY of the board's kinds count one change each.
    const bool schnell = belegt() && Matrix->zaehltGenau() && beleg.gehalten == figur;
    if (!schnell) {
        selektiertNach(ev);
        NeuZeichen();
        return;
    }
    const Kasten alt = detail::umrissVon(*figur);
    Matrix->abziehen(true);
    for (std::size_t i = 0; i < beleg.mal; ++i) figur->Zeichnen(*Matrix);
    Matrix->abziehen(false);
    selektiertNach(ev);
    if (!Matrix->zaehltGenau() || detail::aenderungsStand() != beleg.aenderungen + 2) {
        NeuZeichen();
        return;
    }
    beleg.aenderungen += 2;
    for (std::size_t i = 0; i < beleg.mal; ++i) figur->Zeichnen(*Matrix);
    if (!Matrix->zaehltGenau()) Matrix->zaehlenBeenden();
    Matrix->geschriebenVergessen();
    // Only the points of the old and the new box may have changed.
    const Kasten beide = alt.mit(detail::umrissVon(*figur));
    if (Raster && !beide.leer()) Raster->AuffrischenIn(beide);
}

void Malflaeche::gegriffen(const Zeigerereignis& ev, bool folgen) {
    if (!belegt() || !Matrix->zaehltGenau()) {
        // Counts, as an element is held now (unless a figure of a program's own kind is there).
        if (folgen) selektiertNach(ev);
        NeuZeichen();
        return;
    }
    // The matrix is what a full redraw gives, and its counts are exact: nothing to draw again.
    // A figure that nobody else holds is in the lists once, as the element just grabbed.
    const std::shared_ptr<Geo>& figur = Selektiert->Objekt;
    beleg.gehalten = nullptr;  // the figure held before, which may be this one
    beleg.mal = figur.use_count() == 1 ? 1 : vorkommen(figur.get());
    beleg.gehalten = figur;
    if (folgen) {
        // The held figure's move, as a drag step makes it.
        gehaltenNach(ev);
        return;
    }
    Repaint();
}

}  // namespace wirktafel
