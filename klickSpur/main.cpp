// The click-tally program: drag and click the circles and watch the tally grow.
#include "klickSpur/MoveYour.h"
#include "wirktafel/Wirktafel.h"

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
