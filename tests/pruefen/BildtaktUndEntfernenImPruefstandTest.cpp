// The frame loop and the removal of figures in the check kit: NaechstesBild follows the virtual
// clock at 60 pictures a second without real waiting, and a figure taken off is gone from the
// picture the check reads, as in the window.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "wirktafel/pruefen/Pruefstand.h"

namespace {

using testing::ElementsAre;
using wirktafel::Ganzzahl;
using wirktafel::Wirktafel;
using wirktafel::pruefen::Pruefstand;

class Still : public wirktafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
};

TEST(PruefstandBildtakt, TheFrameLoopFollowsTheVirtualClockAtSixtyASecond) {
    std::vector<Ganzzahl> gemeldet;
    Pruefstand p([&](Wirktafel& wt) {
        for (Ganzzahl bild = 0; bild < 600; ++bild) {
            gemeldet.push_back(wt.NaechstesBild());
            wt.NeuerPunkt(bild % 400, bild / 400 + 10);
        }
        wt.TextZeigen("fertig");
    });
    p.Starten();
    EXPECT_FALSE(p.Punkt(0, 10)) << "nothing before the first picture";
    // Six pictures lie in the first 100 ms (at 16.7, 33.3, ..., 100), the seventh after.
    p.Laufen(100);
    EXPECT_TRUE(p.Punkt(5, 10));
    EXPECT_FALSE(p.Punkt(6, 10));
    p.LaufenBisFertig();
    EXPECT_EQ(p.Textzeile(), "fertig");
    // 600 pictures at 60 a second: ten seconds of virtual time, given as milliseconds that add
    // up to them, 16 or 17 each.
    EXPECT_EQ(p.Zeit(), 10000);
    ASSERT_EQ(gemeldet.size(), 600u);
    Ganzzahl summe = 0;
    for (const Ganzzahl ms : gemeldet) {
        EXPECT_TRUE(ms == 16 || ms == 17) << ms;
        summe += ms;
    }
    EXPECT_EQ(summe, 10000);
}

TEST(PruefstandEntfernen, AFigureTakenOffIsGoneFromThePictureAndWhatItCrossedStays) {
    Pruefstand p([](Wirktafel& wt) {
        auto ball = wirktafel::NewKreis(100, 100, 50);  // centre (150, 150)
        wt.Hinzu(ball);
        wt.NeueLinie(0, 150, 399, 150);  // crosses the ball at (100, 150) and (200, 150)
        wt.NeuerKreisInteraktiv(std::make_shared<Still>(), "K0", 300, 300, 20);
        (void)wt.WarteAufEreignis();
        wt.Entfernen(ball);
        wt.Entfernen("K0");
        wt.TextZeigen("weg");
    });
    p.Starten();
    p.Laufen(10);
    EXPECT_TRUE(p.Punkt(150, 100)) << "the ball's top before";
    EXPECT_THAT(p.Elemente(), ElementsAre("K0"));
    p.Taste("A");
    p.LaufenBisFertig();
    EXPECT_EQ(p.Textzeile(), "weg");
    EXPECT_FALSE(p.Punkt(150, 100)) << "the ball's top after";
    EXPECT_FALSE(p.Punkt(150, 200)) << "the ball's bottom after";
    EXPECT_TRUE(p.Punkt(100, 150)) << "where the line crossed the ball";
    EXPECT_TRUE(p.Punkt(200, 150)) << "where the line crossed the ball";
    EXPECT_FALSE(p.Punkt(320, 300)) << "the circle K0's top";
    EXPECT_THAT(p.Elemente(), ElementsAre());
    // The ball's outline and K0's are gone; the line and nothing else is left.
    EXPECT_EQ(p.GesetztePunkte(), 400);
}

}  // namespace
