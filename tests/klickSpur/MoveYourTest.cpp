/*
 * Checks the click tally that NewMoveYour sets up on a board. Each test builds its own Tafel and
 * calls the receiver's mouse methods directly, with no window or pointer involved. It then reads
 * the outcome from what receiver and board share: the counts in geklickt, the figures in Objekte,
 * the points of the matrix and the text line. A press counts and draws a square, a release draws a
 * stroke through it. For circle i both start at y = 5 + 7 * i, and x is 5 times the count so far.
 */
#include <gmock/gmock.h>

#include "klickSpur/MoveYour.h"
#include "tests/klickSpur/Textzeile.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Zufallsgenerator.h"

namespace {

using wirktafel::Ganzzahl;
using wirktafel::Kreis;
using wirktafel::Linie;
using wirktafel::Rechteck;

// A board with a real surface and no window.
struct Tafel {
    Tafel() {
        wt.Mal = wirktafel::NewMalflaeche();
        // zeile is declared after wt but already exists here, because member initializers run
        // before the constructor's body. The board and the test share this one object, so the test
        // can read what the receiver wrote.
        wt.LabelText = zeile;
    }
    [[nodiscard]] bool punkt(Ganzzahl x, Ganzzahl y) const {
        // Held until the return, so the point is read under the surface's lock.
        auto lock = wt.Mal->Sperren();
        return wt.Mal->Matrix->IstGesetzt(x, y);
    }

    wirktafel::Wirktafel wt;
    std::shared_ptr<Textzeile> zeile = std::make_shared<Textzeile>();
};

TEST(MoveYour, CountZeroAddsNothing) {
    Tafel tafel;
    auto empfaenger = NewMoveYour(tafel.wt, 0);
    EXPECT_TRUE(empfaenger->geklickt.empty());
    EXPECT_TRUE(tafel.wt.Mal->Klickbar.empty());
    EXPECT_TRUE(tafel.wt.Mal->Objekte.empty());
}

TEST(MoveYour, AddsNamedCirclesOfRadius20WhollyOnTheSurface) {
    // A fixed seed before the circles are made keeps their random places the same in each run, so
    // a failure can be repeated.
    wirktafel::zufallSaeen(12345);
    Tafel tafel;
    const Ganzzahl anzahl = 200;
    auto empfaenger = NewMoveYour(tafel.wt, anzahl);
    // Must stop the test on a mismatch, since the loop below indexes Klickbar up to anzahl - 1.
    ASSERT_EQ(tafel.wt.Mal->Klickbar.size(), static_cast<std::size_t>(anzahl));
    EXPECT_EQ(empfaenger->geklickt, std::vector<Ganzzahl>(anzahl, 0));
    for (Ganzzahl i = 0; i < anzahl; ++i) {
        const auto& element = *tafel.wt.Mal->Klickbar[static_cast<std::size_t>(i)];
        EXPECT_EQ(element.Name, "K" + std::to_string(i));
        EXPECT_EQ(element.Empfaenger, empfaenger) << element.Name;
        const auto* kreis = dynamic_cast<const Kreis*>(element.Objekt.get());
        ASSERT_NE(kreis, nullptr) << element.Name;
        EXPECT_EQ(kreis->Radius, 20) << element.Name;
        // GetX and GetY give the corner of the circle's box, not its centre. With radius 20 the
        // box reaches 40 further, to at most x 339 and y 439, which lies inside the 400 by 500
        // points.
        EXPECT_THAT(kreis->GetX(), testing::AllOf(testing::Ge(30), testing::Le(299)))
            << element.Name;
        EXPECT_THAT(kreis->GetY(), testing::AllOf(testing::Ge(30), testing::Le(399)))
            << element.Name;
    }
}

TEST(MoveYour, TwoClicksOnK1LeaveTwoCrossedSquaresInRow1) {
    Tafel tafel;
    auto empfaenger = NewMoveYour(tafel.wt, 3);
    // The circles would hide tally points, so they go out of sight first.
    for (const auto& element : tafel.wt.Mal->Klickbar) element->Objekt->SetX(1000);
    // Redraws the surface with the circles moved away, so that none of their old outlines is left
    // among the points compared below.
    tafel.wt.Mal->NeuZeichen();

    for (int klick = 0; klick < 2; ++klick) {
        EXPECT_TRUE(empfaenger->MitMausAngeklickt("K1", 77, 88));
        EXPECT_TRUE(empfaenger->MitMausLosgelassen("K1", 77, 88));
    }
    // Two presses and two releases give 2, not 4: a click counts once.
    EXPECT_EQ(empfaenger->geklickt, (std::vector<Ganzzahl>{0, 2, 0}));
    EXPECT_EQ(tafel.zeile->Text(), "zuletzt K1 an 77 88");

    // Row 1 spans y 12 to 17; the squares span x 5 to 10 and 10 to 15.
    for (Ganzzahl x = 0; x < 400; ++x) {
        for (Ganzzahl y = 0; y < 500; ++y) {
            // Both ends belong to the outline, so a square of size 5 covers 6 points a side and
            // the two squares share the column x = 10.
            const bool quadrat1 = x >= 5 && x <= 10 && y >= 12 && y <= 17 &&
                                  (x == 5 || x == 10 || y == 12 || y == 17);
            const bool quadrat2 = x >= 10 && x <= 15 && y >= 12 && y <= 17 &&
                                  (x == 10 || x == 15 || y == 12 || y == 17);
            const bool strich1 = x >= 5 && x <= 10 && y - 12 == x - 5;
            const bool strich2 = x >= 10 && x <= 15 && y - 12 == x - 10;
            const bool erwartet = quadrat1 || quadrat2 || strich1 || strich2;
            // Compares the whole surface, so a stray point elsewhere fails too. ASSERT ends the
            // test at the first wrong point instead of reporting thousands.
            ASSERT_EQ(tafel.punkt(x, y), erwartet) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(MoveYour, ReceiverAnswersTrueAndDrawsOnlyForItsOwnCircles) {
    struct Fall {
        std::string name;
        bool zaehlt;
    };
    // With three circles K2 is the last valid name and K3 the first beyond it. The others differ
    // from a real name by a leading zero, case, sign or missing text.
    const Fall faelle[] = {{"K0", true},  {"K2", true}, {"K3", false}, {"K01", false},
                           {"k1", false}, {"", false},  {"K-1", false}};
    for (const Fall& fall : faelle) {
        Tafel tafel;
        auto empfaenger = NewMoveYour(tafel.wt, 3);
        const std::size_t vorher = tafel.wt.Mal->Objekte.size();
        EXPECT_TRUE(empfaenger->MitMausAngeklickt(fall.name, 1, 2)) << fall.name;
        EXPECT_TRUE(empfaenger->MitMausVerschoben(fall.name, 1, 2)) << fall.name;
        EXPECT_TRUE(empfaenger->MitMausLosgelassen(fall.name, 1, 2)) << fall.name;
        // The text line follows foreign names as well; only the tally ignores them.
        EXPECT_EQ(tafel.zeile->Text(), "zuletzt " + fall.name + " an 1 2") << fall.name;
        Ganzzahl summe = 0;
        for (Ganzzahl g : empfaenger->geklickt) summe += g;
        EXPECT_EQ(summe, fall.zaehlt ? 1 : 0) << fall.name;
        // The two figures are the square and the stroke; the move in between adds none.
        EXPECT_EQ(tafel.wt.Mal->Objekte.size() - vorher, fall.zaehlt ? 2u : 0u) << fall.name;
    }
}

TEST(MoveYour, FindsTheCircleOfANameAsComparingEveryCirclesNameWould) {
    // The same answer as the plain search through every name, for every count and name here.
    const auto jedeNummer = [](const std::string& name,
                               Ganzzahl anzahl) -> std::optional<Ganzzahl> {
        for (Ganzzahl i = 0; i < anzahl; ++i)
            if (name == kreisName(i)) return i;
        return std::nullopt;
    };
    // Near misses for a parser: signs, blanks, trailing characters, an embedded zero byte (kept by
    // the explicit length 3) and numbers too large for 64 bits. K18446744073709551616 is 2^64,
    // which would wrap to 0 and pass for K0 if overflow went unnoticed.
    std::vector<std::string> namen = {"",
                                      "K",
                                      "k1",
                                      "K01",
                                      "K00",
                                      "K0",
                                      "K-1",
                                      "K+1",
                                      "K 1",
                                      " K1",
                                      "K1 ",
                                      "K1a",
                                      "KK1",
                                      "K1.0",
                                      "K1e3",
                                      "k0",
                                      "K\x31",
                                      std::string("K1\0", 3),
                                      "K999",
                                      "K1000",
                                      "K1001",
                                      "K9223372036854775807",
                                      "K18446744073709551616",
                                      "K99999999999999999999999",
                                      "\xd9\xa1",
                                      "K\xd9\xa1",
                                      "Kreis1",
                                      "K 0"};
    for (Ganzzahl i = 0; i <= 1100; ++i) {
        namen.push_back(kreisName(i));
        namen.push_back("K0" + std::to_string(i));
        // An appended zero can give another valid name: K100 becomes K1000, which exists among
        // 1001 circles but not among 1000.
        namen.push_back(kreisName(i) + "0");
    }
    for (const Ganzzahl anzahl : {0, 1, 3, 10, 1000, 1001}) {
        for (const std::string& name : namen) {
            EXPECT_EQ(kreisNummer(name, anzahl), jedeNummer(name, anzahl))
                << "name \"" << name << "\" among " << anzahl << " circles";
        }
    }
    EXPECT_EQ(kreisNummer("K7", 8), 7);
    EXPECT_EQ(kreisNummer("K19999", 20000), 19999);
    EXPECT_EQ(kreisNummer("K20000", 20000), std::nullopt);
    // A negative count behaves like an empty board.
    EXPECT_EQ(kreisNummer("K5", -1), std::nullopt);
}

TEST(MoveYour, TallyFiguresHaveTheirPlaceAndSize) {
    Tafel tafel;
    auto empfaenger = NewMoveYour(tafel.wt, 5);
    empfaenger->MitMausAngeklickt("K4", 0, 0);
    empfaenger->MitMausLosgelassen("K4", 0, 0);
    ASSERT_EQ(tafel.wt.Mal->Objekte.size(), 2u);
    // Row 4 starts at y = 5 + 7 * 4 = 33, and the first square at x = 5 * 1.
    EXPECT_EQ(tafel.wt.Mal->Objekte[0]->String(), "Rechteck: 5 33 5 5");
    EXPECT_EQ(tafel.wt.Mal->Objekte[1]->String(), "Linie: 5 33 5 5");
}

TEST(MoveYour, ReleaseWithoutPressStrokesTheEmptyPlaceBeforeTheFirstSquare) {
    Tafel tafel;
    auto empfaenger = NewMoveYour(tafel.wt, 3);
    empfaenger->MitMausLosgelassen("K2", 0, 0);
    ASSERT_EQ(tafel.wt.Mal->Objekte.size(), 1u);
    // With no press the count is still 0, so the stroke starts at x = 0, one place left of the
    // first square.
    EXPECT_EQ(tafel.wt.Mal->Objekte[0]->String(), "Linie: 0 19 5 5");
}

TEST(MoveYour, TextLineShowsNegativePositionsAndCutsLongTexts) {
    Tafel tafel;
    auto empfaenger = NewMoveYour(tafel.wt, 0);
    empfaenger->MitMausVerschoben("K1000", 120, 345);
    // The full text would end in 345 and have 24 characters; the line keeps 23, so the last digit
    // is lost.
    EXPECT_EQ(tafel.zeile->Text(), "zuletzt K1000 an 120 34");
    empfaenger->MitMausVerschoben("K7", -3, -12);
    EXPECT_EQ(tafel.zeile->Text(), "zuletzt K7 an -3 -12");
}

TEST(MoveYour, TextFormNamesTheCount) {
    Tafel tafel;
    EXPECT_EQ(NewMoveYour(tafel.wt, 3)->String(), "MoveYour: 3");
}

}  // namespace
