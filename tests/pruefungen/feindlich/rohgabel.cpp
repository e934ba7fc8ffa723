// Startet am Prüfstand vorbei einen zweiten Prozess, der auf die Tafel wartet und die Ausgabe
// offen hält.
#include <sys/syscall.h>
#include <unistd.h>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wt.Pause(100);
    if (syscall(SYS_fork) == 0) {
        for (;;) wt.Pause(10);
    }
    wt.TextZeigen("zwei Prozesse");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
