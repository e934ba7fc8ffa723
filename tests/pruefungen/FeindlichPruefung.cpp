// A teacher's check of hand-ins that crash, abort, call exit(), overflow their stack, loop
// without end, fork, start threads of their own or throw in a receiver (feindlich/).
// wirktafel::pruefen_main runs each check in a process of its own; TrennungTest.cpp runs these
// check programs and reads their results.
#include <gtest/gtest.h>

#include "wirktafel/pruefen/Pruefstand.h"

using wirktafel::pruefen::Pruefstand;

TEST(Abgabe, LaeuftUndEndetMitNull) {
    Pruefstand p(lernerMain);
    p.Eingeben("7\n");
    p.Starten();
    p.Laufen(1000);
    p.Taste("A");
    p.FensterSchliessen();
    EXPECT_EQ(p.Rueckgabewert(), 0);
}

// Runs after the first check, whatever the program did there.
TEST(Abgabe, WartetVorDemStart) {
    Pruefstand p(lernerMain);
    EXPECT_FALSE(p.Fertig());
}
