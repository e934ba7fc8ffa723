/*
 * Checks a Rechteck as an outline when drawn and as a filled, closed box when asked for
 * containment, with its far sides at X + Breite and Y + Hoehe. Tables of cases are drawn into
 * fresh matrices and compared as point sets. Other tests follow one object through moving, counted
 * drawing with removal, and insertion into a Malflaeche. The last two tables go to the ends of the
 * 64-bit range, where far sides wrap around.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Punktmengen.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"

namespace wirktafel {
namespace {

// Rows of a table share one EXPECT line, so the failure message has to name the row, for instance
// "Rechteck(10, 10, -3, 2)".
std::string beschreibe(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    return "Rechteck(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(b) +
           ", " + std::to_string(h) + ")";
}

TEST(Rechteck, DrawsTheOutlineOfTheBoxWithBothBoundsIncluded) {
    struct Fall {
        Ganzzahl x, y, b, h;
        Lagen erwartet;
    };
    // Breite and Hoehe count steps, not points: 3 by 2 spans four columns and three rows, giving 2
    // * 4 + 2 = 10 outline points with (1, 1) and (2, 1) left blank. Size 0 by 0 is therefore
    // still one point, and a single zero size gives a line.
    const Fall faelle[] = {
        {0,
         0,
         3,
         2,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 1}, {3, 1}}},
        {5, 5, 0, 0, {{5, 5}}},
        {5, 5, 0, 3, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {5, 5, 2, 0, {{5, 5}, {6, 5}, {7, 5}}},
        {10,
         10,
         2,
         2,
         {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {12, 11}, {10, 12}, {11, 12}, {12, 12}}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(Rechteck(f.x, f.y, f.b, f.h)), f.erwartet)
            << beschreibe(f.x, f.y, f.b, f.h);
    }
}

TEST(Rechteck, OnTheMatrixAndAcrossItsEdgesDrawsAndCountsItsOutline) {
    // Rectangles that just fit on the matrix set their points without testing each; those one
    // point larger or further out test them. Either way the outline is the box's four sides as
    // far as the matrix shows them, and a drawing counted twice over a circle is taken back
    // twice, leaving the circle.
    const Kreis kreis(150, 200, 30);
    for (const Ganzzahl b : {0, 1, 6, 398, 399, 400}) {
        for (const Ganzzahl h : {0, 3, 498, 499}) {
            // The third x puts the right side exactly on the last column, the fourth one column
            // past it: for b = 6 these are 393 (393 + 6 = 399) and 394. The y values below do the
            // same for the bottom row.
            for (const Ganzzahl x : {Ganzzahl{-1}, Ganzzahl{0}, MatrixBreite - 1 - b,
                                     MatrixBreite - b}) {
                for (const Ganzzahl y : {Ganzzahl{0}, MatrixHoehe - 1 - h, MatrixHoehe - h}) {
                    SCOPED_TRACE(beschreibe(x, y, b, h));
                    const Rechteck rechteck(x, y, b, h);
                    // Being a set, this absorbs the corners and, for b or h of 0, the coinciding
                    // sides that the loops insert twice.
                    Lagen seiten;
                    // The plain <= loop is enough because these coordinates stay small; with x + b
                    // at INT64_MAX, its condition could never become false.
                    for (Ganzzahl i = x; i <= x + b; ++i) {
                        seiten.insert({i, y});
                        seiten.insert({i, y + h});
                    }
                    for (Ganzzahl j = y; j <= y + h; ++j) {
                        seiten.insert({x, j});
                        seiten.insert({x + b, j});
                    }
                    EXPECT_EQ(gezeichnet(rechteck), aufDerMatrix(seiten));

                    auto m = NewMatrix();
                    // Counting starts before the first drawing so that the circle is counted too
                    // and survives the removal.
                    m->zaehlenBeginnen();
                    kreis.Zeichnen(*m);
                    const Lagen nurKreis = gesetzteLagen(*m);
                    rechteck.Zeichnen(*m);
                    rechteck.Zeichnen(*m);
                    // From here on, drawing takes counts back instead of adding them. The two
                    // drawings below must match the two above in number and position, or the
                    // result would differ from the circle alone.
                    m->abziehen(true);
                    rechteck.Zeichnen(*m);
                    rechteck.Zeichnen(*m);
                    EXPECT_EQ(gesetzteLagen(*m), nurKreis);
                    EXPECT_TRUE(m->zaehltGenau());
                }
            }
        }
    }
}

// Twenty distinct points, each lying on the outline, prove the outline complete, because a six by
// six square has exactly 4 * 5 = 20 edge points.
TEST(Rechteck, SizeFiveGivesTheOutlineOfASixBySixSquare) {
    const Lagen punkte = gezeichnet(Rechteck(10, 10, 5, 5));
    EXPECT_EQ(punkte.size(), 20u);
    for (const auto& [x, y] : punkte) {
        const bool aufRand = x == 10 || x == 15 || y == 10 || y == 15;
        const bool inBox = x >= 10 && x <= 15 && y >= 10 && y <= 15;
        EXPECT_TRUE(aufRand && inBox) << "(" << x << ", " << y << ") is not on the outline";
    }
}

TEST(Rechteck, NegativeSizesDrawOnlyTheRunsOfTheOtherDirection) {
    struct Fall {
        Ganzzahl b, h;
        Lagen erwartet;
    };
    // With Breite -3 the horizontal runs from 10 to 7 are empty, yet the vertical ones still
    // appear at x = 10 and at the far side x = 7. A negative Hoehe mirrors this, and with both
    // negative no run is left.
    const Fall faelle[] = {
        {-3, 2, {{7, 10}, {7, 11}, {7, 12}, {10, 10}, {10, 11}, {10, 12}}},
        {3, -2, {{10, 8}, {11, 8}, {12, 8}, {13, 8}, {10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {-3, -2, {}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(Rechteck(10, 10, f.b, f.h)), f.erwartet)
            << beschreibe(10, 10, f.b, f.h);
    }
}

TEST(Rechteck, NegativeSizesContainNothing) {
    // The sizes -1 by 0 and 0 by -1 are the tightest cases: the far side lies one step before the
    // corner, so even the corner itself is outside.
    const Ganzzahl groessen[][2] = {{-3, 2}, {3, -2}, {-3, -2}, {-1, 0}, {0, -1}};
    for (const auto& [b, h] : groessen) {
        const Rechteck r(10, 10, b, h);
        for (Ganzzahl x = 0; x <= 20; ++x) {
            for (Ganzzahl y = 0; y <= 20; ++y) {
                EXPECT_FALSE(r.IstEnthalten(x, y))
                    << beschreibe(10, 10, b, h) << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(Rechteck, PointsOffTheMatrixAreSkippedWhileTheOutlineGoesOn) {
    struct Fall {
        Ganzzahl x, y, b, h;
        Lagen erwartet;
    };
    // In the first case the right and bottom sides both lie at 1. Their visible parts are drawn,
    // while (0, 0) stays blank because it is the interior of the box, not because it was clipped.
    const Fall faelle[] = {
        {-1, -1, 2, 2, {{1, 0}, {0, 1}, {1, 1}}},
        {398, 498, 3, 3, {{398, 498}, {399, 498}, {398, 499}}},
        // Starts left of the matrix: the top and bottom runs continue onto it.
        {-5, 3, 7, 2, {{0, 3}, {1, 3}, {2, 3}, {0, 5}, {1, 5}, {2, 5}, {2, 4}}},
        // The whole figure lies off the matrix.
        {-10, -10, 5, 5, {}},
        {400, 0, 5, 5, {}},
        {0, 500, 5, 5, {}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(Rechteck(f.x, f.y, f.b, f.h)), f.erwartet)
            << beschreibe(f.x, f.y, f.b, f.h);
    }
}

TEST(Rechteck, ContainsTheClosedBoxInsideIncluded) {
    const Rechteck r(10, 20, 30, 40);
    struct Fall {
        Ganzzahl x, y;
        bool drin;
    };
    // The point (25, 40) counts as contained although drawing leaves it blank. The far sides 10 +
    // 30 = 40 and 20 + 40 = 60 still belong to the box; 41 and 61 do not.
    const Fall faelle[] = {
        {10, 20, true}, {40, 60, true},  {25, 40, true},  {40, 20, true},  {10, 60, true},
        {9, 20, false}, {41, 20, false}, {10, 61, false}, {10, 19, false}, {41, 61, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(r.IstEnthalten(f.x, f.y), f.drin) << "(" << f.x << ", " << f.y << ")";
    }
}

// This matrix is not counting, so setting a point that is already set has no further effect.
TEST(Rechteck, DrawingTwiceChangesNothing) {
    const Rechteck r(3, 4, 6, 2);
    auto m = NewMatrix();
    r.Zeichnen(*m);
    r.Zeichnen(*m);
    EXPECT_EQ(gesetzteLagen(*m), gezeichnet(r));
}

TEST(Rechteck, MovingKeepsTheSizeAndTheOldOutlineStaysUntilARedraw) {
    Rechteck r(10, 10, 3, 2);
    auto m = NewMatrix();
    r.Zeichnen(*m);
    const Lagen alt = gesetzteLagen(*m);

    // The setters change the object alone; the matrix keeps its points until something draws into
    // it again. The far corner follows the move to (50 + 3, 60 + 2).
    r.SetX(50);
    r.SetY(60);
    EXPECT_EQ(r.Breite, 3);
    EXPECT_EQ(r.Hoehe, 2);
    EXPECT_TRUE(r.IstEnthalten(53, 62));
    EXPECT_FALSE(r.IstEnthalten(10, 10));
    const Lagen neu = gezeichnet(r);
    EXPECT_EQ(neu, gezeichnet(Rechteck(50, 60, 3, 2)));

    r.Zeichnen(*m);
    Lagen beide = alt;
    beide.insert(neu.begin(), neu.end());
    EXPECT_EQ(gesetzteLagen(*m), beide) << "the old outline must stay in the matrix";

    r.Verschieben(-40, 5);
    EXPECT_EQ(r.String(), "Rechteck: 10 65 3 2");
}

TEST(Rechteck, TextFormListsCornerAndSize) {
    struct Fall {
        Ganzzahl x, y, b, h;
        const char* text;
    };
    const Fall faelle[] = {
        {10, 20, 30, 40, "Rechteck: 10 20 30 40"},
        {-5, 20, 30, -2, "Rechteck: -5 20 30 -2"},
        {0, 0, 0, 0, "Rechteck: 0 0 0 0"},
        {INT64_MIN, INT64_MAX, -1, 1, "Rechteck: -9223372036854775808 9223372036854775807 -1 1"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Rechteck(f.x, f.y, f.b, f.h).String(), f.text) << beschreibe(f.x, f.y, f.b, f.h);
    }
}

TEST(Rechteck, NewRechteckAndTheSurfaceKeepTheGivenFields) {
    // The negative Breite must come back unchanged, neither rejected nor turned into a positive
    // size with a shifted corner.
    const auto r = NewRechteck(1, 2, -3, 4);
    EXPECT_EQ(r->String(), "Rechteck: 1 2 -3 4");

    auto flaeche = NewMalflaeche();
    flaeche->NeuesRechteck(0, 0, 3, 2);
    // Stops the test on a wrong size, since the next line indexes the first element.
    ASSERT_EQ(flaeche->Objekte.size(), 1u);
    EXPECT_EQ(flaeche->Objekte[0]->String(), "Rechteck: 0 0 3 2");
    // NeuesRechteck has to draw as well as store: the surface's matrix already shows the outline
    // without a separate drawing call.
    EXPECT_EQ(gesetzteLagen(*flaeche->Matrix), gezeichnet(Rechteck(0, 0, 3, 2)));
}

// Sides at the ends of the range: the far side is X + Breite in wrap-around arithmetic, and the
// loops end even when it is the largest value.
TEST(Rechteck, ExtremeCoordinatesFollowWrapAroundArithmetic) {
    struct Fall {
        const char* was;
        Ganzzahl x, y, b, h;
        Lagen erwartet;
    };
    // In the fourth case INT64_MAX - 2 + 5 wraps to INT64_MIN + 2, so the horizontal runs are
    // empty and both columns lie off the matrix. In the last, INT64_MIN + (INT64_MIN + 7) wraps to
    // 7, which puts one horizontal run on row 7.
    const Fall faelle[] = {
        {"right side at the largest x", INT64_MAX - 2, 10, 2, 3, {}},
        {"bottom side at the largest y", 10, INT64_MAX - 2, 3, 2, {}},
        {"both sides at the largest value", INT64_MAX - 1, INT64_MAX - 1, 1, 1, {}},
        {"right side wraps past the largest x", INT64_MAX - 2, 10, 5, 3, {}},
        // The smallest x plus a negative Breite wraps to x = 5: that column is drawn, and no
        // horizontal run since Breite is negative.
        {"left run wraps onto the matrix",
         INT64_MIN,
         10,
         INT64_MIN + 5,
         2,
         {{5, 10}, {5, 11}, {5, 12}}},
        {"upper run wraps onto the matrix",
         10,
         INT64_MIN,
         2,
         INT64_MIN + 7,
         {{10, 7}, {11, 7}, {12, 7}}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(Rechteck(f.x, f.y, f.b, f.h)), f.erwartet) << f.was;
    }
}

TEST(Rechteck, ExtremeBoxesContainWhatWrapAroundComparisonsGive) {
    struct Fall {
        const char* was;
        Ganzzahl x, y, b, h;
        Ganzzahl px, py;
        bool drin;
    };
    // Comparing against the wrapped far side is not enough by itself. INT64_MIN plus INT64_MIN + 5
    // gives 5, so x = 0 would lie between the two sides, yet a negative Breite must contain
    // nothing. The largest size from the smallest corner ends at INT64_MIN + INT64_MAX = -1, which
    // is why (-1, -1) is its last contained point.
    const Fall faelle[] = {
        {"inside a box ending at the largest x", INT64_MAX - 2, 10, 2, 3, INT64_MAX, 13, true},
        {"left of a box ending at the largest x", INT64_MAX - 2, 10, 2, 3, INT64_MAX - 3, 10,
         false},
        {"corner at the largest values", INT64_MAX - 1, INT64_MAX - 1, 1, 1, INT64_MAX, INT64_MAX,
         true},
        {"box whose right side wrapped below its left", INT64_MAX - 2, 10, 5, 3, INT64_MAX, 10,
         false},
        {"negative Breite wrapping to a far side beyond x", INT64_MIN, 10, INT64_MIN + 5, 2, 0, 10,
         false},
        {"negative Hoehe wrapping to a far side beyond y", 10, INT64_MIN, 2, INT64_MIN + 7, 10, 0,
         false},
        {"largest size from the smallest corner", INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, -1,
         -1, true},
        {"just beyond the largest size", INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX, INT64_MAX, 0,
         false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Rechteck(f.x, f.y, f.b, f.h).IstEnthalten(f.px, f.py), f.drin) << f.was;
    }
}

}  // namespace
}  // namespace wirktafel
