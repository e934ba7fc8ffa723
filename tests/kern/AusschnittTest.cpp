// The figures' clipped drawing and hit tests against the walk they stand in for: the same
// points, the same answers, for every size and position where the walk itself still ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Punktmengen.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Rechteck.h"

namespace wirktafel {
namespace {

std::string lage(Ganzzahl x, Ganzzahl y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The first point at which two matrices differ, or "" when they are alike.
std::string ersterUnterschied(const Matrix& a, const Matrix& b) {
    for (Ganzzahl x = 0; x < MatrixBreite; ++x)
        for (Ganzzahl y = 0; y < MatrixHoehe; ++y)
            if (a.IstGesetzt(x, y) != b.IstGesetzt(x, y))
                return lage(x, y) + (a.IstGesetzt(x, y) ? " only clipped" : " only walked");
    return "";
}

// Corners that put a figure's edge, or the wrap-around of its far side, across the matrix, for a
// figure that reaches groesse points from its corner (either way). Wrap-around arithmetic, as
// the figures compute.
std::vector<Ganzzahl> eckenUm(Ganzzahl groesse) {
    const Ganzzahl g = betrag(groesse);
    return {0,
            37,
            summe(differenz(0, g / 2), 200),
            summe(differenz(0, g), 150),
            differenz(differenz(0, g), 10),
            differenz(0, g),
            summe(differenz(INT64_MAX, g), 3),
            differenz(INT64_MAX, g / 2),
            INT64_MAX,
            INT64_MAX - 100,
            INT64_MIN,
            INT64_MIN + 250,
            summe(INT64_MIN, g / 3)};
}

TEST(Ausschnitt, ClippedCircleSetsThePointsOfTheWalk) {
    const Ganzzahl radien[] = {-5,   0,    1,    2,    3,    7,     20,    199,   250,
                               1000, 2047, 2048, 2049, 5003, 12345, 40000, 100000};
    for (const Ganzzahl r : radien) {
        // Besides the corners: centres that put the top point, the 45 degree point or the side
        // point of the circle across the matrix, where the passes' y changes fastest.
        std::vector<std::pair<Ganzzahl, Ganzzahl>> ecken;
        for (const Ganzzahl x : eckenUm(2 * r))
            for (const Ganzzahl y : eckenUm(2 * r)) ecken.push_back({x, y});
        const Ganzzahl schraeg = r * 7071 / 10000;
        for (const auto& [cx, cy] :
             std::vector<std::pair<Ganzzahl, Ganzzahl>>{{200, 250 + r},
                                                        {200 - r, 250},
                                                        {200 - schraeg, 250 + schraeg},
                                                        {200 + schraeg, 250 - schraeg},
                                                        {210 + r, 240},
                                                        {205, 245 - r}})
            ecken.push_back({cx - r, cy - r});
        for (const auto& [x, y] : ecken) {
            auto gelaufen = NewMatrix();
            auto geklippt = NewMatrix();
            kreisSchrittweiseZeichnen(x, y, r, *gelaufen);
            kreisGeklipptZeichnen(x, y, r, *geklippt);
            EXPECT_EQ(ersterUnterschied(*geklippt, *gelaufen), "")
                << "circle at " << lage(x, y) << " radius " << r;
        }
    }
}

TEST(Ausschnitt, ClippedCircleAgreesWithEveryPassOfTheWalk) {
    // Every radius up to 3000, placed so that the matrix cuts through the octant's end, where
    // the last pass is decided, and through its start.
    for (Ganzzahl r = 0; r <= 3000; ++r) {
        const Ganzzahl schraeg = r * 7071 / 10000;
        for (const auto& [cx, cy] : std::vector<std::pair<Ganzzahl, Ganzzahl>>{
                 {200 - schraeg, 250 + schraeg}, {200, 250 + r}}) {
            auto gelaufen = NewMatrix();
            auto geklippt = NewMatrix();
            kreisSchrittweiseZeichnen(cx - r, cy - r, r, *gelaufen);
            kreisGeklipptZeichnen(cx - r, cy - r, r, *geklippt);
            ASSERT_EQ(ersterUnterschied(*geklippt, *gelaufen), "")
                << "radius " << r << " centre " << lage(cx, cy);
        }
    }
}

TEST(Ausschnitt, ClippedRectangleSetsThePointsOfTheWalk) {
    const Ganzzahl groessen[] = {-100000, -3, -1, 0, 1, 5, 399, 400, 499, 500, 4000, 100000};
    for (const Ganzzahl b : groessen) {
        for (const Ganzzahl h : groessen) {
            for (const Ganzzahl x : eckenUm(b)) {
                for (const Ganzzahl y : {Ganzzahl{0}, Ganzzahl{250}, differenz(100, h),
                                         differenz(INT64_MAX, h / 2), INT64_MIN}) {
                    // The walk: every column and row from corner to corner.
                    auto gelaufen = NewMatrix();
                    const Ganzzahl rechts = summe(x, b);
                    const Ganzzahl unten = summe(y, h);
                    if (b >= 0 && rechts >= x) {
                        for (Ganzzahl i = x;; ++i) {
                            gelaufen->setzePunkt(i, y);
                            gelaufen->setzePunkt(i, unten);
                            if (i == rechts) break;
                        }
                    }
                    if (h >= 0 && unten >= y) {
                        for (Ganzzahl j = y;; ++j) {
                            gelaufen->setzePunkt(x, j);
                            gelaufen->setzePunkt(rechts, j);
                            if (j == unten) break;
                        }
                    }
                    auto geklippt = NewMatrix();
                    Rechteck(x, y, b, h).Zeichnen(*geklippt);
                    EXPECT_EQ(ersterUnterschied(*geklippt, *gelaufen), "")
                        << "rectangle at " << lage(x, y) << " size " << lage(b, h);
                }
            }
        }
    }
}

TEST(Ausschnitt, ClippedLineSetsThePointsAndHitsOfTheWalk) {
    struct Versatz {
        Ganzzahl breite;
        Ganzzahl hoehe;
    };
    // Shallow and steep, both signs, equal offsets, and the smallest value, whose magnitude
    // stays negative and makes the walk's error term wrap around.
    const Versatz versaetze[] = {
        {0, 0},
        {5, 2},
        {-3, 1},
        {1500, 0},
        {0, -1500},
        {1500, 1500},
        {-2000, 2000},
        {3001, 1000},
        {-1000, 3001},
        {100000, 99999},
        {99999, -100000},
        {100000, 1},
        {-7, 100000},
        {65536, 12345},
        {-40000, -39999},
        {INT64_MIN, 5},
        {INT64_MIN, 3000},
        {INT64_MIN, -100000},
        {2500, INT64_MIN},
        {-100000, INT64_MIN},
        {INT64_MIN, INT64_MIN},
        {INT64_MIN, 0},
    };
    std::mt19937_64 zufall(7);
    for (const Versatz& v : versaetze) {
        // The fast offset is below 2^17 (or the walk is empty), so the walk is short.
        const Ganzzahl b = v.breite == INT64_MIN ? 0 : v.breite;
        const Ganzzahl h = v.hoehe == INT64_MIN ? 0 : v.hoehe;
        std::vector<std::pair<Ganzzahl, Ganzzahl>> starts;
        for (const Ganzzahl x : eckenUm(b < 0 ? -b : b))
            for (const Ganzzahl y :
                 {Ganzzahl{0}, Ganzzahl{100}, -h / 2 + 250, -h - 2, INT64_MAX - 300, INT64_MIN + 1})
                starts.push_back({x, y});
        for (const auto& [x, y] : starts) {
            const std::string fall = "line from " + lage(x, y) + " by " + lage(v.breite, v.hoehe);
            auto gelaufen = NewMatrix();
            auto geklippt = NewMatrix();
            linieSchrittweiseZeichnen(x, y, v.breite, v.hoehe, *gelaufen);
            linieGeklipptZeichnen(x, y, v.breite, v.hoehe, *geklippt);
            ASSERT_EQ(ersterUnterschied(*geklippt, *gelaufen), "") << fall;

            // Hit tests beside the walk's own points (hits and near misses) and anywhere. A miss
            // walks the whole line, so long lines are asked from a few starts only.
            const bool lang = (b < 0 ? -b : b) > 5000 || (h < 0 ? -h : h) > 5000;
            if (lang && (x != starts.front().first || y % 100 != 0)) continue;
            const std::vector<Linienpunkt> punkte = Linie(x, y, v.breite, v.hoehe).Linienpunkte();
            std::vector<Linienpunkt> fragen;
            for (std::size_t i = 0; i < punkte.size(); i += 1 + punkte.size() / 12)
                for (Ganzzahl dx = -2; dx <= 2; ++dx)
                    for (Ganzzahl dy = -2; dy <= 2; ++dy)
                        fragen.push_back({summe(punkte[i].X, dx), summe(punkte[i].Y, dy)});
            for (int i = 0; i < 8; ++i)
                fragen.push_back(
                    {static_cast<Ganzzahl>(zufall()), static_cast<Ganzzahl>(zufall())});
            for (const Linienpunkt& f : fragen) {
                ASSERT_EQ(linieGeklipptEnthaelt(x, y, v.breite, v.hoehe, f.X, f.Y),
                          linieSchrittweiseEnthaelt(x, y, v.breite, v.hoehe, f.X, f.Y))
                    << fall << ", asked at " << lage(f.X, f.Y);
            }
        }
    }
}

TEST(Ausschnitt, HugeFiguresDrawOnlyWhatTheMatrixShows) {
    // Walking any of these would take longer than anyone waits; the clipped drawing sets the
    // points that lie on the matrix, as the plain stepping would.
    struct Fall {
        std::string name;
        std::shared_ptr<Geo> figur;
        std::size_t punkte;
    };
    const Fall faelle[] = {
        // The top row of the outline runs across the matrix, at y = 0 and beyond it downwards
        // by 5 rows the bottom one.
        {"rectangle of largest width", NewRechteck(0, 0, INT64_MAX, 5), 400 + 400 + 4},
        {"rectangle of largest height", NewRechteck(0, 0, 7, INT64_MAX), 500 + 500 + 6},
        {"line of largest length", NewLinie(0, 0, INT64_MAX, 0), 400},
        {"line of largest height", NewLinie(3, 0, 0, INT64_MAX), 500},
        // Its centre is far off; every pass lies beyond the matrix.
        {"circle of largest radius", NewKreis(0, 0, INT64_MAX), 0},
        // The smallest x offset with the largest y one: the error term wraps at every step,
        // and for the first 2^62 steps every step is diagonal, so the line leaves the matrix
        // at its left edge after 400 points.
        {"line with the smallest offset", NewLinie(399, 0, INT64_MIN, INT64_MAX), 400},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(gezeichnet(*f.figur).size(), f.punkte) << f.name;
    }
    // A circle of radius 10^15 whose leftmost point is (0, 250): within the matrix its outline
    // is a straight run down column 0.
    const Ganzzahl r = 1'000'000'000'000'000;
    const Lagen bogen = gezeichnet(Kreis(0, 250 - r, r));
    ASSERT_FALSE(bogen.empty());
    for (const Lage& l : bogen) EXPECT_EQ(l.first, 0) << lage(l.first, l.second);
    EXPECT_EQ(bogen.size(), 500u);
}

}  // namespace
}  // namespace wirktafel
