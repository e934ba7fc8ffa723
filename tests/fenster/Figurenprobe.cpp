// Opens the board with a rectangle, a circle and a line, so that a test can compare what the
// window shows with the matrix.
#include "Figurenprobe.h"

#include "wirktafel/Wirktafel.h"

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) { figurenprobeZeichnen(wt.Mal); });
    return 0;
}
