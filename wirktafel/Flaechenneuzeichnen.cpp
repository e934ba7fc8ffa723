// The full redraw, and its shortcuts: a figure drawn on top of a matrix the surface vouches for,
// and the figures that moved since (the held one's drag steps among them) taken back from their
// old places and drawn at their new ones.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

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

bool Malflaeche::buchStimmt() {
    if (!buchFalsch && gebucht != Objekte.size() + Klickbar.size()) buchFalsch = true;
    return !buchFalsch;
}

void Malflaeche::aufnehmen(const Geo& figur, std::optional<std::size_t> klickstelle) {
    ++gebucht;
    const detail::Figurform* form = detail::formVon(figur);
    if (!form) return;
    form->aufgenommen(kennung);
    const auto mal = form->malAuf(kennung);
    if (!mal || *mal == 0) return;
    using F = detail::Figurform;
    std::uint32_t stelle = *mal == 1 ? F::keine : form->klickstelle();
    if (klickstelle)
        stelle = stelle == F::keine && *klickstelle < F::mehrere - 1
                     ? static_cast<std::uint32_t>(*klickstelle + 1)
                     : F::mehrere;
    form->klickstelleSetzen(stelle);
}

void Malflaeche::abgeben(const Geo& figur) {
    if (gebucht == 0)
        buchFalsch = true;
    else
        --gebucht;
    if (const detail::Figurform* form = detail::formVon(figur)) form->abgegeben(kennung);
}

void Malflaeche::klickstellenNeu(std::size_t ab) {
    // The elements before ab kept their places; a figure among them twice stays mehrere.
    using F = detail::Figurform;
    for (std::size_t i = ab; i < Klickbar.size(); ++i) {
        const F* form = detail::formVon(*Klickbar[i]->Objekt);
        if (!form || form->malAuf(kennung).value_or(0) == 0 ||
            form->klickstelle() == F::mehrere)
            continue;
        form->klickstelleSetzen(i < F::mehrere - 1 ? static_cast<std::uint32_t>(i + 1)
                                                   : F::mehrere);
    }
}

std::size_t Malflaeche::mal(const std::shared_ptr<const Geo>& figur) const {
    const detail::Figurform* form = detail::formVon(*figur);
    if (form && !buchFalsch) {
        if (const auto m = form->malAuf(kennung)) return *m;
    }
    return vorkommen(figur.get());
}

Malflaeche::Nachzug Malflaeche::nachziehen(Kasten& geaendert) {
    geaendert = {};
    if (!belegt() || !buchStimmt()) return Nachzug::Nein;
    const std::uint64_t jetzt = detail::zugbuch.stand();
    if (!Matrix->zaehltGenau()) {
        if (jetzt == beleg.zuege) return Nachzug::Unbewegt;
        return jetzt - beleg.zuege <= detail::Zugbuch::Plaetze ? Nachzug::OhneZaehler
                                                                : Nachzug::Nein;
    }
    if (jetzt == beleg.zuege) return Nachzug::Gelungen;
    bewegt.clear();
    const auto bis = detail::zugbuch.lesen(
        beleg.zuege, bewegt, [&](const detail::Figurform& figur, std::size_t& mal) {
            if (const auto auf = figur.malAuf(kennung)) {
                mal = *auf;
                return true;
            }
            // On several surfaces: only the held figure's count is known here.
            if (beleg.gehalten && detail::formVon(*beleg.gehalten) == &figur) {
                mal = beleg.mal;
                return true;
            }
            return false;
        });
    if (!bis) {
        beleg = {};
        return Nachzug::Nein;
    }
    // Taking every moved figure back first and drawing them all afterwards gives the counts
    // that drawing each at its new place gives: the counts only add up.
    Matrix->abziehen(true);
    for (const auto& b : bewegt) {
        for (std::size_t i = 0; i < b.mal; ++i) b.figur->zeichnenBei(*Matrix, b.alt);
        geaendert = geaendert.mit(b.figur->umrissBei(b.alt));
    }
    Matrix->abziehen(false);
    for (const auto& b : bewegt) {
        for (std::size_t i = 0; i < b.mal; ++i) b.figur->zeichnenBei(*Matrix, b.neu);
        geaendert = geaendert.mit(b.figur->umrissBei(b.neu));
    }
    // A count that ran out, or a text that got another text meanwhile (drawn with the new one
    // at its old place), leaves the matrix to a full redraw.
    if (!Matrix->zaehltGenau() || detail::aenderungsStand() != beleg.aenderungen) {
        beleg = {};
        return Nachzug::Nein;
    }
    Matrix->geschriebenVergessen();
    beleg.zuege = *bis;
    return Nachzug::Gelungen;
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
        const std::uint64_t zuegeVorher = detail::zugbuch.stand();
        sperre.Durchlassen();
        return eingriffe == eingriffeVorher && detail::aenderungsStand() == aenderungenVorher &&
               detail::zugbuch.stand() == zuegeVorher;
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
    Kasten geaendert;
    const Nachzug nachzug = nachziehen(geaendert);
    if (nachzug == Nachzug::Gelungen) {
        // The matrix is a full redraw's already; only the moved figures' boxes changed.
        if (geaendert.leer())
            Repaint();
        else if (Raster)
            Raster->AuffrischenIn(geaendert);
        return;
    }
    // Counts made now let the next redraw follow the moves.
    neuZeichnen(nachzug == Nachzug::OhneZaehler || nachzug == Nachzug::Unbewegt);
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
    const std::uint64_t zuege = detail::zugbuch.stand();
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
    // A figure that moved while it was drawn may show at either place: nothing to vouch for.
    if (d.unsere && detail::zugbuch.stand() == zuege) {
        Matrix->geschriebenVergessen();
        beleg = {Matrix, aenderungen, zuege, Objekte.size(), Klickbar.size(), nullptr, 0};
        if (haelt && Matrix->zaehltGenau()) {
            beleg.gehalten = Selektiert->Objekt;
            beleg.mal = mal(Selektiert->Objekt);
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
    // The held figure's move goes into the journal like any other; following it takes the
    // figure back from its old place and draws it at the new one, as many times as the lists
    // hold it, which gives what a full redraw gives.
    selektiertNach(ev);
    Kasten geaendert;
    if (nachziehen(geaendert) != Nachzug::Gelungen) {
        NeuZeichen();
        return;
    }
    // Only the points of the moved figures' old and new boxes may have changed.
    if (Raster && !geaendert.leer())
        Raster->AuffrischenIn(geaendert);
}

void Malflaeche::gegriffen(const Zeigerereignis& ev, bool folgen) {
    Kasten geaendert;
    if (nachziehen(geaendert) != Nachzug::Gelungen) {
        // Counts, as an element is held now (unless a figure of a program's own kind is there).
        if (folgen) selektiertNach(ev);
        NeuZeichen();
        return;
    }
    // The matrix is what a full redraw gives, and its counts are exact: nothing to draw again
    // but the figures the program moved since. A figure that nobody else holds is in the
    // lists once, as the element just grabbed; another one says how often (see mal).
    const std::shared_ptr<Geo>& figur = Selektiert->Objekt;
    beleg.gehalten = nullptr;  // the figure held before, which may be this one
    beleg.mal = figur.use_count() == 1 ? 1 : mal(figur);
    beleg.gehalten = figur;
    if (folgen) {
        // The held figure's move, as a drag step makes it.
        gehaltenNach(ev);
        return;
    }
    Repaint();
}

}  // namespace wirktafel
