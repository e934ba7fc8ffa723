// Compiled by the tests with one of the macros below set: each line must be refused by the
// compiler with the board's own explanation. Without any, the file compiles.
#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    wirktafel::Ganzzahl treffer = 3;
    wt.TextZeigen("Treffer: ", treffer);
#ifdef ZEIGER_PLUS_ZAHL
    wt.TextZeigen("Treffer: " + treffer);
#endif
#ifdef NULLZEIGER
    wt.TextZeigen(nullptr);
#endif
#ifdef CHAR_ZEIGER
    const char* text = "Hallo";
    wt.TextZeigen(text);
#endif
}
