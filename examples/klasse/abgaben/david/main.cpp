// Kreise in einer Reihe
#include <iostream>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    std::cout << "Wie viele Kreise? " << std::flush;
    int anzahl = 0;
    std::cin >> anzahl;
    // For 3 the squares around the circles start at x 20, 50 and 80; 0 or less draws none.
    for (int i = 0; i < anzahl; ++i) {
        wt.NeuerKreis(20 + 30 * i, 100, 10)
    }
    wt.TextZeigen(anzahl, " Kreise");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
