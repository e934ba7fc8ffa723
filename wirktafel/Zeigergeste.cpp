#include "wirktafel/Zeigergeste.h"

namespace wirktafel {

namespace {

// The surface's name for a button; Keiner for one it has no name for.
Mausknopf mausknopf(Zeigerknoepfe knopf) {
    switch (knopf) {
        case PrimaerKnopf:
            return Mausknopf::Links;
        case SekundaerKnopf:
            return Mausknopf::Rechts;
        case MittelKnopf:
            return Mausknopf::Mitte;
        default:
            return Mausknopf::Keiner;
    }
}

}  // namespace

void Zeigergeste::abgleichen(const Zeigerstand& z) {
    // A button no longer held, or pressed again, had its release lost.
    for (const Zeigerknoepfe knopf : {PrimaerKnopf, SekundaerKnopf, MittelKnopf}) {
        const bool verloren = !(z.Gehalten & knopf) || knopf == z.Knopf;
        if (verloren && mal->KnopfGehalten(mausknopf(knopf))) {
            mal->ZeigerLosgelassen(z.Lage, mausknopf(knopf));
        }
    }
}

void Zeigergeste::verloren() {
    const Geste alt = *geste;
    geste.reset();
    if (!alt.gezogen) return;
    mal->ZiehenBeendet();
    mal->ZiehenAbgebrochen();
}

void Zeigergeste::Gedrueckt(const Zeigerstand& z) {
    abgleichen(z);
    mal->ZeigerGedrueckt(z.Lage, mausknopf(z.Knopf));
    if (geste && (z.Knopf == geste->knopf || !(z.Gehalten & geste->knopf))) verloren();
    if (!geste) geste = Geste{z.Knopf, z.Lage};
}

void Zeigergeste::Bewegt(const Zeigerstand& z) {
    abgleichen(z);
    mal->ZeigerBewegt(z.Lage);
    if (!geste) return;
    if (!(z.Gehalten & geste->knopf)) {
        verloren();
        return;
    }
    // Every move counts, the first one included: there is no minimum distance. The first one
    // grabs what lies where the button went down, however far the pointer went meanwhile.
    if (!geste->gezogen) {
        geste->gezogen = true;
        mal->Gezogen(z.Lage, geste->druck);
        return;
    }
    mal->Gezogen(z.Lage);
}

void Zeigergeste::Losgelassen(const Zeigerstand& z) {
    mal->ZeigerLosgelassen(z.Lage, mausknopf(z.Knopf));
    if (!geste || z.Knopf != geste->knopf) return;
    // The gesture is over before any handler runs, whatever a receiver does meanwhile.
    const Geste fertig = *geste;
    geste.reset();

    if (fertig.gezogen) mal->ZiehenBeendet();
    if (fertig.knopf == PrimaerKnopf && z.Darauf) {
        // After a drag this tap ends the holding; after a plain click it is the click.
        mal->Angetippt(z.Lage);
        return;
    }
    // No tap follows, so the drag's end also ends the holding: left holding, the surface would
    // swallow the next click and move this element with the next drag, wherever it started.
    // A tap with another button than the primary one has no handler: it does nothing.
    if (fertig.gezogen) mal->ZiehenAbgebrochen();
}

}  // namespace wirktafel
