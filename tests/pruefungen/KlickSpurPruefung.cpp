// A teacher's checks of the click-tally program (klickSpur/main.cpp, as it stands): the console
// dialogue, the circles, and the tally that presses and releases draw.
#include <gmock/gmock.h>

#include <string>

#include "klickSpur/MoveYour.h"
#include "wirktafel/pruefen/Pruefstand.h"

namespace {

using testing::ElementsAre;
using wirktafel::Ganzzahl;
using wirktafel::pruefen::Lage;
using wirktafel::pruefen::Pruefstand;

// The program with count given on the console, run until its program function is done.
void mitAnzahl(Pruefstand& p, const std::string& anzahl) {
    p.Starten();
    ASSERT_EQ(p.Konsole(), "Anzahl Kreise: ");
    p.Eingeben(anzahl + "\n");
    p.LaufenBisFertig();
}

TEST(KlickSpur, AsksForTheCountAndPlacesThatManyCirclesAtRandom) {
    Pruefstand p(lernerMain);
    mitAnzahl(p, "3");
    EXPECT_THAT(p.Elemente(), ElementsAre("K0", "K1", "K2"));
    for (const std::string name : {"K0", "K1", "K2"}) {
        const Lage lage = *p.Element(name);
        EXPECT_GE(lage.X, 30) << name;
        EXPECT_LT(lage.X, 300) << name;
        EXPECT_GE(lage.Y, 30) << name;
        EXPECT_LT(lage.Y, 400) << name;
    }
    EXPECT_EQ(p.Textverlauf().front(), "") << "the text line is cleared first";
}

TEST(KlickSpur, TheSameSeedPlacesTheCirclesAlike) {
    std::vector<Lage> erste;
    for (int lauf = 0; lauf < 2; ++lauf) {
        Pruefstand p(lernerMain);
        mitAnzahl(p, "4");
        std::vector<Lage> lagen;
        for (const std::string& name : p.Elemente()) lagen.push_back(*p.Element(name));
        if (lauf == 0) erste = lagen;
        EXPECT_EQ(lagen, erste) << "run " << lauf;
    }
}

TEST(KlickSpur, ACountItCannotUseIsToldInTheTextLine) {
    // The largest count is the program's own choice; the check takes it from its header.
    const std::string zuViele = std::to_string(hoechsteAnzahl + 1);
    const std::string hoechstens = "Höchstens " + std::to_string(hoechsteAnzahl) + " Kreise";
    struct Fall {
        std::string eingabe;
        std::string text;
    };
    for (const Fall& fall : {Fall{"abc", "Keine gültige Anzahl"},
                             Fall{"-1", "Keine gültige Anzahl"}, Fall{zuViele, hoechstens}}) {
        Pruefstand p(lernerMain);
        mitAnzahl(p, fall.eingabe);
        EXPECT_EQ(p.Textzeile(), fall.text) << fall.eingabe;
        EXPECT_TRUE(p.Elemente().empty()) << fall.eingabe;
    }
}

TEST(KlickSpur, EachPressAddsASquareToTheCirclesRowAndEachReleaseCrossesIt) {
    Pruefstand p(lernerMain);
    mitAnzahl(p, "2");
    const Lage k1 = *p.Element("K1");
    // Row 1 of the tally: its squares are 5 points wide, the first one at (5, 12).
    p.Druecken("K1");
    p.ZiehenNach(k1.X + 20, k1.Y + 20, 1);  // a first step where pressed: K1 is taken
    EXPECT_EQ(p.Textzeile(), "zuletzt K1 an " + std::to_string(k1.X) + " " + std::to_string(k1.Y));
    EXPECT_TRUE(p.Punkt(5, 12) && p.Punkt(10, 17)) << "the first square of row 1";
    EXPECT_FALSE(p.Punkt(7, 14)) << "not yet crossed while pressed";
    p.Loslassen();
    EXPECT_TRUE(p.Punkt(7, 14)) << "crossed on release";

    p.Tippen("K1");
    EXPECT_TRUE(p.Punkt(15, 17) && p.Punkt(12, 14)) << "the second square, crossed";
    EXPECT_FALSE(p.Punkt(7, 7)) << "row 0 stays empty";
}

TEST(KlickSpur, ADraggedCircleFollowsThePointerAndTellsWhereItWas) {
    Pruefstand p(lernerMain);
    mitAnzahl(p, "1");
    p.ElementZiehen("K0", 100, 100, 5);
    EXPECT_EQ(p.Element("K0"), (Lage{100, 100}));
    EXPECT_THAT(p.Textzeile(), testing::StartsWith("zuletzt K0 an "));
    EXPECT_TRUE(p.Punkt(100, 120)) << "the circle's leftmost point at its new place";
    EXPECT_TRUE(p.Punkt(5, 5) && p.Punkt(7, 7)) << "one crossed square in row 0";
}

}  // namespace
