// Ballregen: Bälle fallen von oben, und du fängst sie mit dem Brett unten. Das Brett folgt der
// Maus (oder den gehaltenen Pfeiltasten). Ein gefangener Ball verschwindet, ein verpasster
// fällt unten hinaus; die Textzeile zählt beide.
//
//     build/examples/ballregen
//
// Die Spielschleife wartet mit NaechstesBild auf das nächste Bild des Fensters: so läuft sie so
// oft, wie der Bildschirm neue Bilder zeigt (meist 60 mal in der Sekunde), und rechnet mit den
// Millisekunden seit dem letzten Bild. Entfernen nimmt einen Ball von der Tafel.
#include <memory>
#include <vector>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;
namespace Tasten = wirktafel::Tasten;

constexpr Ganzzahl radius = 10;
constexpr Ganzzahl tempo = 120;   // so viele Punkte fällt ein Ball in der Sekunde
constexpr Ganzzahl brettY = 460;  // die Oberkante des Bretts
constexpr Ganzzahl brettBreite = 60;
constexpr Ganzzahl abstand = 1500;  // so viele Millisekunden zwischen zwei Bällen

// Ein fallender Ball: seine Figur und wie lange er schon fällt.
struct Ball {
    std::shared_ptr<wirktafel::Kreis> kreis;
    Ganzzahl alter = 0;  // Millisekunden
};

void doLauf(wirktafel::Wirktafel& wt) {
    auto brett = wirktafel::NewRechteck(170, brettY, brettBreite, 8);
    wt.Hinzu(brett);
    std::vector<Ball> baelle;
    Ganzzahl gefangen = 0, verpasst = 0;
    Ganzzahl bisZumNaechsten = 0;  // Millisekunden bis zum nächsten Ball
    bool ersterBall = true;
    // Los geht es mit einem Klick auf die Tafel oder einer Taste: dann hat die Tafel auch die
    // Tastatur für die Pfeiltasten.
    wt.TextZeigen("Klick, dann geht es los");
    for (;;) {
        const wirktafel::Ereignis e = wt.WarteAufEreignis();
        if (e.Art == wirktafel::Ereignis::MausGedrueckt ||
            e.Art == wirktafel::Ereignis::TasteGedrueckt)
            break;
    }

    for (;;) {
        // Warten auf das nächste Bild; ms sagt, wie viel Zeit seit dem letzten verging.
        const Ganzzahl ms = wt.NaechstesBild();

        // Ein neuer Ball oben, der erste in der Mitte, die anderen irgendwo.
        bisZumNaechsten -= ms;
        if (bisZumNaechsten <= 0) {
            const Ganzzahl x = ersterBall ? 190 : wt.Zufall(1, 399 - 2 * radius);
            ersterBall = false;
            Ball neu{wirktafel::NewKreis(x, 1, radius)};
            wt.Hinzu(neu.kreis);
            baelle.push_back(neu);
            bisZumNaechsten = abstand;
        }

        // Das Brett folgt der Maus, sobald sie über der Tafel war, sonst den Pfeiltasten.
        if (wt.MausX() >= 0) brett->X = wt.MausX() - brettBreite / 2;
        if (wt.TasteGehalten(Tasten::Left)) brett->X -= ms / 2;
        if (wt.TasteGehalten(Tasten::Right)) brett->X += ms / 2;

        // Jeder Ball fällt so weit, wie er in seiner Zeit fällt: tempo Punkte in der Sekunde.
        std::vector<Ball> noch;
        for (Ball& b : baelle) {
            b.alter += ms;
            b.kreis->Y = 1 + b.alter * tempo / 1000;
            const Ganzzahl mitte = b.kreis->X + radius;
            const bool aufDemBrett = b.kreis->Y + 2 * radius >= brettY && mitte >= brett->X &&
                                     mitte <= brett->X + brettBreite;
            if (aufDemBrett) {
                wt.Entfernen(b.kreis);  // gefangen: weg damit
                gefangen = gefangen + 1;
            } else if (b.kreis->Y > 499) {
                wt.Entfernen(b.kreis);  // unten hinaus
                verpasst = verpasst + 1;
            } else {
                noch.push_back(b);
            }
        }
        baelle = noch;

        // Alles an seinem neuen Platz zeigen.
        wt.NeuZeichen();
        wt.TextZeigen("Fang ", gefangen, " / daneben ", verpasst);
    }
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
