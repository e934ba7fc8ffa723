#include <gtest/gtest.h>

#include "tests/kern/Punktmengen.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Matrix.h"
#include "wirktafel/Rechteck.h"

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

TEST(Matrix, WritesByHandCountAsChangesAndDrawingDoesNot) {
    auto m = NewMatrix();
    auto stand = detail::aenderungsStand();
    EXPECT_FALSE(m->wurdeGeschrieben());
    m->setzePunkt(-1, 2);
    EXPECT_TRUE(m->wurdeGeschrieben()) << "a call for a point off the matrix counts too";
    m->geschriebenVergessen();
    m->setzePunkt(1, 2);
    EXPECT_EQ(detail::aenderungsStand(), stand) << "setzePunkt is noted in the matrix instead";
    EXPECT_TRUE(m->wurdeGeschrieben());
    const Matrix kopie = *m;  // copying is no write
    EXPECT_EQ(detail::aenderungsStand(), stand);
    EXPECT_TRUE(kopie.IstGesetzt(1, 2));
    m->Punkte[3][4] = true;
    EXPECT_GT(detail::aenderungsStand(), stand) << "Punkte[x][y] = true";
    stand = detail::aenderungsStand();
    m->Punkte[5] = kopie.Punkte[5];
    EXPECT_GT(detail::aenderungsStand(), stand) << "a column assigned";
    EXPECT_TRUE(m->IstGesetzt(3, 4));
}

TEST(Matrix, ColumnsAreContiguous) {
    // Punkte[x] is one column of 500 points, as the pixel fill relies on.
    Matrix m;
    EXPECT_EQ(&m.Punkte[0][1] - &m.Punkte[0][0], 1);
    EXPECT_EQ(&m.Punkte[1][0] - &m.Punkte[0][0], MatrixHoehe);
}

TEST(Matrix, CoverCountsTakeBackExactlyOneDrawingAndStayWithTheirMatrix) {
    // A circle and a rectangle that share points, the circle drawn twice: taking the circle
    // back once leaves everything; twice leaves the rectangle alone, its shared points too.
    const auto kreis = NewKreis(40, 40, 20);
    const auto rechteck = NewRechteck(50, 30, 40, 25);
    auto m = NewMatrix();
    m->zaehlenBeginnen();
    ASSERT_TRUE(m->zaehltGenau());
    kreis->Zeichnen(*m);
    rechteck->Zeichnen(*m);
    kreis->Zeichnen(*m);
    const Lagen beide = gesetzteLagen(*m);
    m->abziehen(true);
    kreis->Zeichnen(*m);
    m->abziehen(false);
    EXPECT_EQ(gesetzteLagen(*m), beide) << "one drawing of the circle is still there";
    m->abziehen(true);
    kreis->Zeichnen(*m);
    m->abziehen(false);
    EXPECT_EQ(gesetzteLagen(*m), gezeichnet(*rechteck));
    EXPECT_TRUE(m->zaehltGenau());

    // Copies have the points but no counts: setzePunkt only sets there, whatever the direction.
    m->abziehen(true);
    Matrix kopie = *m;
    EXPECT_FALSE(kopie.zaehltGenau());
    rechteck->Zeichnen(kopie);
    EXPECT_EQ(gesetzteLagen(kopie), gezeichnet(*rechteck)) << "the copy took points back";
    auto neu = NewMatrix();
    *neu = *m;
    EXPECT_FALSE(neu->zaehltGenau()) << "assigned";
    neu->kopieVon(*m);
    EXPECT_FALSE(neu->zaehltGenau()) << "copied in place";
    // Taking back what the matrix never drew is caught, not counted below 0.
    kreis->Zeichnen(*m);
    EXPECT_FALSE(m->zaehltGenau());
    m->zaehlenBeenden();
    m->abziehen(false);
}

TEST(Matrix, ACountThatWouldOverflowStopsBeingExactButKeepsThePointSet) {
    Matrix m;
    m.zaehlenBeginnen();
    for (int i = 0; i < 65535; ++i) m.setzePunkt(7, 9);
    EXPECT_TRUE(m.zaehltGenau()) << "65,535 fits";
    m.setzePunkt(7, 9);
    EXPECT_FALSE(m.zaehltGenau());
    EXPECT_TRUE(m.IstGesetzt(7, 9));
    m.kopieVon(basis);
    m.zaehlenBeginnen();
    EXPECT_TRUE(m.zaehltGenau()) << "counting again from a blank matrix";
}

TEST(Matrix, CountsPastOneByteWidenAndStayExact) {
    // A rectangle drawn three times, then a circle over it 300 times: its counts pass 255 and
    // widen on the way, the rectangle's counts with them. Taking the circle back 300 times
    // leaves the rectangle alone, taking that back three times leaves nothing; and counting
    // again from a blank matrix starts narrow and widens again.
    const auto kreis = NewKreis(40, 40, 20);
    const auto rechteck = NewRechteck(50, 30, 40, 25);
    auto m = NewMatrix();
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde == 0 ? "first counting" : "counting again");
        m->kopieVon(basis);
        m->zaehlenBeginnen();
        for (int i = 0; i < 3; ++i) rechteck->Zeichnen(*m);
        for (int i = 0; i < 300; ++i) kreis->Zeichnen(*m);
        EXPECT_TRUE(m->zaehltGenau());
        m->abziehen(true);
        for (int i = 0; i < 299; ++i) kreis->Zeichnen(*m);
        Lagen beide = gezeichnet(*kreis);
        const Lagen vomRechteck = gezeichnet(*rechteck);
        beide.insert(vomRechteck.begin(), vomRechteck.end());
        EXPECT_EQ(gesetzteLagen(*m), beide) << "one drawing of the circle is still there";
        kreis->Zeichnen(*m);
        EXPECT_EQ(gesetzteLagen(*m), gezeichnet(*rechteck));
        for (int i = 0; i < 3; ++i) rechteck->Zeichnen(*m);
        m->abziehen(false);
        EXPECT_TRUE(gesetzteLagen(*m).empty());
        EXPECT_TRUE(m->zaehltGenau());
    }
}

TEST(Matrix, CountingAgainStartsEveryCountAt0) {
    // Counts left behind by earlier drawings, in the columns they touched, with the counts
    // stopped or not in between: after a blank matrix starts counting again, one drawing of a
    // figure over the same columns is taken back by one drawing backwards, leaving nothing.
    const auto kreis = NewKreis(30, 20, 25);            // columns 30 to 80
    const auto rechteck = NewRechteck(0, 0, 399, 499);  // the first and the last column too
    const auto quer = NewRechteck(10, 45, 380, 10);     // across nearly every column
    for (const bool beenden : {false, true}) {
        SCOPED_TRACE(beenden ? "counts stopped in between" : "counts left on");
        auto m = NewMatrix();
        m->zaehlenBeginnen();
        for (int i = 0; i < 3; ++i) {
            kreis->Zeichnen(*m);
            rechteck->Zeichnen(*m);
        }
        if (beenden) m->zaehlenBeenden();
        m->kopieVon(basis);
        m->zaehlenBeginnen();
        for (const auto* figur : {quer.get(), rechteck.get()}) {
            figur->Zeichnen(*m);
            m->abziehen(true);
            figur->Zeichnen(*m);
            m->abziehen(false);
            EXPECT_TRUE(gesetzteLagen(*m).empty()) << "a count was left from before";
            EXPECT_TRUE(m->zaehltGenau());
        }
    }
}

}  // namespace
}  // namespace wirktafel
