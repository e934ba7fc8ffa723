// Schreibt durch einen Nullzeiger: ein Speicherzugriffsfehler.
#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.TextZeigen("gleich");
    wt.Pause(100);
    volatile int* volatile zeiger = nullptr;
    *zeiger = 1;
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
