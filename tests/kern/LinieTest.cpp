/*
 * Checks a line held as a start point and two signed offsets, which Linienpunkte unrolls into
 * points one step at a time. One table of written-out sequences serves two tests: compared in
 * order first, then as a set against what drawing leaves on the matrix. Further tables and loops
 * cover hit tests, moving, the text form, lines built by the surface from two end points, and
 * 64-bit limits, where sums are expected to wrap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Punktmengen.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"

namespace wirktafel {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into unnamed
// namespaces, so this stays outside the one below. Otherwise failures would not print points in
// this form.
void PrintTo(const Linienpunkt& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

namespace {

using Punktfolge = std::vector<Linienpunkt>;

// Goes into failure messages because each test loops over many rows, and the source line alone
// would not tell which row failed.
std::string beschreibe(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    return "Linie(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(b) +
           ", " + std::to_string(h) + ")";
}

// Order and repeats are lost here, so a comparison of Lagen says only where points lie, not how
// the line got there.
Lagen alsLagen(const Punktfolge& folge) {
    Lagen lagen;
    for (const Linienpunkt& p : folge) lagen.insert({p.X, p.Y});
    return lagen;
}

struct Linienfall {
    Ganzzahl x, y, b, h;
    Punktfolge punkte;  // in the order of stepping
};

// The rows fit an error term that starts at half the larger offset, rounded down, and loses the
// smaller offset at each step; below 0 the step is diagonal and the larger offset is added back.
// For (5, 2) it starts at 2, then goes 0, -2 (back to 3), 1, -1 (back to 4), 2, so the second and
// fourth steps are diagonal.
const Linienfall linienfaelle[] = {
    {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {3, 1, -3, -1, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
    {4, 1, -4, -1, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {0, 0, 1, 2, {{0, 0}, {0, 1}, {1, 2}}},
    {1, 2, -1, -2, {{1, 2}, {1, 1}, {0, 0}}},
    {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
    {5, 5, -2, 3, {{5, 5}, {4, 6}, {4, 7}, {3, 8}}},
    {5, 5, 0, -2, {{5, 5}, {5, 4}, {5, 3}}},
    {0, 0, -3, 0, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
    {7, 8, 0, 0, {{7, 8}}},
    {10, 10, 3, -3, {{10, 10}, {11, 9}, {12, 8}, {13, 7}}},
};

TEST(Linie, PointsComeInSteppingOrderFromStartToEnd) {
    for (const Linienfall& f : linienfaelle) {
        EXPECT_EQ(Linie(f.x, f.y, f.b, f.h).Linienpunkte(), f.punkte)
            << beschreibe(f.x, f.y, f.b, f.h);
    }
}

TEST(Linie, DrawsItsPointsThatLieOnTheMatrix) {
    for (const Linienfall& f : linienfaelle) {
        EXPECT_EQ(gezeichnet(Linie(f.x, f.y, f.b, f.h)), aufDerMatrix(alsLagen(f.punkte)))
            << beschreibe(f.x, f.y, f.b, f.h);
    }
    // The stepping goes on past points off the matrix.
    EXPECT_EQ(gezeichnet(Linie(-2, 5, 4, 0)), (Lagen{{0, 5}, {1, 5}, {2, 5}}));
    EXPECT_EQ(gezeichnet(Linie(0, 0, -3, 0)), (Lagen{{0, 0}}));
}

TEST(Linie, StepsDependOnDirection) {
    // The same segment given from either end: equal where the error term splits evenly, one
    // middle point apart where it does not.
    EXPECT_EQ(gezeichnet(Linie(0, 0, 3, 1)), gezeichnet(Linie(3, 1, -3, -1)));
    // In both directions the error term goes 2, 1, 0, -1, so the third step is the diagonal one.
    // From the left that step leads from x = 2 to 3, from the right from x = 2 to 1, so the point
    // at x = 2 keeps the row of the end the line started from.
    const Lagen hin = gezeichnet(Linie(0, 0, 4, 1));
    const Lagen zurueck = gezeichnet(Linie(4, 1, -4, -1));
    EXPECT_NE(hin, zurueck);
    EXPECT_TRUE(hin.count({2, 0}) && !hin.count({2, 1}));
    EXPECT_TRUE(zurueck.count({2, 1}) && !zurueck.count({2, 0}));
}

TEST(Linie, HasOnePointPerFastStepAndEndsAtTheEndPoint) {
    for (Ganzzahl b = -6; b <= 6; ++b) {
        for (Ganzzahl h = -6; h <= 6; ++h) {
            const Punktfolge punkte = Linie(50, 60, b, h).Linienpunkte();
            // The larger absolute offset sets the number of steps, and the start adds one point:
            // (-5, 2) gives 6 points. Zero offsets still give one, so once the size assertion
            // below holds, front() and back() have an element to return.
            const Ganzzahl schritte = std::max(b < 0 ? -b : b, h < 0 ? -h : h);
            ASSERT_EQ(static_cast<Ganzzahl>(punkte.size()), schritte + 1)
                << beschreibe(50, 60, b, h);
            EXPECT_EQ(punkte.front(), (Linienpunkt{50, 60})) << beschreibe(50, 60, b, h);
            EXPECT_EQ(punkte.back(), (Linienpunkt{50 + b, 60 + h})) << beschreibe(50, 60, b, h);
            for (std::size_t i = 1; i < punkte.size(); ++i) {
                const Ganzzahl sx = punkte[i].X - punkte[i - 1].X,
                               sy = punkte[i].Y - punkte[i - 1].Y;
                // Each step must reach one of the eight neighbours, which rules out both gaps and
                // repeated points.
                EXPECT_TRUE(sx >= -1 && sx <= 1 && sy >= -1 && sy <= 1 && (sx != 0 || sy != 0))
                    << beschreibe(50, 60, b, h) << " step " << i << " is (" << sx << ", " << sy
                    << ")";
            }
        }
    }
}

TEST(Linie, ContainsEveryPointWithinOneStepOfTheLine) {
    struct Fall {
        Ganzzahl x, y, b, h;
        Ganzzahl px, py;
        bool drin;
    };
    // A hit needs one line point at most one away in x and in y at once. The line here is (0, 0),
    // (1, 0), (2, 1), (3, 1), so (0, 2) misses: (2, 1) is one row away but two columns, (0, 0) two
    // rows.
    const Fall faelle[] = {
        {0, 0, 3, 1, 4, 2, true},    // beside the end point
        {0, 0, 3, 1, -1, -1, true},  // beside the start point
        {0, 0, 3, 1, 2, -1, true},
        {0, 0, 3, 1, 2, 1, true},  // on the line
        {0, 0, 3, 1, 5, 1, false},
        {0, 0, 3, 1, 1, -2, false},
        {0, 0, 3, 1, 0, 2, false},
        {0, 0, 3, 1, -2, 0, false},
        {0, 0, 3, 1, 4, -1, false},  // beside the end, but two rows above it
        // Not limited to the matrix.
        {-10, -10, -3, 0, -14, -11, true},
        {-10, -10, -3, 0, -15, -10, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Linie(f.x, f.y, f.b, f.h).IstEnthalten(f.px, f.py), f.drin)
            << beschreibe(f.x, f.y, f.b, f.h) << " at (" << f.px << ", " << f.py << ")";
    }
}

TEST(Linie, SinglePointLineContainsItsThreeByThreeSquare) {
    const Linie l(20, 30, 0, 0);
    EXPECT_EQ(gezeichnet(l), (Lagen{{20, 30}}));
    for (Ganzzahl dx = -2; dx <= 2; ++dx) {
        for (Ganzzahl dy = -2; dy <= 2; ++dy) {
            const bool erwartet = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
            EXPECT_EQ(l.IstEnthalten(20 + dx, 30 + dy), erwartet)
                << "offset (" << dx << ", " << dy << ")";
        }
    }
}

// Only hits near the start are asked for, since a miss would have to walk the whole line.
TEST(Linie, HitTestStopsAtTheFirstPointCloseEnough) {
    // Walking all of this line would take 2^63 steps; a hit near the start answers at once.
    const Linie lang(0, 0, INT64_MAX, 0);
    EXPECT_TRUE(lang.IstEnthalten(1, 1));
    EXPECT_TRUE(lang.IstEnthalten(-1, 0));
}

// The offsets stay as they are when the start changes, so the end moves along. SetX and SetY
// replace the start, while Verschieben adds to it: (20, 30) moved by (-10, 5) gives (10, 35).
TEST(Linie, MovingTheStartMovesTheWholeLine) {
    Linie l(0, 0, 3, 1);
    l.SetX(20);
    l.SetY(30);
    EXPECT_EQ(l.Linienpunkte(), (Punktfolge{{20, 30}, {21, 30}, {22, 31}, {23, 31}}));
    EXPECT_EQ(gezeichnet(l), (Lagen{{20, 30}, {21, 30}, {22, 31}, {23, 31}}));
    EXPECT_TRUE(l.IstEnthalten(24, 32));
    EXPECT_FALSE(l.IstEnthalten(0, 0));
    l.Verschieben(-10, 5);
    EXPECT_EQ(l.Linienpunkte(), (Punktfolge{{10, 35}, {11, 35}, {12, 36}, {13, 36}}));
}

TEST(Linie, TextFormListsStartAndOffsets) {
    struct Fall {
        Ganzzahl x, y, b, h;
        const char* text;
    };
    const Fall faelle[] = {
        {10, 20, -5, 7, "Linie: 10 20 -5 7"},
        {-1, -2, -3, -4, "Linie: -1 -2 -3 -4"},
        {0, 0, 0, 0, "Linie: 0 0 0 0"},
        {INT64_MIN, 0, INT64_MAX, 0, "Linie: -9223372036854775808 0 9223372036854775807 0"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Linie(f.x, f.y, f.b, f.h).String(), f.text) << beschreibe(f.x, f.y, f.b, f.h);
    }
    EXPECT_EQ(NewLinie(1, 2, 3, 4)->String(), "Linie: 1 2 3 4");
}

TEST(Linie, SurfaceStoresEndMinusStart) {
    auto flaeche = NewMalflaeche();
    flaeche->NeueLinie(10, 10, 5, 20);
    ASSERT_EQ(flaeche->Objekte.size(), 1u);
    // Objekte holds figures through a common base, so the cast also proves which kind NeueLinie
    // stored. It takes two end points, but the line keeps offsets: 5 - 10 = -5 and 20 - 10 = 10.
    const auto* linie = dynamic_cast<const Linie*>(flaeche->Objekte[0].get());
    ASSERT_NE(linie, nullptr) << "the surface did not store a Linie";
    EXPECT_EQ(linie->GetX(), 10);
    EXPECT_EQ(linie->GetY(), 10);
    EXPECT_EQ(linie->Breite, -5);
    EXPECT_EQ(linie->Hoehe, 10);
    EXPECT_EQ(gesetzteLagen(*flaeche->Matrix), alsLagen(linie->Linienpunkte()));
    EXPECT_TRUE(flaeche->Matrix->IstGesetzt(5, 20)) << "the end point is drawn";
}

TEST(Linie, SgnGivesTheSign) {
    struct Fall {
        Ganzzahl v, s;
    };
    const Fall faelle[] = {{5, 1},   {1, 1},         {0, 0},         {-1, -1},
                           {-5, -1}, {INT64_MAX, 1}, {INT64_MIN, -1}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(sgn(f.v), f.s) << "sgn(" << f.v << ")";
    }
}

// The end is start plus offset in wrap-around arithmetic; |INT64_MIN| stays negative and so
// counts as a slow offset that is never used up.
TEST(Linie, ExtremeValuesFollowWrapAroundArithmetic) {
    struct Fall {
        const char* was;
        Ganzzahl x, y, b, h;
        Punktfolge punkte;
    };
    // In the last row Hoehe alone counts the 5 steps. Subtracting the smallest value from the
    // error term just flips its sign bit, so it turns negative at every other step, starting with
    // the first; those steps are the diagonal ones.
    const Fall faelle[] = {
        {"ends at the largest x",
         INT64_MAX - 2,
         0,
         2,
         0,
         {{INT64_MAX - 2, 0}, {INT64_MAX - 1, 0}, {INT64_MAX, 0}}},
        {"wraps past the largest x",
         INT64_MAX,
         5,
         2,
         0,
         {{INT64_MAX, 5}, {INT64_MIN, 5}, {INT64_MIN + 1, 5}}},
        {"wraps past the smallest y", 3, INT64_MIN, 0, -1, {{3, INT64_MIN}, {3, INT64_MAX}}},
        {"diagonal steps wrap past the largest x",
         INT64_MAX,
         0,
         2,
         2,
         {{INT64_MAX, 0}, {INT64_MIN, 1}, {INT64_MIN + 1, 2}}},
        {"both offsets smallest: no steps", 10, 10, INT64_MIN, INT64_MIN, {{10, 10}}},
        {"smallest Breite: every other step diagonal",
         10,
         10,
         INT64_MIN,
         5,
         {{10, 10}, {9, 11}, {9, 12}, {8, 13}, {8, 14}, {7, 15}}},
    };
    for (const Fall& f : faelle) {
        const Linie l(f.x, f.y, f.b, f.h);
        EXPECT_EQ(l.Linienpunkte(), f.punkte) << f.was;
        // In the first four rows every point is off the matrix, so nothing may be drawn, not even
        // at a wrapped position.
        EXPECT_EQ(gezeichnet(l), aufDerMatrix(alsLagen(f.punkte))) << f.was;
    }
}

TEST(Linie, ExtremeHitTestsUseWrappedNeighbourhoods) {
    struct Fall {
        const char* was;
        Ganzzahl x, y, b, h;
        Ganzzahl px, py;
        bool drin;
    };
    // The squares' edges wrap as well. In the second row the point at the smallest x has its left
    // edge at the largest value and matches nothing; the hit comes from the next point, whose
    // square starts at the smallest x.
    const Fall faelle[] = {
        {"beside a point at the largest x", INT64_MAX - 2, 0, 2, 0, INT64_MAX - 1, 1, true},
        {"beside a point at the smallest x", INT64_MAX, 5, 2, 0, INT64_MIN + 1, 6, true},
        // At the largest x the square's right edge x + 1 wraps to the smallest value, so no
        // line point's square reaches the largest x itself.
        {"on a point at the largest x, square wrapped", INT64_MAX, 5, 2, 0, INT64_MAX, 5, false},
        {"smallest offsets: the start's square", 10, 10, INT64_MIN, INT64_MIN, 11, 11, true},
        {"smallest offsets: beyond the start's square", 10, 10, INT64_MIN, INT64_MIN, 12, 10,
         false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Linie(f.x, f.y, f.b, f.h).IstEnthalten(f.px, f.py), f.drin) << f.was;
    }
}

}  // namespace
}  // namespace wirktafel
