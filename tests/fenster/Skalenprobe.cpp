// Opens the board and prints the user scale setting that the board wrote for Qt.
#include <cstdio>
#include <cstdlib>

#include "wirktafel/Wirktafel.h"

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel&) {
        const char* faktor = std::getenv("QT_SCALE_FACTOR");
        std::printf("%s\n", faktor ? faktor : "(unset)");
        std::fflush(stdout);
    });
    return 0;
}
