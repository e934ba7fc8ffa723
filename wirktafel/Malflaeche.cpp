#include "wirktafel/Malflaeche.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <typeinfo>

#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Meldungen.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Tasten.h"
#include "wirktafel/Text.h"
#include "wirktafel/Wartepruefung.h"
#include "wirktafel/Zoomregler.h"

namespace wirktafel {

namespace {

// The point that an image pixel or a pointer position shows at the given zoom: divided in
// 32-bit float and truncated toward zero, the same for both, so that pointer and picture agree.
Ganzzahl punktBei(float wert, float zoom) {
    return abgeschnitten(wert / zoom);
}

Ganzzahl punktBei(Ganzzahl wert, float zoom) {
    return punktBei(static_cast<float>(wert), zoom);
}

bool liegtAufRahmen(Ganzzahl x, Ganzzahl y) {
    return x == 0 || x == MatrixBreite - 1 || y == 0 || y == MatrixHoehe - 1;
}

using detail::vonDerTafel;

// A box of points on the matrix, both corners included; empty when x0 > x1.
struct Bereich {
    Ganzzahl x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    [[nodiscard]] bool leer() const { return x0 > x1 || y0 > y1; }
    // The smallest box that holds this one and b.
    [[nodiscard]] Bereich mit(const Bereich& b) const {
        if (leer()) return b;
        if (b.leer()) return *this;
        return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
    }
};

// The box from a to a + d (d may be negative) in one coordinate, in exact arithmetic, cut to
// [0, grenze); when a + d lies beyond the 64-bit range the figure's own arithmetic wraps
// around, so its points may lie anywhere: then the whole range.
void spanne(Ganzzahl a, Ganzzahl d, Ganzzahl grenze, Ganzzahl& von, Ganzzahl& bis) {
    Ganzzahl ende = 0;
    if (portabel::summeUeberlaeuft(a, d, ende)) {
        von = 0;
        bis = grenze - 1;
        return;
    }
    von = std::max<Ganzzahl>(std::min(a, ende), 0);
    bis = std::min<Ganzzahl>(std::max(a, ende), grenze - 1);
}

// A box on the matrix that holds every point a figure of the board's own kinds draws, from
// its fields as they are now.
Bereich umriss(const Geo& figur) {
    Bereich k;
    const Ganzzahl x = figur.GetX(), y = figur.GetY();
    Ganzzahl dx = 0, dy = 0;
    // By exact type, as only the board's own kinds come here; a point spans no more than itself.
    const std::type_info& art = typeid(figur);
    if (art == typeid(Rechteck)) {
        const auto* r = static_cast<const Rechteck*>(&figur);
        dx = r->Breite;
        dy = r->Hoehe;
    } else if (art == typeid(Linie)) {
        const auto* l = static_cast<const Linie*>(&figur);
        dx = l->Breite;
        dy = l->Hoehe;
    } else if (art == typeid(Text)) {
        // The text's box, which holds every glyph's cell; a text without one draws nothing.
        const auto* t = static_cast<const Text*>(&figur);
        dx = t->Breite();
        dy = t->Hoehe();
        if (dx < 0 || dy < 0) return k;
    } else if (art == typeid(Kreis)) {
        const auto* c = static_cast<const Kreis*>(&figur);
        if (c->Radius < 0) return k;  // draws nothing
        // The outline lies within the radius of the centre (x + r, y + r): from x to x + 2r.
        if (portabel::produktUeberlaeuft(c->Radius, Ganzzahl{2}, dx)) {
            return {0, 0, MatrixBreite - 1, MatrixHoehe - 1};
        }
        dy = dx;
    }
    spanne(x, dx, MatrixBreite, k.x0, k.x1);
    spanne(y, dy, MatrixHoehe, k.y0, k.y1);
    return k;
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

void Malflaeche::SetzeZoomregler(std::shared_ptr<Zoomregler> regler) {
    auto lock = Sperren();
    Zoomsteuerung = std::move(regler);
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
    if (vorher && vonDerTafel(*g)) {
        g->Zeichnen(*Matrix);
        nachtragen(*g);
        Repaint();
    } else {
        neuZeichnen();
    }
}

bool Malflaeche::belegt() const {
    // Two owners: the field Matrix and the Beleg. A third would see a write into the matrix
    // that a full redraw, which replaces it, would not make.
    return beleg.matrix && beleg.matrix == Matrix && Matrix.use_count() == 2 &&
           !Matrix->wurdeGeschrieben() && detail::aenderungsStand() == beleg.aenderungen &&
           Objekte.size() == beleg.objekte && Klickbar.size() == beleg.klickbar;
}

void Malflaeche::nachtragen(const Geo& figur) {
    if (!vonDerTafel(figur)) {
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
        if (!vonDerTafel(figur)) {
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

std::uint64_t Malflaeche::VolleNeuzeichnungen() const {
    auto lock = ansehen();
    return volleNeuzeichnungen;
}

void Malflaeche::Repaint() {
    auto lock = Sperren();
    if (Raster) Raster->Auffrischen();
}

Grau16 Malflaeche::pixel(Ganzzahl xx, Ganzzahl yy) const {
    const Ganzzahl x = punktBei(xx, Zoom);
    const Ganzzahl y = punktBei(yy, Zoom);
    if (Matrix->IstGesetzt(x, y)) return Schwarz;
    if (liegtAufRahmen(x, y)) return Schwarz;
    return Weiss;
}

Grau16 Malflaeche::zeichnen(Ganzzahl xx, Ganzzahl yy, Ganzzahl /*w*/, Ganzzahl /*h*/) const {
    auto lock = ansehen();
    return pixel(xx, yy);
}

// Input handlers.

Malflaeche::Punktlage Malflaeche::punktUnter(const Zeigerereignis& ev) const {
    return {punktBei(ev.X, Zoom), punktBei(ev.Y, Zoom)};
}

void Malflaeche::selektiertNach(const Zeigerereignis& ev) {
    const Punktlage p = punktUnter(ev);
    const bool rasterGalt = raster.gilt(Klickbar);
    const Geo& figur = *Selektiert->Objekt;
    // A figure of a program's own kind may throw; the raster holds for the board's kinds only.
    const bool verschoben = geschuetzt(
        [&] {
            Selektiert->Objekt->SetX(differenz(p.x, DragX));
            Selektiert->Objekt->SetY(differenz(p.y, DragY));
            return true;
        },
        false);
    // The raster lists the held element again before its next test (see Gezogen); these two
    // changes are the ones it knows of.
    if (rasterGalt && verschoben && vonDerTafel(figur)) raster.eigenerZug(2);
}

template <typename Aufruf, typename Ergebnis>
Ergebnis Malflaeche::geschuetzt(Aufruf&& aufruf, Ergebnis ersatz) {
    // A receiver may change anything.
    ++eingriffe;
    const detail::Empfaengeraufruf imAufruf;
    try {
        return aufruf();
    } catch (...) {
        fehlerMelden(std::current_exception());
        return ersatz;
    }
}

void Malflaeche::fehlerMelden(std::exception_ptr fehler) {
    ++fehlerzahl;
    const std::string meldung = detail::fehlertext(fehler);
    // The display is the board's, which writes standard error itself; a surface of its own
    // writes it here. Nothing of this may throw back into the handler.
    try {
        if (fehleranzeige) {
            const auto anzeige = fehleranzeige;
            anzeige(meldung);
        } else {
            detail::meldungSchreiben(meldung);
        }
    } catch (...) {
    }
}

std::string detail::fehlertext(std::exception_ptr fehler) {
    // Whatever was thrown: what() may give a null pointer, and a program may throw any type.
    // Without a text of its own the exception's type says what it was.
    const auto mitTyp = [](std::string text) {
        const std::string typ = portabel::ausnahmetyp();
        return typ.empty() ? text : text + " (" + typ + ")";
    };
    try {
        if (fehler) std::rethrow_exception(fehler);
    } catch (const std::exception& e) {
        const char* text = e.what();
        if (text == nullptr) return mitTyp("Fehler: eine Ausnahme ohne Text");
        return std::string("Fehler: ") + text;
    } catch (const std::string& text) {
        return "Fehler: " + text;
    } catch (const char* text) {
        if (text == nullptr) return mitTyp("Fehler: eine Ausnahme ohne Text");
        return std::string("Fehler: ") + text;
    } catch (...) {
        return mitTyp("Fehler: eine unbekannte Ausnahme");
    }
    return "Fehler: eine unbekannte Ausnahme";
}

void Malflaeche::SetzeFehleranzeige(std::function<void(const std::string& meldung)> anzeige) {
    auto lock = Sperren();
    fehleranzeige = std::move(anzeige);
}

void Malflaeche::SetzeHinweisanzeige(std::function<void(const std::string& hinweis)> anzeige) {
    auto lock = Sperren();
    hinweisanzeige = std::move(anzeige);
}

Ganzzahl Malflaeche::Fehlerzahl() const {
    auto lock = ansehen();
    return fehlerzahl;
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
    const Bereich alt = umriss(*figur);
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
    const Bereich beide = alt.mit(umriss(*figur));
    if (Raster && !beide.leer()) Raster->AuffrischenIn(beide.x0, beide.y0, beide.x1, beide.y1);
}

namespace {

// What a receiver call needs of an element, taken as copies: the receiver may change the
// element's fields while it runs, and the figure and receiver must outlive the call.
struct Anruf {
    std::shared_ptr<Geo> figur;
    std::shared_ptr<MausInterface> empfaenger;
    std::string name;

    explicit Anruf(const Verschiebbar& element)
        : figur(element.Objekt), empfaenger(element.Empfaenger), name(element.Name) {}

    // Each call passes the figure's position as it is now, never the pointer's.
    bool angeklickt() const {
        return empfaenger->MitMausAngeklickt(name, figur->GetX(), figur->GetY());
    }
    bool losgelassen() const {
        return empfaenger->MitMausLosgelassen(name, figur->GetX(), figur->GetY());
    }
    bool verschoben() const {
        return empfaenger->MitMausVerschoben(name, figur->GetX(), figur->GetY());
    }
};

}  // namespace

void Malflaeche::Angetippt(const Zeigerereignis& ev) {
    auto lock = Sperren();
    if (Dragging) {
        // The release of a drag that held an element: not also a tap on what lies below.
        Dragging = false;
        return;
    }
    // The element added last is on top, so it takes the tap. A receiver may append to the list;
    // the search ends before any receiver runs.
    const auto hit = treffer(punktUnter(ev), false);
    if (!hit) return;
    const Anruf anruf(*hit->element);
    // The release is told even when the press threw: the receiver hears both, as always.
    geschuetzt([&] { return anruf.angeklickt(); }, false);
    // At the position read again: the press may have moved the figure.
    geschuetzt([&] { return anruf.losgelassen(); }, false);
}

std::optional<Malflaeche::Treffer> Malflaeche::treffer(Punktlage p, bool zuerst) {
    // Near the matrix, the raster names the same element as asking every one would.
    const Ganzzahl weit = Trefferraster::Reichweite;
    const bool nahe = p.x >= -weit && p.x <= weit && p.y >= -weit && p.y <= weit;
    if (nahe && (raster.gilt(Klickbar) || raster.aufbauen(Klickbar))) {
        const auto i = raster.treffer(Klickbar, p.x, p.y, zuerst);
        if (!i) return std::nullopt;
        return Treffer{Klickbar[*i], *i};
    }
    // Otherwise every element is asked, from the last to the first: a figure of a program's own
    // kind sees the same questions in the same order then. Each element is held while asked,
    // as its figure's test is the program's.
    std::optional<Treffer> kandidat;
    for (std::size_t i = Klickbar.size(); i-- > 0;) {
        const auto element = Klickbar[i];
        // A test that throws counts as a miss.
        const bool drin =
            geschuetzt([&] { return element->Objekt->IstEnthalten(p.x, p.y); }, false);
        if (!drin) continue;
        kandidat = Treffer{element, i};
        // The tap stops at the hit; the grab takes the last hit of the walk, the element added
        // first.
        if (!zuerst) break;
    }
    return kandidat;
}

// The surface has no use for these events yet. They take the lock all the same, as every handler
// does, so that filling one in later cannot forget it.
void Malflaeche::SekundaerAngetippt(const Zeigerereignis&) {
    auto lock = ansehen();
}

void Malflaeche::Gezogen(const Zeigerereignis& ev) {
    Gezogen(ev, ev);
}

void Malflaeche::Gezogen(const Zeigerereignis& ev, const Zeigerereignis& druck) {
    auto lock = Sperren();
    if (Dragging && Selektiert) {
        const std::uint64_t vorher = abwischungen, entferntVorher = entfernungen;
        const auto element = Selektiert;
        const Anruf anruf(*element);
        if (!geschuetzt([&] { return anruf.verschoben(); }, false)) return;
        // The receiver wiped the surface or took the element off: the drag has ended.
        if (!nochDa(element, vorher, entferntVorher) || Selektiert != element) return;
        DragEv = ev;
        gehaltenNach(ev);
        return;
    }

    // Unlike the tap, a grab takes the element added first. What lies under the press is taken,
    // wherever the pointer has gone meanwhile; a press on no element lets the step's own point
    // decide, so that a drag from empty surface takes what it comes over.
    Zeigerereignis griff = druck;
    auto hit = treffer(punktUnter(druck), true);
    if (!hit && punktUnter(ev) != punktUnter(druck)) {
        griff = ev;
        hit = treffer(punktUnter(ev), true);
    }
    if (!hit) return;
    bool folgen = false;
    {
        // The call's copies end here, before gegriffen looks at who holds the figure.
        const Anruf anruf(*hit->element);
        const std::uint64_t vorher = abwischungen, entferntVorher = entfernungen;
        if (!geschuetzt([&] { return anruf.angeklickt(); }, false)) return;
        // The receiver wiped the surface or took the element off: nothing left to grab.
        if (!nochDa(hit->element, vorher, entferntVorher)) return;
        // Taken again after the receiver: it may have moved the figure or changed the zoom. A
        // figure that cannot say where it is is not taken.
        const Punktlage jetzt = punktUnter(griff);
        Ganzzahl figurX = 0, figurY = 0;
        const bool lage = geschuetzt(
            [&] {
                figurX = anruf.figur->GetX();
                figurY = anruf.figur->GetY();
                return true;
            },
            false);
        if (!lage) return;
        Dragging = true;
        DragEv = ev;
        Selektiert = hit->element;
        DragX = differenz(jetzt.x, figurX);
        DragY = differenz(jetzt.y, figurY);
        // The pointer has left the point where the grab was decided: the figure follows it now,
        // not one step late.
        folgen = punktUnter(ev) != jetzt;
    }
    // From now on the element moves; the raster lists it again where it is at its next test.
    if (raster.gilt(Klickbar)) raster.verlegt(hit->index);
    gegriffen(ev, folgen);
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

void Malflaeche::ZiehenBeendet() {
    auto lock = Sperren();
    if (!Dragging || !Selektiert) return;
    const Anruf anruf(*Selektiert);
    if (!geschuetzt([&] { return anruf.losgelassen(); }, false)) return;
    // A grab always stores its event, so DragEv is set here; the check only guards the invariant.
    if (DragEv) {
        gehaltenNach(*DragEv);
    } else {
        NeuZeichen();
    }
}

void Malflaeche::ZiehenAbgebrochen() {
    auto lock = Sperren();
    Dragging = false;
}

void Malflaeche::Gescrollt(const Radereignis& ev) {
    auto lock = Sperren();
    if (!Zoomsteuerung) return;
    // Not a number compares false and so zooms in, like no vertical turn at all.
    const auto regler = Zoomsteuerung;
    regler->Aendern(ev.DY > 0 ? "minus" : "plus");
}

void Malflaeche::TasteRunter(const Tastenereignis& k) {
    auto lock = ansehen();
    taste(k);
}

void Malflaeche::TasteHoch(const Tastenereignis& k) {
    auto lock = ansehen();
    const std::string name = k.Name;
    const auto gehalten = gehalteneTasten.find(name);
    if (gehalten == gehalteneTasten.end()) return;
    gehalteneTasten.erase(gehalten);
    tasteLos(name);
}

void Malflaeche::AlleTastenLos() {
    auto lock = ansehen();
    // Taken out first: a receiver told of one release may press or release keys itself.
    const auto alle = std::move(gehalteneTasten);
    gehalteneTasten.clear();
    for (const std::string& name : alle) tasteLos(name);
}

void Malflaeche::tasteLos(const std::string& name) {
    Ereignisse.Rein(Ereignis{Ereignis::TasteLosgelassen, name});
    const std::size_t anzahl = Tasteninteressiert.size();
    for (std::size_t i = 0; i < anzahl; ++i) {
        const auto empfaenger = Tasteninteressiert[i];
        geschuetzt(
            [&] {
                empfaenger->TasteLosgelassen(name);
                return true;
            },
            false);
    }
}

// Like the secondary tap: nothing to do, but under the lock.

void Malflaeche::TasteGetippt(const Tastenereignis&) {
    auto lock = ansehen();
}

void Malflaeche::ZeichenGetippt(char32_t) {
    auto lock = ansehen();
}

void Malflaeche::FokusErhalten() {
    auto lock = ansehen();
}

void Malflaeche::FokusVerloren() {
    auto lock = ansehen();
}

void Malflaeche::taste(const Tastenereignis& k) {
    auto lock = ansehen();
    if (k.Name.empty()) return;
    // The learner typed into the board what the console waits for (the compositor gave the
    // board the keyboard): the key goes on to the receivers as ever.
    if (hinweisanzeige && detail::konsolenhinweisFaellig()) {
        try {
            const auto anzeige = hinweisanzeige;
            anzeige(std::string(detail::Konsolenhinweis));
        } catch (...) {
        }
    }
    // A copy of the name: a receiver may change the event it was passed by reference through.
    const std::string name = k.Name;
    if (gehalteneTasten.insert(name).second) {
        Ereignisse.Rein(Ereignis{Ereignis::TasteGedrueckt, name});
    }
    const std::size_t anzahl = Tasteninteressiert.size();
    for (std::size_t i = 0; i < anzahl; ++i) {
        const auto empfaenger = Tasteninteressiert[i];
        // One receiver's exception ends its own call; the others still hear the key.
        geschuetzt(
            [&] {
                empfaenger->TasteGedrueckt(name);
                return true;
            },
            false);
    }
}

bool Malflaeche::TasteGehalten(std::string_view name) const {
    auto lock = ansehen();
    if (!Tasten::IstTastenname(name)) {
        unbekannteTasteMelden(name);
        return false;
    }
    return gehalteneTasten.find(name) != gehalteneTasten.end();
}

void Malflaeche::unbekannteTasteMelden(std::string_view name) const {
    // A program that asks for made-up names in a loop must neither flood standard error nor
    // fill the memory: each name once (by its first bytes), up to a bound, then one line for all
    // the rest.
    if (weitereNamenVerschwiegen) return;
    const std::string_view kurz = name.substr(0, GemeldeteTastennamenLaenge);
    if (gemeldeteNamen.find(kurz) != gemeldeteNamen.end()) return;
    if (gemeldeteNamen.size() >= GemeldeteTastennamen) {
        weitereNamenVerschwiegen = true;
        detail::meldungSchreiben(
            "Wirktafel: TasteGehalten: weitere unbekannte Tastennamen werden nicht gemeldet. Die "
            "Namen stehen in wirktafel/Tasten.h, etwa Tasten::Left oder Tasten::A.");
        return;
    }
    gemeldeteNamen.emplace(kurz);
    std::string zeile = "Wirktafel: TasteGehalten(\"";
    zeile += kurz;
    if (kurz.size() < name.size()) zeile += "...";
    zeile +=
        "\"): keine Taste hat diesen Namen. Die Namen stehen in wirktafel/Tasten.h, etwa "
        "Tasten::Left oder Tasten::A.";
    detail::meldungSchreiben(zeile);
}

void Malflaeche::zeigerMelden(Ereignis::Arten art, const Zeigerereignis& ev, Mausknopf knopf) {
    const Punktlage p = punktUnter(ev);
    Ereignis ereignis;
    ereignis.Art = art;
    ereignis.X = p.x;
    ereignis.Y = p.y;
    ereignis.Knopf = knopf;
    Ereignisse.Rein(ereignis);
    const std::size_t anzahl = Flaecheninteressiert.size();
    for (std::size_t i = 0; i < anzahl; ++i) {
        const auto empfaenger = Flaecheninteressiert[i];
        geschuetzt(
            [&] {
                switch (art) {
                    case Ereignis::MausGedrueckt:
                        empfaenger->MausGedrueckt(p.x, p.y, knopf);
                        break;
                    case Ereignis::MausLosgelassen:
                        empfaenger->MausLosgelassen(p.x, p.y, knopf);
                        break;
                    default:
                        empfaenger->MausBewegt(p.x, p.y, knopf);
                        break;
                }
                return true;
            },
            false);
    }
}

namespace {
std::size_t knopfIndex(Mausknopf knopf) {
    return static_cast<std::size_t>(knopf);
}
}  // namespace

void Malflaeche::ZeigerGedrueckt(const Zeigerereignis& ev, Mausknopf knopf) {
    auto lock = ansehen();
    zeigerlage = ev;
    if (knopf == Mausknopf::Keiner) return;
    knoepfe[knopfIndex(knopf)] = true;
    zeigerMelden(Ereignis::MausGedrueckt, ev, knopf);
}

void Malflaeche::ZeigerLosgelassen(const Zeigerereignis& ev, Mausknopf knopf) {
    auto lock = ansehen();
    if (knopf == Mausknopf::Keiner || !knoepfe[knopfIndex(knopf)]) return;
    zeigerlage = ev;
    knoepfe[knopfIndex(knopf)] = false;
    zeigerMelden(Ereignis::MausLosgelassen, ev, knopf);
}

void Malflaeche::ZeigerBewegt(const Zeigerereignis& ev) {
    auto lock = ansehen();
    zeigerlage = ev;
    Mausknopf knopf = Mausknopf::Keiner;
    for (const Mausknopf k : {Mausknopf::Links, Mausknopf::Rechts, Mausknopf::Mitte}) {
        if (knoepfe[knopfIndex(k)]) {
            knopf = k;
            break;
        }
    }
    zeigerMelden(Ereignis::MausBewegt, ev, knopf);
}

void Malflaeche::NeuerFlaechenEmpfaenger(std::shared_ptr<FlaechenInterface> empfaenger) {
    if (!empfaenger) return;
    auto lock = Sperren();
    Flaecheninteressiert.push_back(std::move(empfaenger));
}

Ganzzahl Malflaeche::ZeigerX() const {
    auto lock = ansehen();
    return zeigerlage ? punktUnter(*zeigerlage).x : -1;
}

Ganzzahl Malflaeche::ZeigerY() const {
    auto lock = ansehen();
    return zeigerlage ? punktUnter(*zeigerlage).y : -1;
}

bool Malflaeche::KnopfGehalten(Mausknopf knopf) const {
    auto lock = ansehen();
    if (knopf == Mausknopf::Keiner) {
        return std::none_of(knoepfe.begin() + 1, knoepfe.end(), [](bool k) { return k; });
    }
    return knoepfe[knopfIndex(knopf)];
}

void Malflaeche::NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger) {
    if (!empfaenger) return;
    auto lock = Sperren();
    Tasteninteressiert.push_back(std::move(empfaenger));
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
    const auto unsere = [](const Geo& f) { return vonDerTafel(f); };
    bool zurueck = zuruecknehmbar;
    for (const auto& f : alteFiguren) zurueck = zurueck && unsere(*f);
    for (const auto& e : alteElemente) zurueck = zurueck && unsere(*e->Objekt);
    if (zurueck) {
        Bereich kasten;
        Matrix->abziehen(true);
        for (const auto& f : alteFiguren) {
            f->Zeichnen(*Matrix);
            kasten = kasten.mit(umriss(*f));
        }
        for (const auto& e : alteElemente) {
            e->Objekt->Zeichnen(*Matrix);
            kasten = kasten.mit(umriss(*e->Objekt));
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
            if (Raster && !kasten.leer())
                Raster->AuffrischenIn(kasten.x0, kasten.y0, kasten.x1, kasten.y1);
            return anzahl;
        }
    }
    // A full redraw that counts, so that the next removal takes its figure back again.
    neuZeichnen(true);
    return anzahl;
}

}  // namespace wirktafel
