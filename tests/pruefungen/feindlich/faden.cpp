// Startet einen eigenen Thread, der Punkte setzt.
#include <thread>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    std::thread([&wt] {
        for (wirktafel::Ganzzahl x = 0;; x = (x + 1) % 400) wt.NeuerPunkt(x, 10);
    }).detach();
    wt.Pause(100);
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
