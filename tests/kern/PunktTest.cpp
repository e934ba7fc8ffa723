/*
 * Pins down a Punkt by what it draws into a blank matrix, which coordinates it claims to contain,
 * and its text form. Drawings are read back as sets of positions, so a missing point fails as
 * surely as a surplus one. Moves and setters are checked through the getters and those same views.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Punktmengen.h"
#include "wirktafel/Punkt.h"

namespace wirktafel {
namespace {

TEST(Punkt, DrawsItsOnePointOnlyWhenOnTheMatrix) {
    struct Fall {
        Ganzzahl x, y;
        Lagen erwartet;
    };
    // The last column is 399 and the last row 499; one step beyond either draws nothing.
    const Fall faelle[] = {
        {0, 0, {{0, 0}}},       {399, 499, {{399, 499}}},
        {123, 45, {{123, 45}}}, {400, 10, {}},
        {-1, 10, {}},           {10, 500, {}},
        {10, -1, {}},           {INT64_MIN, INT64_MAX, {}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(Punkt(f.x, f.y)), f.erwartet)
            << "Punkt at (" << f.x << ", " << f.y << ")";
    }
}

TEST(Punkt, ContainsExactlyItself) {
    const Punkt p(10, 10);
    struct Fall {
        Ganzzahl x, y;
        bool drin;
    };
    const Fall faelle[] = {
        {10, 10, true},  {11, 10, false}, {9, 10, false},
        {10, 11, false}, {10, 9, false},  {11, 11, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(p.IstEnthalten(f.x, f.y), f.drin) << "(" << f.x << ", " << f.y << ")";
    }
}

TEST(Punkt, VerschiebenAddsToBothCoordinates) {
    Punkt p(10, 10);
    p.Verschieben(3, -2);
    EXPECT_EQ(p.GetX(), 13);
    EXPECT_EQ(p.GetY(), 8);
    EXPECT_TRUE(p.IstEnthalten(13, 8));
    EXPECT_FALSE(p.IstEnthalten(10, 10));
    EXPECT_EQ(gezeichnet(p), (Lagen{{13, 8}}));
}

TEST(Punkt, SetXAndSetYReplaceThePosition) {
    Punkt p(10, 10);
    p.SetX(-4);
    p.SetY(77);
    EXPECT_EQ(p.GetX(), -4);
    EXPECT_EQ(p.GetY(), 77);
    EXPECT_EQ(p.String(), "Punkt: -4 77");
}

// INT64_MAX + 1 has to give INT64_MIN, and INT64_MIN - 1 INT64_MAX. Plain signed addition would be
// undefined here.
TEST(Punkt, VerschiebenWrapsAroundAtTheEndsOfTheRange) {
    Punkt p(INT64_MAX, INT64_MIN);
    p.Verschieben(1, -1);
    EXPECT_EQ(p.GetX(), INT64_MIN);
    EXPECT_EQ(p.GetY(), INT64_MAX);
}

}  // namespace
}  // namespace wirktafel
