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

Malflaeche::~Malflaeche() {
    // The figures outlive the surface; their entries for it go.
    for (const auto& f : Objekte) abgeben(*f);
    for (const auto& e : Klickbar) abgeben(*e->Objekt);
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
    aufnehmen(*o, std::nullopt);
    // A figure of a program's own kind may throw: it stays on the surface with what it drew.
    geschuetzt(
        [&] {
            o->Zeichnen(*Matrix);
            return true;
        },
        false);
    // Drawn at its place of now on top of a matrix that shows the other figures where they
    // were after the journal's first beleg.zuege moves: vouched for still, unless o moved since.
    const detail::Figurform* form = detail::formVon(*o);
    if (vorher) {
        nachtragen(*o);
        if (form && detail::zugbuch.gezogenSeit(*form, beleg.zuege)) beleg = {};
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
    Kasten geaendert;
    // Drawing on top needs no cover counts, only a matrix that is a full redraw's.
    const Nachzug nachzug = nachziehen(geaendert);
    const bool vorher = nachzug == Nachzug::Gelungen || nachzug == Nachzug::Unbewegt;
    Klickbar.push_back(NewVerschiebbar(g, name, std::move(quelle)));
    aufnehmen(*g, Klickbar.size() - 1);
    if (buchStimmt()) raster.zuegeFolgen(kennung);
    raster.angehaengt(Klickbar);
    // A full redraw draws every figure at its place into a blank matrix. When the current matrix
    // is vouched to hold exactly that for all figures but the new one, drawing the new one on
    // top gives the same matrix, since drawing only sets points: one figure's work instead of
    // all. Writing into the matrix instead of replacing it is the same to everyone, as nobody
    // else holds it. A test compares both ways step by step.
    // The figures moved since the last full redraw are drawn at their new places already.
    const detail::Figurform* form = detail::formVon(*g);
    if (vorher && form) {
        g->Zeichnen(*Matrix);
        nachtragen(*g);
        // g may have moved from where the journal's moves so far leave it.
        if (detail::zugbuch.gezogenSeit(*form, beleg.zuege)) {
            neuZeichnen();
            return;
        }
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
    for (const auto& f : alteFiguren) abgeben(*f);
    for (const auto& e : alteElemente) abgeben(*e->Objekt);
    // After lists changed by hand the figures' entries for this surface may be wrong: a new
    // number makes them those of a surface gone.
    if (buchFalsch) kennung = detail::neueFlaechenkennung();
    gebucht = 0;
    buchFalsch = false;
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
    // What belegt compares with, and whether the surface's count of entries is right, before the
    // lists change.
    const bool groessenBelegt =
        beleg.objekte == Objekte.size() && beleg.klickbar == Klickbar.size();
    const bool buchVorher = buchStimmt();
    // One walk over each list, keeping the order of the entries that stay. The tests compare
    // pointers and names only, so no program code runs while the lists are half done.
    std::size_t erstesElement = Klickbar.size();  // the index of the first element taken off
    const auto aussortieren = [](auto& liste, auto& alte, auto& raus, std::size_t& erstes) {
        std::size_t behalten = 0;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            if (raus(liste[i])) {
                if (alte.empty()) erstes = i;
                alte.push_back(std::move(liste[i]));
            } else {
                if (behalten != i) liste[behalten] = std::move(liste[i]);
                ++behalten;
            }
        }
        liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(behalten), liste.end());
    };
    std::size_t ersteFigur = 0;
    aussortieren(Objekte, alteFiguren, weg, ersteFigur);
    aussortieren(Klickbar, alteElemente, wegElement, erstesElement);
    const std::size_t anzahl = alteFiguren.size() + alteElemente.size();
    // Nothing to take off changes nothing, not even the figures the program moved since.
    if (anzahl == 0) return 0;
    // The figures the program moved since are drawn at their new places first, those taken off
    // among them, as the matrix holds them all yet: the Beleg is for the lists without them
    // already, the figures' entries still count them.
    if (groessenBelegt) {
        beleg.objekte = Objekte.size();
        beleg.klickbar = Klickbar.size();
    }
    if (buchVorher) gebucht = Objekte.size() + Klickbar.size();
    Kasten kasten;
    const bool zuruecknehmbar = groessenBelegt && nachziehen(kasten) == Nachzug::Gelungen;
    const auto abgegeben = [&](const Geo& f) {
        if (const detail::Figurform* form = detail::formVon(f)) form->abgegeben(kennung);
    };
    for (const auto& f : alteFiguren) abgegeben(*f);
    for (const auto& e : alteElemente) abgegeben(*e->Objekt);

    bool gehaltenWeg = false;
    if (!alteElemente.empty()) {
        ++entfernungen;
        // The indices have moved: the next hit test lists the elements anew.
        raster.verwerfen();
        klickstellenNeu(erstesElement);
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
        // A figure taken off that moved after the matrix caught up was taken back from where
        // it is, not from where it was drawn.
        const auto gezogen = [&](const Geo& f) {
            return detail::zugbuch.gezogenSeit(*detail::formVon(f), beleg.zuege);
        };
        bool ruhig = true;
        for (const auto& f : alteFiguren) ruhig = ruhig && !gezogen(*f);
        for (const auto& e : alteElemente) ruhig = ruhig && !gezogen(*e->Objekt);
        if (ruhig && Matrix->zaehltGenau()) {
            Matrix->geschriebenVergessen();
            beleg.objekte = Objekte.size();
            beleg.klickbar = Klickbar.size();
            if (gehaltenWeg) {
                beleg.gehalten = nullptr;
                beleg.mal = 0;
            } else if (beleg.gehalten) {
                beleg.mal = mal(beleg.gehalten);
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
