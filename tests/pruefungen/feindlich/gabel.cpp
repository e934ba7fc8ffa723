// Startet mit fork() einen zweiten Prozess, der auf die Tafel wartet.
#include <unistd.h>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    if (fork() == 0) {
        for (;;) wt.Pause(10);
    }
    wt.TextZeigen("zwei Prozesse");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
