#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "wirktafel/Malflaeche.h"

namespace wirktafel {
namespace {

constexpr std::uint32_t schwarzPixel = 0xff000000u;
constexpr std::uint32_t weissPixel = 0xffffffffu;
constexpr std::uint32_t unberuehrt = 0x12345678u;  // a pixel the image must not write

// A surface whose points are written directly into Punkte, as a program may do: a mix of
// scattered points, a dense corner and whole runs, so that both colours meet at every zoom.
std::shared_ptr<Malflaeche> gemischteFlaeche() {
    auto mal = NewMalflaeche();
    std::uint32_t zufall = 12345;
    for (std::size_t x = 0; x < MatrixBreite; ++x) {
        for (std::size_t y = 0; y < MatrixHoehe; ++y) {
            zufall = zufall * 1103515245u + 12345u;
            const bool ecke = x >= 380 && y >= 470;
            const bool streifen = y % 50 < 3;
            mal->Matrix->Punkte[x][y] = ecke || (!streifen && (zufall >> 16) % 3 == 0);
        }
    }
    return mal;
}

struct Bild {
    int w, h;
    std::ptrdiff_t schritt;
    std::vector<std::uint32_t> pixel;

    // rand: pixels of padding after each row, as QImage may have; without, the rows lie
    // together and the image may fill several in one go.
    Bild(int breite, int hoehe, int rand = 3)
        : w(breite),
          h(hoehe),
          schritt(breite + rand),
          pixel(static_cast<std::size_t>(schritt * hoehe), unberuehrt) {}

    std::uint32_t bei(int xx, int yy) const {
        return pixel[static_cast<std::size_t>(yy * schritt + xx)];
    }
};

std::uint32_t erwartet(const Malflaeche& mal, int xx, int yy, const Bild& b) {
    return mal.zeichnen(xx, yy, b.w, b.h) == Schwarz ? schwarzPixel : weissPixel;
}

// Counts the pixels of b that differ from what they should be: inside the part what the pixel
// function gives, outside it (and in the padding) untouched. Names the first wrong pixel.
int falschePixel(const Malflaeche& mal, const Bild& b, Kasten teil, std::string& erster) {
    int falsch = 0;
    for (int yy = 0; yy < b.h; ++yy) {
        for (int xx = 0; xx < b.schritt; ++xx) {
            const bool innen =
                xx < b.w && xx >= teil.x0 && xx <= teil.x1 && yy >= teil.y0 && yy <= teil.y1;
            const std::uint32_t soll = innen ? erwartet(mal, xx, yy, b) : unberuehrt;
            const std::uint32_t ist = b.pixel[static_cast<std::size_t>(yy * b.schritt + xx)];
            if (ist != soll && falsch++ == 0) {
                std::ostringstream text;
                text << "first at pixel (" << xx << ", " << yy << "): " << std::hex << ist
                     << " instead of " << soll;
                erster = text.str();
            }
        }
    }
    return falsch;
}

TEST(Flaechenbild, WholeImageIsThePixelFunctionAtEveryZoom) {
    auto mal = gemischteFlaeche();
    struct Fall {
        float zoom;
        int w, h;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float unendlich = std::numeric_limits<float>::infinity();
    const Fall faelle[] = {
        {1, 400, 500},      {1, 1920, 1080},     {0.5f, 400, 500}, {1.1f, 400, 500},
        {1.5f, 400, 500},   {2, 400, 500},       {3, 400, 500},    {3.7f, 400, 500},
        {3.7f, 1920, 1080}, {0.1f, 300, 200},    {0.7f, 403, 351}, {1.2100000f, 487, 605},
        {29.9f, 401, 37},   {1.5f, 7, 3},        {0.3f, 1, 1},     {1, 3, 700},
        {1, 399, 499},      {2.5f, 1001, 1251},  {0, 50, 50},      {-1, 30, 30},
        {nan, 20, 20},      {unendlich, 20, 20},
    };
    for (const Fall& f : faelle) {
        mal->Zoom = f.zoom;
        Bild b(f.w, f.h);
        mal->Bildmalen(b.pixel.data(), f.w, f.h, b.schritt);
        std::string erster;
        EXPECT_EQ(falschePixel(*mal, b, {0, 0, f.w, f.h}, erster), 0)
            << "zoom " << f.zoom << ", " << f.w << " by " << f.h << ", " << erster;
    }
}

TEST(Flaechenbild, RowsThatLieTogetherAndOddWidthsGiveThePixelFunction) {
    // No padding: runs of rows off the matrix, or blank like them, are filled in one go. Widths
    // that are no multiple of 4, 8 or 16 leave pixels after the last whole group of eight; odd
    // paddings make rows start anywhere. Blank boards and boards with points everywhere too.
    auto gemischt = gemischteFlaeche();
    auto leer = NewMalflaeche();
    auto voll = NewMalflaeche();
    for (auto& spalte : voll->Matrix->Punkte)
        for (auto& punkt : spalte) punkt = true;
    struct Fall {
        const char* flaeche;
        std::shared_ptr<Malflaeche> mal;
        float zoom;
        int w, h, rand;
    };
    const Fall faelle[] = {
        {"mixed", gemischt, 1, 400, 500, 0},      {"mixed", gemischt, 1, 1920, 1080, 0},
        {"mixed", gemischt, 0.5f, 400, 500, 0},   {"mixed", gemischt, 1.1f, 403, 561, 0},
        {"mixed", gemischt, 3.7f, 1921, 1083, 0}, {"mixed", gemischt, 2, 17, 1200, 0},
        {"mixed", gemischt, 1.5f, 405, 780, 1},   {"mixed", gemischt, 0.7f, 9, 400, 5},
        {"mixed", gemischt, 1, 401, 502, 0},      {"mixed", gemischt, 0.3f, 123, 181, 7},
        {"blank", leer, 1, 400, 500, 0},          {"blank", leer, 1.1f, 997, 601, 0},
        {"blank", leer, 0.5f, 31, 260, 1},        {"blank", leer, 3.7f, 1920, 1080, 0},
        {"full", voll, 1, 400, 500, 0},           {"full", voll, 1.1f, 450, 570, 0},
        {"full", voll, 0.5f, 205, 253, 2},        {"full", voll, 2.5f, 1003, 1251, 0},
    };
    for (const Fall& f : faelle) {
        f.mal->Zoom = f.zoom;
        Bild b(f.w, f.h, f.rand);
        f.mal->Bildmalen(b.pixel.data(), f.w, f.h, b.schritt);
        std::string erster;
        EXPECT_EQ(falschePixel(*f.mal, b, {0, 0, f.w, f.h}, erster), 0)
            << f.flaeche << " board, zoom " << f.zoom << ", " << f.w << " by " << f.h
            << ", padding " << f.rand << ", " << erster;
    }
}

TEST(Flaechenbild, PartGivesTheWholeImagesPixelsThereAndLeavesTheRest) {
    auto mal = gemischteFlaeche();
    const float zooms[] = {1, 0.5f, 1.1f, 1.5f, 2, 3.7f};
    // Each part at its top-left pixel with its width and height.
    struct Teil {
        Ganzzahl x, y, w, h;
    };
    const Teil teile[] = {
        {0, 0, 430, 520},      // all of it
        {13, 7, 50, 40},       // starting inside a byte of points
        {8, 16, 64, 1},        // one row, on whole bytes
        {390, 100, 30, 60},    // across the matrix's right edge at zoom 1
        {0, 495, 430, 25},     // across its bottom edge and the frame row
        {0, 140, 430, 20},     // whole rows across a blank stripe
        {5, 146, 425, 9},      // a blank stripe, the rows apart
        {399, 0, 1, 520},      // one column: the frame's at zoom 1
        {410, 10, 20, 20},     // beyond the matrix at zoom 1
        {-20, -30, 60, 70},    // partly before the image: cut
        {420, 500, 100, 100},  // partly beyond the image: cut
        {500, 10, 10, 10},     // wholly beyond it: nothing
        {40, 40, 0, 10},       // empty
        {40, 40, -5, 10},      // negative size: empty
    };
    for (const float zoom : zooms) {
        mal->Zoom = zoom;
        for (const Teil& t : teile) {
            const Kasten teil{t.x, t.y, t.x + t.w - 1, t.y + t.h - 1};
            for (const int rand : {3, 0}) {
                Bild b(430, 520, rand);
                mal->Bildmalen(b.pixel.data(), b.w, b.h, b.schritt, teil);
                std::string erster;
                EXPECT_EQ(falschePixel(*mal, b, teil, erster), 0)
                    << "zoom " << zoom << ", part at (" << t.x << ", " << t.y << ") of " << t.w
                    << " by " << t.h << ", padding " << rand << ", " << erster;
            }
        }
    }
}

TEST(Flaechenbild, RepaintingThePartAChangeCoversGivesTheNewWholeImage) {
    // As the window does after a drag step: the old image, then only the rectangle around the
    // points that changed made again.
    for (const float zoom : {1.0f, 1.1f, 2.0f, 0.5f}) {
        auto mal = gemischteFlaeche();
        mal->Zoom = zoom;
        Bild alt(430, 520);
        mal->Bildmalen(alt.pixel.data(), alt.w, alt.h, alt.schritt);
        for (std::size_t x = 100; x < 141; ++x) {
            mal->Matrix->Punkte[x][200] = !mal->Matrix->Punkte[x][200];
            mal->Matrix->Punkte[x][240] = true;
        }
        // The pixels that show points 100 to 140 across and 200 to 240 down.
        const auto pixelVon = [&](int punkt) {
            return static_cast<Ganzzahl>(std::ceil(punkt * zoom));
        };
        const Kasten teil{pixelVon(100) - 1, pixelVon(200) - 1, pixelVon(141), pixelVon(241)};
        mal->Bildmalen(alt.pixel.data(), alt.w, alt.h, alt.schritt, teil);
        Bild neu(430, 520);
        mal->Bildmalen(neu.pixel.data(), neu.w, neu.h, neu.schritt);
        int falsch = 0;
        for (std::size_t i = 0; i < alt.pixel.size(); ++i) falsch += alt.pixel[i] != neu.pixel[i];
        EXPECT_EQ(falsch, 0) << "zoom " << zoom;
    }
}

TEST(Flaechenbild, ShowsPointsWrittenDirectlyIntoTheMatrix) {
    struct Fall {
        float zoom;
        int xx, yy;  // a pixel that shows point (50, 60)
    };
    const Fall faelle[] = {{1, 50, 60}, {2, 101, 121}, {0.5f, 25, 30}, {3.7f, 185, 222}};
    for (const Fall& f : faelle) {
        auto mal = NewMalflaeche();
        mal->Zoom = f.zoom;
        Bild b(400, 500);
        mal->Bildmalen(b.pixel.data(), b.w, b.h, b.schritt);
        EXPECT_EQ(b.bei(f.xx, f.yy), weissPixel) << "zoom " << f.zoom << ", blank";
        mal->Matrix->Punkte[50][60] = true;
        EXPECT_EQ(mal->zeichnen(f.xx, f.yy, b.w, b.h), Schwarz) << "zoom " << f.zoom;
        mal->Bildmalen(b.pixel.data(), b.w, b.h, b.schritt);
        EXPECT_EQ(b.bei(f.xx, f.yy), schwarzPixel) << "zoom " << f.zoom << ", whole image";
        Bild teil(400, 500);
        mal->Bildmalen(teil.pixel.data(), teil.w, teil.h, teil.schritt, {f.xx, f.yy, f.xx, f.yy});
        EXPECT_EQ(teil.bei(f.xx, f.yy), schwarzPixel) << "zoom " << f.zoom << ", one pixel";
    }
}

}  // namespace
}  // namespace wirktafel
