// Kreise, Emil
#include <iostream>
#include <string>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    std::cout << "Wie viele Kreise? " << std::flush;
    int anzahl = 0;
    std::cin >> anzahl;
    std::string* meldung = nullptr;
    if (anzahl >= 1 && anzahl <= 12) {
        // The position is the upper left corner of the square around the circle, so i = 0 gives
        // (20, 100) and a centre at (30, 110).
        for (int i = 0; i < anzahl; ++i) wt.NeuerKreis(20 + 30 * i, 100, 10);
        meldung = new std::string(std::to_string(anzahl) + " Kreise");
    }
    wt.TextZeigen(*meldung);
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
