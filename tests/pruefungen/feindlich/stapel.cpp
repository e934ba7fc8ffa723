// Eine Rekursion ohne Ende: der Stapel läuft über.
#include "wirktafel/Wirktafel.h"

int tiefer(int n) {
    volatile char platz[256];
    platz[0] = static_cast<char>(n);
    return tiefer(n + 1) + platz[0];
}

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    wt.TextZeigen(tiefer(0));
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
