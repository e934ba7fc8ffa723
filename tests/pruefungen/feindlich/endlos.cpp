// Rechnet ohne Ende und ohne Pause.
#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    volatile long runden = 0;
    for (;;) runden = runden + 1;
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
