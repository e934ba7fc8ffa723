// Liest eine Zahl und zeigt sie.
#include <iostream>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wirktafel::Ganzzahl n = 0;
    std::cin >> n;
    wt.Pause(100);
    wt.TextZeigen("Zahl ", n);
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
