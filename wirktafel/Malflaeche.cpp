#include "wirktafel/Malflaeche.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "wirktafel/Flaechenteile.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Meldungen.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"
#include "wirktafel/Zoomregler.h"

namespace wirktafel {

namespace {

bool liegtAufRahmen(Ganzzahl x, Ganzzahl y) {
    return x == 0 || x == MatrixBreite - 1 || y == 0 || y == MatrixHoehe - 1;
}

}  // namespace

Malflaeche::Malflaeche() {
    // Blank: the counts are all zero, as a full redraw of no figures leaves them.
    Matrix->zaehlenBeginnen();
}

std::shared_ptr<Malflaeche> NewMalflaeche() {
    return std::make_shared<Malflaeche>();
}

void Malflaeche::SetzeRaster(std::shared_ptr<RasterAnbindung> ras) {
    auto lock = Sperren();
    Raster = std::move(ras);
}

void Malflaeche::SetzeZoomfeld(std::shared_ptr<Zoomregler> regler) {
    auto lock = Sperren();
    Zoomfeld = std::move(regler);
}

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) {
    if (!o) return;
    auto lock = Sperren();
    const bool vorher = belegt();
    Objekte.push_back(o);
    // A figure of a program's own kind may throw: it stays on the surface with what it drew.
    geschuetzt(
        [&] {
            o->Zeichnen(*Matrix);
            return true;
        },
        false);
    if (vorher) {
        nachtragen(*o);
    } else {
        beleg = {};
    }
    Repaint();
}

void Malflaeche::NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    Hinzu(NewRechteck(x, y, b, h));
}

void Malflaeche::NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2) {
    Hinzu(NewLinie(x, y, differenz(x2, x), differenz(y2, y)));
}

void Malflaeche::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle,
                                      const std::string& name, Ganzzahl x, Ganzzahl y, Ganzzahl r) {
    NeuesElementHinzu(std::move(quelle), name, NewKreis(x, y, r));
}

void Malflaeche::NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, const std::string& name,
                                   std::shared_ptr<Geo> g) {
    if (!quelle || !g) return;
    auto lock = Sperren();
    const bool vorher = belegt();
    Klickbar.push_back(NewVerschiebbar(g, name, std::move(quelle)));
    raster.angehaengt(Klickbar);
    // A full redraw draws every figure at its place into a blank matrix. When the current matrix
    // is vouched to hold exactly that for all figures but the new one, drawing the new one on
    // top gives the same matrix, since drawing only sets points: one figure's work instead of
    // all. Writing into the matrix instead of replacing it is the same to everyone, as nobody
    // else holds it. A test compares both ways step by step.
    if (vorher && detail::vonDerTafel(*g)) {
        g->Zeichnen(*Matrix);
        nachtragen(*g);
        Repaint();
    } else {
        neuZeichnen();
    }
}

Grau16 Malflaeche::pixel(Ganzzahl xx, Ganzzahl yy) const {
    const Ganzzahl x = detail::punktBei(xx, Zoom);
    const Ganzzahl y = detail::punktBei(yy, Zoom);
    if (Matrix->IstGesetzt(x, y)) return Schwarz;
    if (liegtAufRahmen(x, y)) return Schwarz;
    return Weiss;
}

Grau16 Malflaeche::zeichnen(Ganzzahl xx, Ganzzahl yy, Ganzzahl /*w*/, Ganzzahl /*h*/) const {
    auto lock = ansehen();
    return pixel(xx, yy);
}

void Malflaeche::Gescrollt(const Radereignis& ev) {
    auto lock = Sperren();
    if (!Zoomfeld) return;
    // Not a number compares false and so zooms in, like no vertical turn at all.
    const auto regler = Zoomfeld;
    regler->Aendern(ev.DY > 0 ? "minus" : "plus");
}

Grau16 zeichnen(const Malflaeche* flaeche, Ganzzahl xx, Ganzzahl yy, Ganzzahl w, Ganzzahl h) {
    if (flaeche == nullptr) return Schwarz;
    return flaeche->zeichnen(xx, yy, w, h);
}

void Malflaeche::NeuerPunkt(Ganzzahl x, Ganzzahl y) {
    Hinzu(std::make_shared<Punkt>(x, y));
}

void Malflaeche::NeuerKreis(Ganzzahl x, Ganzzahl y, Ganzzahl r) {
    Hinzu(NewKreis(x, y, r));
}

void Malflaeche::NeuerText(Ganzzahl x, Ganzzahl y, std::string_view text) {
    Hinzu(NewText(x, y, text));
}

void Malflaeche::Abwischen() {
    // Moved out first and released after the redraw and after the lock: a figure's or
    // receiver's destructor may be a learner's and call back into the surface, and a million of
    // them take a while.
    std::vector<std::shared_ptr<Geo>> alteFiguren;
    std::vector<std::shared_ptr<Verschiebbar>> alteElemente;
    auto lock = Sperren();
    alteFiguren = std::move(Objekte);
    alteElemente = std::move(Klickbar);
    Objekte.clear();
    Klickbar.clear();
    Dragging = false;
    Selektiert = nullptr;
    DragEv.reset();
    ++abwischungen;
    raster.aufbauen(Klickbar);
    // Also vouches for the blank, so the next element's add may draw just itself on it.
    neuZeichnen();
}

bool Malflaeche::nochDa(const std::shared_ptr<Verschiebbar>& element,
                        std::uint64_t abwischungenVorher, std::uint64_t entfernungenVorher) const {
    if (abwischungen != abwischungenVorher) return false;
    // Only a removal since makes it worth the walk.
    if (entfernungen == entfernungenVorher) return true;
    return std::find(Klickbar.begin(), Klickbar.end(), element) != Klickbar.end();
}

std::size_t Malflaeche::Entfernen(const std::shared_ptr<Geo>& figur) {
    if (!figur) return 0;
    const Geo* gesucht = figur.get();
    return entfernen(
        [&](const std::shared_ptr<Geo>& f) { return f.get() == gesucht; },
        [&](const std::shared_ptr<Verschiebbar>& e) { return e->Objekt.get() == gesucht; });
}

std::size_t Malflaeche::Entfernen(const std::string& name) {
    return entfernen([](const std::shared_ptr<Geo>&) { return false; },
                     [&](const std::shared_ptr<Verschiebbar>& e) { return e->Name == name; });
}

template <typename Weg, typename WegElement>
std::size_t Malflaeche::entfernen(Weg&& weg, WegElement&& wegElement) {
    // Released after the lock, as by Abwischen: a destructor may be a learner's.
    std::vector<std::shared_ptr<Geo>> alteFiguren;
    std::vector<std::shared_ptr<Verschiebbar>> alteElemente;
    auto lock = Sperren();
    // Asked before the lists change, which belegt compares with.
    const bool zuruecknehmbar = belegt() && Matrix->zaehltGenau();
    // One walk over each list, keeping the order of the entries that stay. The tests compare
    // pointers and names only, so no program code runs while the lists are half done.
    const auto aussortieren = [](auto& liste, auto& alte, auto& raus) {
        std::size_t behalten = 0;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            if (raus(liste[i])) {
                alte.push_back(std::move(liste[i]));
            } else {
                if (behalten != i) liste[behalten] = std::move(liste[i]);
                ++behalten;
            }
        }
        liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(behalten), liste.end());
    };
    aussortieren(Objekte, alteFiguren, weg);
    aussortieren(Klickbar, alteElemente, wegElement);
    const std::size_t anzahl = alteFiguren.size() + alteElemente.size();
    if (anzahl == 0) return 0;

    bool gehaltenWeg = false;
    if (!alteElemente.empty()) {
        ++entfernungen;
        // The indices have moved: the next hit test lists the elements anew.
        raster.verwerfen();
        if (Selektiert &&
            std::find(alteElemente.begin(), alteElemente.end(), Selektiert) != alteElemente.end()) {
            // As by Abwischen: nothing is held any more.
            Dragging = false;
            Selektiert = nullptr;
            DragEv.reset();
            gehaltenWeg = true;
        }
    }

    // The matrix holds exactly what a full redraw gives and counts how often each point was
    // set: drawing the figures taken off once more, counting down, clears exactly the points
    // that no other figure sets. That is what a full redraw of the figures left gives.
    const auto unsere = [](const Geo& f) { return detail::vonDerTafel(f); };
    bool zurueck = zuruecknehmbar;
    for (const auto& f : alteFiguren) zurueck = zurueck && unsere(*f);
    for (const auto& e : alteElemente) zurueck = zurueck && unsere(*e->Objekt);
    if (zurueck) {
        Kasten kasten;
        Matrix->abziehen(true);
        for (const auto& f : alteFiguren) {
            f->Zeichnen(*Matrix);
            kasten = kasten.mit(detail::umrissVon(*f));
        }
        for (const auto& e : alteElemente) {
            e->Objekt->Zeichnen(*Matrix);
            kasten = kasten.mit(detail::umrissVon(*e->Objekt));
        }
        Matrix->abziehen(false);
        if (Matrix->zaehltGenau()) {
            Matrix->geschriebenVergessen();
            beleg.objekte = Objekte.size();
            beleg.klickbar = Klickbar.size();
            if (gehaltenWeg) {
                beleg.gehalten = nullptr;
                beleg.mal = 0;
            } else if (beleg.gehalten) {
                beleg.mal = vorkommen(beleg.gehalten.get());
            }
            if (Raster && !kasten.leer()) Raster->AuffrischenIn(kasten);
            return anzahl;
        }
    }
    // A full redraw that counts, so that the next removal takes its figure back again.
    neuZeichnen(true);
    return anzahl;
}

}  // namespace wirktafel
