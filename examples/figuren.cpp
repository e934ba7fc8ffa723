// Figuren: the board's four kinds of figures, and the text line.
//
//     build/examples/figuren
//
// opens the board with a few figures on it. Close the window to end the program.
#include "wirktafel/Wirktafel.h"

// The program function. NewWirktafel runs it in a thread of its own while the window is open.
// Positions are surface points: x from 0 (left) to 399, y from 0 (top) to 499.
void doLauf(wirktafel::Wirktafel& wt) {
    // The text line at the bottom shows at most 23 bytes.
    wt.TextZeigen("Punkte, Linien, Kreise");

    // Points: a dotted row from (20, 20) to (100, 20).
    for (int x = 20; x <= 100; x += 10) {
        wt.NeuerPunkt(x, 20);
    }

    // A line from (20, 40) to (380, 120); both ends belong to it.
    wt.NeueLinie(20, 40, 380, 120);

    // A rectangle: top-left corner (20, 150), 120 points across and 80 down.
    wt.NeuesRechteck(20, 150, 120, 80);

    // A circle of radius 50. (200, 150) is the top-left corner of the square around it, so its
    // centre is (250, 200).
    wt.NeuerKreis(200, 150, 50);

    // A house and the sun, made of the same figures.
    wt.NeuesRechteck(100, 320, 120, 100);  // walls
    wt.NeueLinie(100, 320, 160, 260);      // roof, left half
    wt.NeueLinie(160, 260, 220, 320);      // roof, right half
    wt.NeuesRechteck(145, 370, 30, 50);    // door
    wt.NeuerKreis(280, 260, 25);           // sun
}

int main() {
    wirktafel::NewWirktafel(doLauf);  // returns when the window is closed
    return 0;
}
