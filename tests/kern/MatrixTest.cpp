#include <gtest/gtest.h>

#include "tests/kern/Punktmengen.h"
#include "wirktafel/Matrix.h"

namespace wirktafel {
namespace {

TEST(Matrix, NewMatrixIsBlankAndIndependentOfBasis) {
    auto a = NewMatrix();
    auto b = NewMatrix();
    EXPECT_EQ(gesetztePunkte(*a), 0u);
    a->setzePunkt(5, 7);
    EXPECT_TRUE(a->Punkte[5][7]);
    EXPECT_EQ(gesetztePunkte(*a), 1u);
    EXPECT_EQ(gesetztePunkte(*b), 0u) << "another matrix changed";
    EXPECT_EQ(gesetztePunkte(basis), 0u) << "the blank template changed";
    EXPECT_EQ(gesetztePunkte(*NewMatrix()), 0u);
}

TEST(Matrix, SetzePunktClipsAtAllFourEdges) {
    struct Fall {
        Ganzzahl x, y;
        bool drauf;
    };
    const Fall faelle[] = {
        {0, 0, true},    {399, 499, true},  {399, 0, true},        {0, 499, true},
        {400, 0, false}, {0, 500, false},   {-1, 0, false},        {0, -1, false},
        {-1, -1, false}, {400, 500, false}, {INT64_MIN, 0, false}, {0, INT64_MAX, false},
    };
    for (const Fall& f : faelle) {
        auto m = NewMatrix();
        m->setzePunkt(f.x, f.y);
        EXPECT_EQ(gesetztePunkte(*m), f.drauf ? 1u : 0u) << "(" << f.x << ", " << f.y << ")";
        EXPECT_EQ(m->IstGesetzt(f.x, f.y), f.drauf) << "(" << f.x << ", " << f.y << ")";
    }
}

TEST(Matrix, SettingAPointTwiceLeavesItSet) {
    auto m = NewMatrix();
    m->setzePunkt(10, 20);
    m->setzePunkt(10, 20);
    EXPECT_TRUE(m->IstGesetzt(10, 20));
    EXPECT_EQ(gesetztePunkte(*m), 1u);
}

TEST(Matrix, ColumnsAreContiguous) {
    // Punkte[x] is one column of 500 points, as the pixel fill relies on.
    Matrix m;
    EXPECT_EQ(&m.Punkte[0][1] - &m.Punkte[0][0], 1);
    EXPECT_EQ(&m.Punkte[1][0] - &m.Punkte[0][0], MatrixHoehe);
}

}  // namespace
}  // namespace wirktafel
