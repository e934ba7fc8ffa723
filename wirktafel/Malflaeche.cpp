#include "wirktafel/Malflaeche.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Rechteck.h"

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

}  // namespace

std::shared_ptr<Malflaeche> NewMalflaeche() {
    return std::make_shared<Malflaeche>();
}

void Malflaeche::SetzeRaster(std::shared_ptr<RasterAnbindung> ras) {
    auto lock = Sperren();
    Raster = std::move(ras);
}

void Malflaeche::SetzeZoomfeld(std::shared_ptr<ZoomfeldAnbindung> wis) {
    auto lock = Sperren();
    Zoomfeld = std::move(wis);
}

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) {
    if (!o) return;
    auto lock = Sperren();
    Objekte.push_back(o);
    o->Zeichnen(*Matrix);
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
    Klickbar.push_back(NewVerschiebbar(g, name, std::move(quelle)));
    // A full redraw draws every figure at its place into a blank matrix. While no figure has
    // moved since the last one, the current matrix already holds exactly that for all figures
    // but the new one, since drawing only sets points: drawing the new figure on top gives the
    // same matrix at the cost of one figure instead of all. So adding n elements in a row costs
    // n figures, not n full redraws. A test compares both ways step by step.
    if (positionsStand() == standBeimNeuzeichnen) {
        g->Zeichnen(*Matrix);
        Repaint();
    } else {
        NeuZeichen();
    }
}

void Malflaeche::AlleZeichnen() {
    auto lock = Sperren();
    // By index, not by iterator: a learner's figure may add figures while it is drawn.
    for (std::size_t i = 0; i < Objekte.size(); ++i) {
        const auto figur = Objekte[i];
        figur->Zeichnen(*Matrix);
    }
    for (std::size_t i = 0; i < Klickbar.size(); ++i) {
        const auto element = Klickbar[i];
        element->Objekt->Zeichnen(*Matrix);
    }
}

void Malflaeche::NeuZeichen() {
    auto lock = Sperren();
    // Taken before drawing: a figure that moves meanwhile makes the next element's add redraw.
    standBeimNeuzeichnen = positionsStand();
    Matrix = NewMatrix();
    AlleZeichnen();
    Repaint();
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
    auto lock = Sperren();
    return pixel(xx, yy);
}

// Input handlers.

Malflaeche::Punktlage Malflaeche::punktUnter(const Zeigerereignis& ev) const {
    return {punktBei(ev.X, Zoom), punktBei(ev.Y, Zoom)};
}

void Malflaeche::selektiertNach(const Zeigerereignis& ev) {
    const Punktlage p = punktUnter(ev);
    Selektiert->Objekt->SetX(differenz(p.x, DragX));
    Selektiert->Objekt->SetY(differenz(p.y, DragY));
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
    const Punktlage p = punktUnter(ev);
    // The element added last is on top, so it takes the tap. A receiver may append to the list;
    // the search stops at the hit, before any receiver runs.
    for (std::size_t i = Klickbar.size(); i-- > 0;) {
        const auto element = Klickbar[i];
        if (!element->Objekt->IstEnthalten(p.x, p.y)) continue;
        const Anruf anruf(*element);
        anruf.angeklickt();
        anruf.losgelassen();  // at the position read again: the press may have moved the figure
        return;
    }
}

// The surface has no use for these events yet. They take the lock all the same, as every handler
// does, so that filling one in later cannot forget it.
void Malflaeche::SekundaerAngetippt(const Zeigerereignis&) {
    auto lock = Sperren();
}

void Malflaeche::Gezogen(const Zeigerereignis& ev) {
    auto lock = Sperren();
    if (Dragging && Selektiert) {
        const std::uint64_t vorher = abwischungen;
        if (!Anruf(*Selektiert).verschoben()) return;
        if (abwischungen != vorher) return;  // the receiver wiped the surface, the element too
        selektiertNach(ev);
        DragEv = ev;
        NeuZeichen();
        return;
    }

    const Punktlage p = punktUnter(ev);
    // Unlike the tap, a grab takes the element added first: the last hit of a walk from the end.
    std::shared_ptr<Verschiebbar> kandidat;
    for (std::size_t i = Klickbar.size(); i-- > 0;) {
        const auto element = Klickbar[i];
        if (element->Objekt->IstEnthalten(p.x, p.y)) kandidat = element;
    }
    if (!kandidat) return;
    const Anruf anruf(*kandidat);
    const std::uint64_t vorher = abwischungen;
    if (!anruf.angeklickt()) return;
    if (abwischungen != vorher) return;  // the receiver wiped the surface, the element too
    Dragging = true;
    DragEv = ev;
    Selektiert = kandidat;
    // Taken again after the receiver: it may have moved the figure or changed the zoom.
    const Punktlage jetzt = punktUnter(ev);
    DragX = differenz(jetzt.x, anruf.figur->GetX());
    DragY = differenz(jetzt.y, anruf.figur->GetY());
    NeuZeichen();
}

void Malflaeche::ZiehenBeendet() {
    auto lock = Sperren();
    if (!Dragging || !Selektiert) return;
    if (!Anruf(*Selektiert).losgelassen()) return;
    // A grab always stores its event, so DragEv is set here; the check only guards the invariant.
    if (DragEv) selektiertNach(*DragEv);
    NeuZeichen();
}

void Malflaeche::ZiehenAbgebrochen() {
    auto lock = Sperren();
    Dragging = false;
}

void Malflaeche::Gescrollt(const Radereignis& ev) {
    auto lock = Sperren();
    if (!Zoomfeld) return;
    // Not a number compares false and so zooms in, like no vertical turn at all.
    const auto feld = Zoomfeld;
    feld->Aenderung(ev.DY > 0 ? "minus" : "plus");
}

void Malflaeche::TasteRunter(const Tastenereignis& k) {
    auto lock = Sperren();
    taste(k);
}

// Like the secondary tap: nothing to do, but under the lock.
void Malflaeche::TasteHoch(const Tastenereignis&) {
    auto lock = Sperren();
}

void Malflaeche::TasteGetippt(const Tastenereignis&) {
    auto lock = Sperren();
}

void Malflaeche::ZeichenGetippt(char32_t) {
    auto lock = Sperren();
}

void Malflaeche::FokusErhalten() {
    auto lock = Sperren();
}

void Malflaeche::FokusVerloren() {
    auto lock = Sperren();
}

void Malflaeche::taste(const Tastenereignis& k) {
    auto lock = Sperren();
    if (k.Name.empty()) return;
    // A copy of the name: a receiver may change the event it was passed by reference through.
    const std::string name = k.Name;
    const std::size_t anzahl = Tasteninteressiert.size();
    for (std::size_t i = 0; i < anzahl; ++i) {
        const auto empfaenger = Tasteninteressiert[i];
        empfaenger->TasteGedrueckt(name);
    }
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

void Malflaeche::Abwischen() {
    auto lock = Sperren();
    // Moved out first and released after the redraw: a figure's or receiver's destructor may
    // be a learner's and call back into the surface.
    const auto alteFiguren = std::move(Objekte);
    const auto alteElemente = std::move(Klickbar);
    Objekte.clear();
    Klickbar.clear();
    Dragging = false;
    Selektiert = nullptr;
    DragEv.reset();
    ++abwischungen;
    // Also records the stand, so the next element's add may draw just itself on the blank.
    NeuZeichen();
}

}  // namespace wirktafel
