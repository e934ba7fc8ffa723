// Figuren: die vier Arten von Figuren der Tafel, und die Textzeile.
//
//     build/examples/figuren
//
// öffnet die Tafel mit ein paar Figuren darauf. Schließ das Fenster, um das Programm zu beenden.
#include "wirktafel/Wirktafel.h"

// Die Programmfunktion. NewWirktafel führt sie in einem eigenen Thread aus, während das Fenster
// offen ist. Lagen sind Punkte der Fläche: x von 0 (links) bis 399, y von 0 (oben) bis 499.
void doLauf(wirktafel::Wirktafel& wt) {
    // Die Textzeile unten zeigt höchstens 23 Bytes.
    wt.TextZeigen("Punkte, Linien, Kreise");

    // Punkte: eine gepunktete Reihe von (20, 20) bis (100, 20).
    for (int x = 20; x <= 100; x += 10) {
        wt.NeuerPunkt(x, 20);
    }

    // Eine Linie von (20, 40) nach (380, 120); beide Enden gehören dazu.
    wt.NeueLinie(20, 40, 380, 120);

    // Ein Rechteck: linke obere Ecke (20, 150), 120 Punkte breit und 80 hoch.
    wt.NeuesRechteck(20, 150, 120, 80);

    // Ein Kreis mit Radius 50. (200, 150) ist die linke obere Ecke des Quadrats um ihn, also
    // liegt sein Mittelpunkt bei (250, 200).
    wt.NeuerKreis(200, 150, 50);

    // Ein Haus und die Sonne, aus denselben Figuren.
    wt.NeuesRechteck(100, 320, 120, 100);  // Wände
    wt.NeueLinie(100, 320, 160, 260);      // Dach, linke Hälfte
    wt.NeueLinie(160, 260, 220, 320);      // Dach, rechte Hälfte
    wt.NeuesRechteck(145, 370, 30, 50);    // Tür
    wt.NeuerKreis(280, 260, 25);           // Sonne
}

int main() {
    wirktafel::NewWirktafel(doLauf);  // kehrt zurück, wenn das Fenster geschlossen wird
    return 0;
}
