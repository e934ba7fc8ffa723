#include "klickSpur/MoveYour.h"
#include "wirktafel/Wirktafel.h"

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
