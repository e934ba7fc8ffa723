// Opens the board and adds figures of the largest sizes, one after the other, for as long as the
// window is open: circles of the largest radius, rectangles and lines of the largest width and
// height, static and movable. Prints "bereit" once the first of each is there.
//
// With the argument "viele" it adds a million points instead, then movable points of a kind of
// its own, one after the other: each of them makes a full redraw of every figure. Prints
// "bereit" once the first of those redraws is done.
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// A point of a kind of the program's own: the board cannot tell what it draws from.
struct Eigenpunkt : wirktafel::Punkt {
    using Punkt::Punkt;
};

void vielePunkte(wirktafel::Wirktafel& wt) {
    auto quelle = std::make_shared<Zustimmung>();
    for (Ganzzahl i = 0; i < 1000000; ++i) wt.NeuerPunkt(i % 397 + 1, i % 491 + 1);
    for (Ganzzahl runde = 0;; ++runde) {
        wt.NeuesElementHinzu(quelle, "E", std::make_shared<Eigenpunkt>(runde % 400, 250));
        if (runde == 0) {
            std::printf("bereit\n");
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "viele") == 0) {
        wirktafel::NewWirktafel(vielePunkte);
        return 0;
    }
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
