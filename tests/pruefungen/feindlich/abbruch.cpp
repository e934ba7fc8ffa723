// Bricht sich selbst ab.
#include <cstdlib>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    std::abort();
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
