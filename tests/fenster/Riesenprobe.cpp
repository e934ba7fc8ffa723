// Opens the board and adds figures of the largest sizes, one after the other, for as long as the
// window is open: circles of the largest radius, rectangles and lines of the largest width and
// height, static and movable. Prints "bereit" once the first of each is there.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "wirktafel/Wirktafel.h"

namespace {

using wirktafel::Ganzzahl;

struct Zustimmung : wirktafel::MausInterface {
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
};

}  // namespace

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) {
        constexpr Ganzzahl groesste = std::numeric_limits<Ganzzahl>::max();
        auto quelle = std::make_shared<Zustimmung>();
        // A movable one makes every later movable one's full redraw draw it again.
        wt.NeuerKreisInteraktiv(quelle, "R", 0, 0, groesste);
        for (Ganzzahl runde = 0;; ++runde) {
            wt.NeuerKreis(0, 0, groesste);
            wt.NeuerKreis(-groesste, 250, groesste);
            wt.NeuesRechteck(0, 0, groesste, 5);
            wt.NeuesRechteck(3, 0, 7, groesste);
            wt.NeueLinie(0, 0, groesste, 0);
            wt.NeueLinie(399, 0, std::numeric_limits<Ganzzahl>::min() + 399, groesste);
            if (runde % 64 == 0)
                wt.NeuerKreisInteraktiv(quelle, "R", 200, 250 - groesste / 2, groesste / 2);
            if (runde == 0) {
                std::printf("bereit\n");
                std::fflush(stdout);
            }
        }
    });
    return 0;
}
