// Die Prüfung der Aufgabe "Kreise in einer Reihe", für jede Abgabe dieselbe:
//
//     wirktafel-pruefen examples/klasse/pruefung.cpp examples/klasse/abgaben/
//
// Die Aufgabe: das Programm fragt auf der Konsole "Wie viele Kreise? ", liest eine Zahl n und
// zeichnet n Kreise mit Radius 10 in einer Reihe, den i-ten (ab 0) im Quadrat ab (20 + 30 i, 100);
// die Textzeile zeigt dann "n Kreise". Für eine Zahl außerhalb von 1 bis 12 zeichnet es nichts und
// zeigt "Zahl von 1 bis 12".
#include <gtest/gtest.h>

#include "wirktafel/pruefen/Pruefstand.h"

using wirktafel::pruefen::Pruefstand;

TEST(Kreise, FragtNachDerAnzahl) {
    Pruefstand p(lernerMain);
    p.Starten();
    EXPECT_EQ(p.Konsole(), "Wie viele Kreise? ");
}

TEST(Kreise, ZeigtDieAnzahl) {
    Pruefstand p(lernerMain);
    p.Eingeben("3\n");
    p.Starten();
    p.LaufenBisFertig();
    EXPECT_EQ(p.Textzeile(), "3 Kreise");
}

TEST(Kreise, ZeichnetDreiKreiseInEinerReihe) {
    Pruefstand p(lernerMain);
    p.Eingeben("3\n");
    p.Starten();
    p.LaufenBisFertig();
    // Liegt neben der Prüfung; das Differenzbild kommt in den Ordner der Abgabe.
    const auto v = p.BildVergleichen("erwartet/drei.png", "drei-differenz.png");
    EXPECT_TRUE(v.Gleich) << v.Meldung;
}

TEST(Kreise, LehntDreizehnAb) {
    Pruefstand p(lernerMain);
    p.Eingeben("13\n");
    p.Starten();
    p.LaufenBisFertig();
    EXPECT_EQ(p.Textzeile(), "Zahl von 1 bis 12");
    EXPECT_EQ(p.GesetztePunkte(), 0);
}
