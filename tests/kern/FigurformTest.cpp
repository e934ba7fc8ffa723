#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "wirktafel/Figurform.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"

namespace wirktafel {
namespace {

constexpr Ganzzahl groesst = std::numeric_limits<Ganzzahl>::max();
constexpr Ganzzahl kleinst = std::numeric_limits<Ganzzahl>::min();

struct Fall {
    std::string name;
    std::shared_ptr<Geo> figur;
};

std::vector<Fall> faelle() {
    return {
        {"point", std::make_shared<Punkt>(7, 9)},
        {"point off the matrix", std::make_shared<Punkt>(-3, 600)},
        {"rectangle", NewRechteck(30, 40, 25, 12)},
        {"rectangle across the edge", NewRechteck(380, 490, 50, 30)},
        {"rectangle of negative width", NewRechteck(100, 100, -20, 15)},
        {"rectangle of negative height", NewRechteck(100, 100, 20, -15)},
        {"rectangle beyond the range", NewRechteck(10, 10, groesst, 5)},
        {"line", NewLinie(50, 60, 70, -30)},
        {"line backwards", NewLinie(300, 400, -120, -45)},
        {"line beyond the range", NewLinie(groesst - 5, 20, 100, 3)},
        {"line of the smallest offset", NewLinie(200, 200, kleinst, 1)},
        {"circle", NewKreis(100, 120, 30)},
        {"circle across the corner", NewKreis(-15, -15, 25)},
        {"circle of radius 0", NewKreis(40, 40, 0)},
        {"circle of negative radius", NewKreis(200, 200, -10)},
        {"huge circle", NewKreis(-1000000, -1000000, 1000300)},
        {"circle of a radius beyond the range", NewKreis(0, 0, groesst / 2 + 1)},
        {"text", NewText(20, 30, "Wirk\ntafel")},
        {"text across the edge", NewText(390, 480, "abcdef\nghi\njkl")},
        {"empty text", NewText(20, 30, "")},
    };
}

// Every point the figure draws lies in its outline box; a box of the kind's own claims no
// points beyond the matrix.
TEST(Figurform, TheOutlineHoldsEveryPointTheFigureDraws) {
    for (const Fall& f : faelle()) {
        const detail::Figurform* form = detail::formVon(*f.figur);
        ASSERT_NE(form, nullptr) << f.name;
        const Kasten k = form->umriss();
        if (!k.leer()) {
            EXPECT_GE(k.x0, 0) << f.name;
            EXPECT_GE(k.y0, 0) << f.name;
            EXPECT_LT(k.x1, MatrixBreite) << f.name;
            EXPECT_LT(k.y1, MatrixHoehe) << f.name;
        }
        Matrix punkte;
        f.figur->Zeichnen(punkte);
        int draussen = 0, gesetzt = 0;
        for (Ganzzahl x = 0; x < MatrixBreite; ++x) {
            for (Ganzzahl y = 0; y < MatrixHoehe; ++y) {
                if (!punkte.IstGesetzt(x, y)) continue;
                ++gesetzt;
                if (x < k.x0 || x > k.x1 || y < k.y0 || y > k.y1) ++draussen;
            }
        }
        EXPECT_EQ(draussen, 0) << f.name << ": " << gesetzt << " points drawn";
    }
}

// Every point around the matrix at which the figure is hit lies in its hit box, where it
// gives one.
TEST(Figurform, TheHitBoxHoldsEveryPointThatHits) {
    for (const Fall& f : faelle()) {
        const auto kasten = detail::formVon(*f.figur)->trefferkasten();
        if (!kasten) continue;  // the surface asks such a figure at every test
        int draussen = 0;
        for (Ganzzahl x = -40; x < MatrixBreite + 40; ++x) {
            for (Ganzzahl y = -40; y < MatrixHoehe + 40; ++y) {
                if (!f.figur->IstEnthalten(x, y)) continue;
                if (x < kasten->x0 || x > kasten->x1 || y < kasten->y0 || y > kasten->y1)
                    ++draussen;
            }
        }
        EXPECT_EQ(draussen, 0) << f.name;
    }
}

TEST(Figurform, BoxesFollowTheFigureAndAreTight) {
    auto kreis = NewKreis(100, 120, 30);
    const auto* form = detail::formVon(*kreis);
    EXPECT_EQ(form->umriss(), (Kasten{100, 120, 160, 180}));
    EXPECT_EQ(form->trefferkasten(), (Kasten{100, 120, 160, 180}));
    kreis->X += 10;
    EXPECT_EQ(form->umriss(), (Kasten{110, 120, 170, 180})) << "from the fields as they are now";
    // A negative radius draws nothing but still hits by its formula.
    auto negativ = NewKreis(200, 200, -10);
    EXPECT_TRUE(detail::formVon(*negativ)->umriss().leer());
    EXPECT_EQ(detail::formVon(*negativ)->trefferkasten(), (Kasten{180, 180, 200, 200}));
    // A line is hit within one point of its points; beyond the range nothing can be said.
    EXPECT_EQ(detail::formVon(*NewLinie(50, 60, 70, -30))->trefferkasten(),
              (Kasten{49, 29, 121, 61}));
    EXPECT_EQ(detail::formVon(*NewLinie(groesst - 5, 20, 100, 3))->trefferkasten(), std::nullopt);
    // A shape beyond the range spans the whole axis it wraps around on.
    EXPECT_EQ(detail::formVon(*NewRechteck(10, 10, groesst, 5))->umriss(),
              (Kasten{0, 10, MatrixBreite - 1, 15}));
    EXPECT_TRUE(detail::formVon(*NewText(20, 30, ""))->trefferkasten()->leer());
}

// A kind of a program's own, one derived from ours included, draws from anything: the surface
// knows no shape of it.
TEST(Figurform, OnlyTheBoardsOwnKindsGiveTheirShape) {
    struct Eigenes : Kreis {
        using Kreis::Kreis;
        void Zeichnen(Matrix& punkte) const override { punkte.setzePunkt(0, 0); }
    };
    struct Ganzeigen : Geo {
        Ganzzahl GetX() const override { return 0; }
        Ganzzahl GetY() const override { return 0; }
        bool IstEnthalten(Ganzzahl, Ganzzahl) const override { return true; }
        void SetX(Ganzzahl) override {}
        void SetY(Ganzzahl) override {}
        void Verschieben(Ganzzahl, Ganzzahl) override {}
        void Zeichnen(Matrix&) const override {}
    };
    EXPECT_FALSE(detail::vonDerTafel(Eigenes(1, 2, 3)));
    EXPECT_FALSE(detail::vonDerTafel(Ganzeigen{}));
    EXPECT_EQ(detail::formVon(Ganzeigen{}), nullptr);
    for (const Fall& f : faelle()) EXPECT_TRUE(detail::vonDerTafel(*f.figur)) << f.name;
}

}  // namespace
}  // namespace wirktafel
