// Beendet das ganze Programm mit exit(3), mitten im Lauf.
#include <cstdlib>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    std::exit(3);
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
