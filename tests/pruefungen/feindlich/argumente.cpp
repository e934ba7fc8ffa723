// Ein main mit Parametern.
#include <string>

#include "wirktafel/Wirktafel.h"

int main(int argc, char** argv) {
    // The lambda holds copies of argc and argv, not references to main's parameters.
    wirktafel::NewWirktafel(
        [argc, argv](wirktafel::Wirktafel& wt) { wt.TextZeigen(argc, " ", std::string(argv[0])); });
    return 0;
}
