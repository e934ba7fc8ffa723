// The drag and the tap: the movable elements' grab, drag steps, drop and click, and which
// element a grab or a tap takes.
#include <memory>
#include <optional>
#include <string>

#include "wirktafel/Flaechenteile.h"
#include "wirktafel/Malflaeche.h"

namespace wirktafel {

void Malflaeche::selektiertNach(const Zeigerereignis& ev) {
    const Punktlage p = punktUnter(ev);
    // A figure of a program's own kind may throw. A figure of ours writes its move into the
    // journal, which the redraw and the raster follow.
    geschuetzt(
        [&] {
            Selektiert->Objekt->SetX(differenz(p.x, DragX));
            Selektiert->Objekt->SetY(differenz(p.y, DragY));
            return true;
        },
        false);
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
    // The element added last is on top, so it takes the tap (see ElementUnter). A receiver may
    // append to the list; the search ends before any receiver runs.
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
    // The raster follows the figures' moves through their entries for this surface, which only
    // hold while the lists were changed by the surface alone.
    if (buchStimmt()) raster.zuegeFolgen(kennung);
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
    gegriffen(ev, folgen);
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

std::shared_ptr<Verschiebbar> Malflaeche::ElementUnter(Ganzzahl x, Ganzzahl y, Zugriff art) {
    auto lock = Sperren();
    const auto hit = treffer({x, y}, art == Zugriff::Griff);
    return hit ? hit->element : nullptr;
}

}  // namespace wirktafel
