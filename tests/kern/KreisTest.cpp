#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "Punktmengen.h"
#include "wirktafel/Kreis.h"

namespace wirktafel {

void PrintTo(const Kreisdurchgang& d, std::ostream* os) {
    *os << "(x " << d.x << ", y " << d.y << ", dHat " << d.dHat << ")";
}

namespace {

// Shifts offsets from the centre to surface points.
Lagen umMitte(Ganzzahl cx, Ganzzahl cy, const Lagen& versaetze) {
    Lagen lagen;
    for (const auto& [dx, dy] : versaetze) lagen.insert({cx + dx, cy + dy});
    return lagen;
}

TEST(Kreis, SmallRadiiDrawTheirMidpointOutline) {
    struct Fall {
        Ganzzahl radius;
        Lagen versaetze;  // relative to the centre
    };
    const Fall faelle[] = {
        {0, {{0, 0}}},
        {1, {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}},
        {2,
         {{0, -2},
          {0, 2},
          {-2, 0},
          {2, 0},
          {-1, -2},
          {1, -2},
          {-1, 2},
          {1, 2},
          {-2, -1},
          {2, -1},
          {-2, 1},
          {2, 1}}},
        {3,
         {{0, -3},
          {0, 3},
          {-3, 0},
          {3, 0},
          {-1, -3},
          {1, -3},
          {-1, 3},
          {1, 3},
          {-3, -1},
          {3, -1},
          {-3, 1},
          {3, 1},
          {-2, -2},
          {2, -2},
          {-2, 2},
          {2, 2}}},
    };
    for (const Fall& f : faelle) {
        // The bounding square starts at (100, 100), so the centre is 100 + radius.
        const Lagen erwartet = umMitte(100 + f.radius, 100 + f.radius, f.versaetze);
        EXPECT_EQ(gezeichnet(Kreis(100, 100, f.radius)), erwartet) << "radius " << f.radius;
    }
}

TEST(Kreis, DistinctPointCountsGrowWithTheRadius) {
    struct Fall {
        Ganzzahl radius;
        std::size_t punkte;
    };
    const Fall faelle[] = {{0, 1}, {1, 4}, {2, 12}, {3, 16}, {20, 112}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(Kreis(100, 100, f.radius)).size(), f.punkte) << "radius " << f.radius;
    }
}

TEST(Kreis, OutlineOfRadiusTwentyIsSymmetricAndCloseToTheCircle) {
    const Ganzzahl r = 20, cx = 120, cy = 130;
    const Lagen punkte = gezeichnet(Kreis(cx - r, cy - r, r));
    ASSERT_EQ(punkte.size(), 112u);
    for (const auto& [x, y] : punkte) {
        const Ganzzahl dx = x - cx, dy = y - cy;
        // Mirrored at both axes and at the diagonal.
        EXPECT_TRUE(punkte.count({cx - dx, cy + dy}) && punkte.count({cx + dx, cy - dy}) &&
                    punkte.count({cx + dy, cy + dx}))
            << "mirror image missing for offset (" << dx << ", " << dy << ")";
        // Every point lies within half a point of the true circle: |dx² + dy² - r²| <= r.
        const Ganzzahl abweichung = dx * dx + dy * dy - r * r;
        EXPECT_LE(abweichung < 0 ? -abweichung : abweichung, r)
            << "offset (" << dx << ", " << dy << ")";
    }
}

TEST(Kreis, PassesFollowTheScaledDecisionValue) {
    struct Fall {
        Ganzzahl radius;
        std::vector<Kreisdurchgang> durchgaenge;
    };
    const Fall faelle[] = {
        {-1, {}},
        {0, {{0, 0, 5}}},
        {1, {{0, 1, 1}}},
        {2, {{0, 2, -3}, {1, 2, 9}}},
        {3, {{0, 3, -7}, {1, 3, 5}, {2, 2, 9}}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(kreisdurchgaenge(f.radius), f.durchgaenge) << "radius " << f.radius;
    }
}

TEST(Kreis, DecisionValueIsNeverZeroAndTheLastPassHasXAtMostY) {
    for (Ganzzahl r = 0; r <= 200; ++r) {
        const auto durchgaenge = kreisdurchgaenge(r);
        ASSERT_FALSE(durchgaenge.empty()) << "radius " << r;
        for (const Kreisdurchgang& d : durchgaenge) {
            EXPECT_NE(d.dHat % 2, 0) << "radius " << r << " at x " << d.x;
            EXPECT_LE(d.x, d.y) << "radius " << r;
        }
        // One pass per x from 0 on, and the loop stops before x passes y.
        const Kreisdurchgang& letzter = durchgaenge.back();
        EXPECT_EQ(letzter.x + 1, static_cast<Ganzzahl>(durchgaenge.size())) << "radius " << r;
        EXPECT_LE(letzter.y - letzter.x, 1) << "radius " << r << " stopped early";
    }
}

TEST(Kreis, NegativeRadiusDrawsNothing) {
    for (Ganzzahl r : {Ganzzahl{-1}, Ganzzahl{-2}, Ganzzahl{-20}, INT64_MIN}) {
        EXPECT_EQ(gezeichnet(Kreis(100, 100, r)), Lagen{}) << "radius " << r;
    }
}

TEST(Kreis, SymmetricPixelsWritesAllEightMirrorImages) {
    struct Fall {
        Ganzzahl x, y, x0, y0;
        Lagen erwartet;
    };
    const Fall faelle[] = {
        {1,
         2,
         50,
         60,
         {{51, 62}, {49, 62}, {51, 58}, {49, 58}, {52, 61}, {48, 61}, {52, 59}, {48, 59}}},
        // Coinciding images when x is 0 or x equals y.
        {0, 3, 50, 60, {{50, 63}, {50, 57}, {53, 60}, {47, 60}}},
        {2, 2, 50, 60, {{52, 62}, {48, 62}, {52, 58}, {48, 58}}},
        // At the top-left corner of the matrix each image is clipped on its own.
        {1, 2, 0, 0, {{1, 2}, {2, 1}}},
    };
    for (const Fall& f : faelle) {
        auto m = NewMatrix();
        setSymetricPixelCirle(f.x, f.y, f.x0, f.y0, *m);
        EXPECT_EQ(gesetzteLagen(*m), f.erwartet)
            << "offset (" << f.x << ", " << f.y << ") about (" << f.x0 << ", " << f.y0 << ")";
    }
}

TEST(Kreis, CrossingTheEdgeKeepsTheArcsInside) {
    EXPECT_EQ(gezeichnet(Kreis(-2, -2, 2)), (Lagen{{0, 2}, {1, 2}, {2, 0}, {2, 1}}));
    EXPECT_EQ(gezeichnet(Kreis(397, 497, 1)),
              (Lagen{{398, 497}, {397, 498}, {399, 498}, {398, 499}}));
    EXPECT_EQ(gezeichnet(Kreis(-20, -20, 5)), Lagen{}) << "wholly off the matrix";
}

TEST(Kreis, OnTheMatrixDrawsAndCountsWhatTheWalkDoes) {
    // A circle whose box lies on the matrix sets its points without testing each; at the edges
    // of that case and one point past them (where each point is tested), it sets what the walk
    // sets, and counts it so that one walk backwards takes one drawing back.
    for (const Ganzzahl r : {0, 1, 2, 3, 7, 20, 199, 249}) {
        for (const Ganzzahl x : {Ganzzahl{-1}, Ganzzahl{0}, Ganzzahl{1}, MatrixBreite - 2 * r - 1,
                                 MatrixBreite - 2 * r}) {
            for (const Ganzzahl y : {Ganzzahl{-1}, Ganzzahl{0}, MatrixHoehe - 2 * r - 1,
                                     MatrixHoehe - 2 * r}) {
                SCOPED_TRACE("circle at (" + std::to_string(x) + ", " + std::to_string(y) +
                             ") radius " + std::to_string(r));
                const Kreis kreis(x, y, r);
                auto gelaufen = NewMatrix();
                kreisSchrittweiseZeichnen(x, y, r, *gelaufen);
                auto gezeichnet = NewMatrix();
                kreis.Zeichnen(*gezeichnet);
                EXPECT_TRUE(gezeichnet->Punkte == gelaufen->Punkte);

                auto gezaehlt = NewMatrix();
                gezaehlt->zaehlenBeginnen();
                kreis.Zeichnen(*gezaehlt);
                kreis.Zeichnen(*gezaehlt);
                gezaehlt->abziehen(true);
                kreisSchrittweiseZeichnen(x, y, r, *gezaehlt);
                EXPECT_TRUE(gezaehlt->Punkte == gelaufen->Punkte) << "after one taken back";
                kreisSchrittweiseZeichnen(x, y, r, *gezaehlt);
                EXPECT_TRUE(gezaehlt->Punkte == basis.Punkte) << "after both taken back";
                EXPECT_TRUE(gezaehlt->zaehltGenau());
            }
        }
    }
}

TEST(Kreis, ContainsTheClosedDiscByItsFormula) {
    struct Fall {
        Ganzzahl x, y, radius;
        Ganzzahl px, py;
        bool drin;
    };
    const Fall faelle[] = {
        {10, 10, 2, 12, 10, true},   // top of the outline
        {10, 10, 2, 14, 12, true},   // right of the outline
        {10, 10, 2, 13, 13, true},   // inside
        {10, 10, 2, 12, 12, true},   // centre
        {10, 10, 2, 10, 10, false},  // corner of the bounding square
        {10, 10, 2, 14, 13, false},  // drawn, but just outside the disc
        {10, 10, 2, 15, 12, false},
        {5, 5, 0, 5, 5, true},  // radius 0: the point alone
        {5, 5, 0, 6, 5, false},
        {5, 5, 0, 5, 4, false},
        // A negative radius still answers by the formula: centre (9, 9), radius² 1.
        {10, 10, -1, 9, 9, true},
        {10, 10, -1, 8, 9, true},
        {10, 10, -1, 10, 9, true},
        {10, 10, -1, 9, 8, true},
        {10, 10, -1, 9, 10, true},
        {10, 10, -1, 10, 10, false},
        {10, 10, -1, 8, 8, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Kreis(f.x, f.y, f.radius).IstEnthalten(f.px, f.py), f.drin)
            << "Kreis(" << f.x << ", " << f.y << ", " << f.radius << ") at (" << f.px << ", "
            << f.py << ")";
    }
}

TEST(Kreis, HalfTheOutlineOfRadiusTwentyLiesOutsideTheDisc) {
    const Kreis k(100, 100, 20);
    std::size_t draussen = 0;
    for (const auto& [x, y] : gezeichnet(k)) {
        if (!k.IstEnthalten(x, y)) ++draussen;
    }
    EXPECT_EQ(draussen, 56u);
}

TEST(Kreis, MovingMovesTheWholeCircle) {
    Kreis k(10, 10, 3);
    k.Verschieben(5, -4);
    EXPECT_EQ(gezeichnet(k), gezeichnet(Kreis(15, 6, 3)));
    k.SetX(200);
    k.SetY(300);
    EXPECT_EQ(gezeichnet(k), gezeichnet(Kreis(200, 300, 3)));
    EXPECT_TRUE(k.IstEnthalten(203, 303));
    EXPECT_FALSE(k.IstEnthalten(13, 13));
}

TEST(Kreis, TextFormListsCornerAndRadius) {
    struct Fall {
        Ganzzahl x, y, radius;
        const char* text;
    };
    const Fall faelle[] = {
        {100, 50, 20, "Kreis: 100 50 20"},
        {-3, -4, -5, "Kreis: -3 -4 -5"},
        {0, 0, 0, "Kreis: 0 0 0"},
        {INT64_MAX, INT64_MIN, 1, "Kreis: 9223372036854775807 -9223372036854775808 1"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Kreis(f.x, f.y, f.radius).String(), f.text) << f.text;
    }
    EXPECT_EQ(NewKreis(1, 2, 3)->String(), "Kreis: 1 2 3");
}

TEST(Kreis, ExtremeValuesFollowWrapAroundArithmetic) {
    struct Fall {
        const char* was;
        Ganzzahl x, y, radius;
        Ganzzahl px, py;
        bool drin;
    };
    constexpr Ganzzahl zwei32 = Ganzzahl{1} << 32;
    const Fall faelle[] = {
        // The centre X + Radius wraps around to the smallest x; the disc spans the wrap.
        {"wrapped centre", INT64_MAX, 0, 1, INT64_MIN, 1, true},
        {"largest x beside the wrapped centre", INT64_MAX, 0, 1, INT64_MAX, 1, true},
        {"right of the wrapped centre", INT64_MAX, 0, 1, INT64_MIN + 1, 1, true},
        // From x = 0 the offset is 2^63, whose square wraps to 0; from x = 2 it is
        // 2^63 - 2, whose square wraps to 4.
        {"offset 2^63 from the wrapped centre", INT64_MAX, 0, 1, 0, 1, true},
        {"offset 2^63 - 2 from the wrapped centre", INT64_MAX, 0, 1, 2, 1, false},
        // Radius 2^32 squares to 0, and so does an offset of 2^32.
        {"centre of a radius whose square wraps to 0", 0, 0, zwei32, zwei32, zwei32, true},
        {"one beside that centre", 0, 0, zwei32, zwei32 + 1, zwei32, false},
        {"offset whose square wraps to 0", 0, 0, zwei32, 0, zwei32, true},
        {"smallest radius", 0, 0, INT64_MIN, INT64_MIN, INT64_MIN, true},
        {"beside the smallest radius' centre", 0, 0, INT64_MIN, INT64_MIN, INT64_MIN + 1, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Kreis(f.x, f.y, f.radius).IstEnthalten(f.px, f.py), f.drin) << f.was;
    }

    // Mirror images around a wrapped centre land far off the matrix.
    EXPECT_EQ(gezeichnet(Kreis(INT64_MAX - 1, INT64_MAX - 1, 3)), Lagen{});
    EXPECT_EQ(gezeichnet(Kreis(INT64_MIN, INT64_MIN, 3)), Lagen{});
}

}  // namespace
}  // namespace wirktafel
