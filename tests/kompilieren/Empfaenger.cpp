// Compiled by the tests with the options a program that links the board gets, with at most one
// of the macros below set: each case is a receiver a learner might write that would compile
// and then never be called; the compiler must refuse it and name the operation. KOMMAZAHL
// compiles, with a warning for each double that becomes a whole number. Without any macro the
// file compiles without a warning.
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;
using wirktafel::Mausknopf;

class Flaeche : public wirktafel::FlaechenInterface {
public:
#if defined(OHNE_OVERRIDE)
    // Overrides, but says not so: a typo in the name would go unnoticed the same way.
    void MausGedrueckt(Ganzzahl x, Ganzzahl y, Mausknopf knopf) {
        (void)x, (void)y, (void)knopf;
    }
#elif defined(VERTIPPT)
    void MausBewegd(Ganzzahl x, Ganzzahl y, Mausknopf knopf) override {
        (void)x, (void)y, (void)knopf;
    }
#elif defined(FALSCHE_PARAMETER)
    // int instead of Ganzzahl: a new operation beside the receiver's, never called by the board.
    void MausGedrueckt(int x, int y, Mausknopf knopf) { (void)x, (void)y, (void)knopf; }
#else
    void MausGedrueckt(Ganzzahl x, Ganzzahl y, Mausknopf knopf) override {
        (void)x, (void)y, (void)knopf;
    }
#endif
};

class Tastatur : public wirktafel::TastaturInterface {
public:
    void TasteGedrueckt(const std::string& taste) override { (void)taste; }
#if defined(TASTE_ALS_KOPIE)
    // The text taken by value instead of by const reference.
    void TasteLosgelassen(std::string taste) { (void)taste; }
#else
    void TasteLosgelassen(const std::string& taste) override { (void)taste; }
#endif
};

void doLauf(wirktafel::Wirktafel& wt) {
    wt.NeuerFlaechenEmpfaenger(std::make_shared<Flaeche>());
    wt.NeuerTastaturEmpfaenger(std::make_shared<Tastatur>());
    Ganzzahl radius = 15;
    Ganzzahl vx = 1;
#if defined(KOMMAZAHL)
    radius = 15.5;
#endif
    auto ball = wirktafel::NewKreis(20, 20, radius);
    wt.Hinzu(ball);
#if defined(KOMMAZAHL)
    ball->X += vx * 0.5;
#else
    ball->X += vx;
#endif
}
