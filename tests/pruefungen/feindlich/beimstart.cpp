// Stürzt schon beim Start ab, bevor main läuft: ein globales Objekt greift auf fremden Speicher zu.
#include "wirktafel/Wirktafel.h"

struct Zaehler {
    Zaehler() {
        volatile int* volatile zeiger = nullptr;
        *zeiger = 1;
    }
};
Zaehler zaehler;

void doLauf(wirktafel::Wirktafel& wt) {
    wt.TextZeigen("nie");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
