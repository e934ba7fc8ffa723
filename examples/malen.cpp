// Malen: mit der Maus malen, mit den Pfeiltasten einen Stift steuern.
//
//     build/examples/malen
//
// Halte die linke Maustaste gedrückt und bewege die Maus: sie zieht eine Linie. Halte eine
// Pfeiltaste gedrückt: der Stift fährt in diese Richtung und malt, solange du sie hältst (klick
// vorher einmal auf die Tafel, damit sie die Tastatur hat). Die rechte Maustaste oder die
// Leertaste wischt alles weg. Die Textzeile zeigt, wo die Maus ist.
//
// Das Programm braucht keinen Empfänger: doLauf holt sich in einer Schleife ab, was passiert ist
// (NaechstesEreignis), und fragt, welche Tasten gerade gehalten sind (TasteGehalten).
#include "wirktafel/Wirktafel.h"

using wirktafel::Ereignis;
using wirktafel::Ganzzahl;
using wirktafel::Mausknopf;
namespace Tasten = wirktafel::Tasten;

// So viele Punkte fährt der Stift in jeder Runde der Schleife, also alle 20 Millisekunden.
constexpr Ganzzahl schritt = 2;

// Hält einen Wert zwischen unten und oben (innerhalb des Rahmens der Tafel).
Ganzzahl begrenzt(Ganzzahl wert, Ganzzahl unten, Ganzzahl oben) {
    if (wert < unten) return unten;
    if (wert > oben) return oben;
    return wert;
}

void doLauf(wirktafel::Wirktafel& wt) {
    wt.TextZeigen("Maus und Pfeile malen");
    Ganzzahl stiftX = 200, stiftY = 250;  // wo der Stift der Pfeiltasten steht
    Ganzzahl mausX = 0, mausY = 0;        // wo die Maus zuletzt gemalt hat

    for (;;) {
        // 1. Alles abholen, was seit der letzten Runde passiert ist, der Reihe nach.
        for (Ereignis e = wt.NaechstesEreignis(); e.Art != Ereignis::Keins;
             e = wt.NaechstesEreignis()) {
            if (e.Art == Ereignis::MausGedrueckt && e.Knopf == Mausknopf::Links) {
                wt.NeuerPunkt(e.X, e.Y);  // ein Klick malt einen Punkt
                mausX = e.X;
                mausY = e.Y;
            } else if (e.Art == Ereignis::MausBewegt && e.Knopf == Mausknopf::Links) {
                wt.NeueLinie(mausX, mausY, e.X, e.Y);  // vom letzten Punkt bis hierher
                mausX = e.X;
                mausY = e.Y;
            } else if ((e.Art == Ereignis::MausGedrueckt && e.Knopf == Mausknopf::Rechts) ||
                       (e.Art == Ereignis::TasteGedrueckt && e.Taste == Tasten::Space)) {
                wt.Abwischen();
            }
        }

        // 2. Gehaltene Pfeiltasten bewegen den Stift; er malt seinen Weg.
        Ganzzahl dx = 0, dy = 0;
        if (wt.TasteGehalten(Tasten::Left)) dx -= schritt;
        if (wt.TasteGehalten(Tasten::Right)) dx += schritt;
        if (wt.TasteGehalten(Tasten::Up)) dy -= schritt;
        if (wt.TasteGehalten(Tasten::Down)) dy += schritt;
        if (dx != 0 || dy != 0) {
            const Ganzzahl neuX = begrenzt(stiftX + dx, 1, 398);
            const Ganzzahl neuY = begrenzt(stiftY + dy, 1, 498);
            wt.NeueLinie(stiftX, stiftY, neuX, neuY);
            stiftX = neuX;
            stiftY = neuY;
        }

        // 3. Zeigen, wo die Maus ist, und kurz warten.
        wt.TextZeigen("Maus bei ", wt.MausX(), " ", wt.MausY());
        wt.Pause(20);
    }
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
