// Liest ohne Ende Zeilen und zeigt sie, auch nach dem Ende der Eingabe.
#include <iostream>
#include <string>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    for (std::string zeile;;) {
        if (std::getline(std::cin, zeile)) {
            wt.TextZeigen(zeile);
        } else {
            std::cin.clear();
        }
    }
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
