/*
 * Checks the drawing surface in two halves. The first follows figures into it: which ones it
 * keeps, when they reach the matrix and how often the raster is refreshed. The second checks the
 * colour of single image pixels, which depends on the zoom, the matrix and a black frame, and then
 * holds the whole-image fill to the same answers. Each test makes its own surface, so no points or
 * zoom carry over between tests.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "Eingabeprotokoll.h"
#include "tests/kern/Punktmengen.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Punkt.h"

namespace wirktafel {
namespace {

using NurPosition = test::Einverstanden;
using ZaehlRaster = test::Zaehlraster;

// Shared ownership lets a test keep its handle and move a figure that the surface already holds.
std::shared_ptr<Punkt> punkt(Ganzzahl x, Ganzzahl y) {
    return std::make_shared<Punkt>(x, y);
}

TEST(Malflaeche, StartsBlankWithNothingHeldAtZoomOne) {
    auto mal = NewMalflaeche();
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 0u);
    EXPECT_TRUE(mal->Objekte.empty());
    EXPECT_TRUE(mal->Klickbar.empty());
    EXPECT_TRUE(mal->Tasteninteressiert.empty());
    EXPECT_EQ(mal->Selektiert, nullptr);
    EXPECT_FALSE(mal->DragEv.has_value());
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(mal->DragX, 0);
    EXPECT_EQ(mal->DragY, 0);
    EXPECT_EQ(mal->Zoom, 1.0f);
    // With no raster set, adding and redrawing must still work; many tests below rely on that.
    EXPECT_EQ(mal->Raster, nullptr);
    EXPECT_EQ(mal->Zoomfeld, nullptr);
}

TEST(Malflaeche, HinzuDrawsOnlyTheNewFigureUntilTheNextFullRedraw) {
    auto mal = NewMalflaeche();
    auto raster = std::make_shared<ZaehlRaster>();
    mal->SetzeRaster(raster);

    auto bewegt = punkt(10, 10);
    mal->Hinzu(bewegt);
    EXPECT_TRUE(mal->Matrix->IstGesetzt(10, 10));
    EXPECT_EQ(raster->auffrischungen, 1);

    // Changes the figure alone. The surface is not told, so the matrix keeps the old point until
    // NeuZeichen draws everything again.
    bewegt->SetX(20);
    mal->Hinzu(punkt(30, 30));
    EXPECT_TRUE(mal->Matrix->IstGesetzt(10, 10)) << "the moved figure still shows at its old place";
    EXPECT_FALSE(mal->Matrix->IstGesetzt(20, 10)) << "Hinzu must not redraw the other figures";
    EXPECT_TRUE(mal->Matrix->IstGesetzt(30, 30));

    // Holding on to the old matrix keeps it alive, so its points can still be read after the
    // redraw and its address cannot be reused for the new one.
    const auto alteMatrix = mal->Matrix;
    mal->NeuZeichen();
    EXPECT_NE(mal->Matrix, alteMatrix) << "a full redraw starts from a new matrix";
    EXPECT_TRUE(alteMatrix->IstGesetzt(10, 10)) << "the old matrix is dropped, not cleared";
    EXPECT_FALSE(mal->Matrix->IstGesetzt(10, 10));
    EXPECT_TRUE(mal->Matrix->IstGesetzt(20, 10));
    EXPECT_TRUE(mal->Matrix->IstGesetzt(30, 30));
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 2u);
    // One refresh for each of the two Hinzu calls and one for NeuZeichen; SetzeRaster itself adds
    // none.
    EXPECT_EQ(raster->auffrischungen, 3);
}

TEST(Malflaeche, FigureWhollyOffTheMatrixIsKeptAndRefreshesButSetsNothing) {
    auto mal = NewMalflaeche();
    auto raster = std::make_shared<ZaehlRaster>();
    mal->SetzeRaster(raster);
    mal->Hinzu(punkt(-5, 700));
    EXPECT_EQ(mal->Objekte.size(), 1u);
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 0u);
    EXPECT_EQ(raster->auffrischungen, 1);
}

// The name is no key: a second element called A neither replaces the first nor is refused, and
// both stay in the order they were added.
TEST(Malflaeche, ElementsOfTheSameNameAreBothKeptAndDrawn) {
    auto mal = NewMalflaeche();
    auto empfaenger = std::make_shared<NurPosition>();
    mal->NeuesElementHinzu(empfaenger, "A", punkt(1, 2));
    mal->NeuesElementHinzu(empfaenger, "A", punkt(3, 4));
    ASSERT_EQ(mal->Klickbar.size(), 2u);
    EXPECT_EQ(mal->Klickbar[0]->Name, "A");
    EXPECT_EQ(mal->Klickbar[1]->Name, "A");
    EXPECT_TRUE(mal->Matrix->IstGesetzt(1, 2));
    EXPECT_TRUE(mal->Matrix->IstGesetzt(3, 4));
}

TEST(Malflaeche, NullFiguresAndReceiversAreIgnored) {
    auto mal = NewMalflaeche();
    mal->Hinzu(nullptr);
    mal->NeuesElementHinzu(std::make_shared<NurPosition>(), "ohne Figur", nullptr);
    // Without a receiver the figure is dropped too, rather than kept as a plain one that cannot be
    // clicked.
    mal->NeuesElementHinzu(nullptr, "ohne Empfaenger", punkt(1, 1));
    mal->NeuerKreisInteraktiv(nullptr, "ohne Empfaenger", 10, 10, 5);
    EXPECT_TRUE(mal->Objekte.empty());
    EXPECT_TRUE(mal->Klickbar.empty());
    // The redraw goes over whatever was kept, so a null entry that had slipped in would show up
    // here.
    mal->NeuZeichen();
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 0u);
}

TEST(Malflaeche, VerschiebbarTextFormJoinsNameFigureAndReceiver) {
    auto element = NewVerschiebbar(punkt(3, -4), "K7", std::make_shared<NurPosition>());
    EXPECT_EQ(element->String(), "Verschiebbar: K7 Punkt: 3 -4 MausInterface");
}

struct Pixelfall {
    float zoom;
    Ganzzahl xx, yy;
    bool schwarz;
};

// The frame is columns 0 and 399 and rows 0 and 499, each running on without end: (450, 0) is
// black, yet (450, 10) is white. It belongs to the pixel function and sets no points in the
// matrix.
TEST(Pixelfunktion, NewSurfaceIsWhiteInsideABlackFrameThatRunsOnBeyondTheMatrix) {
    auto mal = NewMalflaeche();
    const Pixelfall faelle[] = {
        {1, 0, 0, true},
        {1, 200, 0, true},
        {1, 200, 499, true},
        {1, 0, 250, true},
        {1, 399, 250, true},
        {1, 1, 1, false},
        {1, 398, 498, false},
        {1, 200, 250, false},
        {1, 450, 0, true},
        {1, 450, 10, false},
        {1, 10, 600, false},
        {1, 399, 600, true},
        {1, 0, 520, true},
        {1, 400, 250, false},
        {1, 200, 500, false},
        {1, 900, 499, true},
        // At zoom 0.5 only every second point shows, so the odd columns and rows of the frame
        // (399 and 499) never do; rows and columns 0 still run on beyond the matrix.
        {0.5f, 0, 10, true},
        {0.5f, 300, 0, true},
        {0.5f, 0, 300, true},
        {0.5f, 199, 10, false},
        {0.5f, 10, 249, false},
        {0.5f, 200, 10, false},
    };
    for (const Pixelfall& f : faelle) {
        mal->Zoom = f.zoom;
        EXPECT_EQ(mal->zeichnen(f.xx, f.yy, 400, 500), f.schwarz ? Schwarz : Weiss)
            << "zoom " << f.zoom << " pixel (" << f.xx << ", " << f.yy << ")";
    }
}

TEST(Pixelfunktion, PixelShowsThePointAtItsPositionDividedByTheZoom) {
    struct Fall {
        float zoom;
        Ganzzahl xx, yy, x, y;
    };
    // The quotient is cut off, not rounded: at zoom 1.5 pixel 1 gives 0.67 and shows point 0, and
    // at 3.7 pixel 200 gives 54.05 and shows 54.
    const Fall faelle[] = {
        {2, 3, 5, 1, 2},    {0.5f, 3, 5, 6, 10}, {1.5f, 0, 0, 0, 0},       {1.5f, 1, 1, 0, 0},
        {1.5f, 2, 2, 1, 1}, {1, 17, 33, 17, 33}, {3.7f, 100, 200, 27, 54},
    };
    for (const Fall& f : faelle) {
        auto mal = NewMalflaeche();
        mal->Zoom = f.zoom;
        // Before the point is added the pixel must be white, so that the black below comes from
        // the point. Points in row or column 0 are black already because of the frame.
        EXPECT_EQ(mal->zeichnen(f.xx, f.yy, 0, 0), f.x == 0 || f.y == 0 ? Schwarz : Weiss);
        mal->Hinzu(punkt(f.x, f.y));
        EXPECT_EQ(mal->zeichnen(f.xx, f.yy, 0, 0), Schwarz)
            << "zoom " << f.zoom << ": pixel (" << f.xx << ", " << f.yy << ") should show point ("
            << f.x << ", " << f.y << ")";
        // Checks that the pixel does not show the diagonal neighbour instead. Coordinate 0 is left
        // out because the frame blackens the pixel anyway, and 1 because the neighbour would lie
        // on the frame.
        if (f.x > 1 && f.y > 1) {
            auto daneben = NewMalflaeche();
            daneben->Zoom = f.zoom;
            daneben->Hinzu(punkt(f.x - 1, f.y - 1));
            EXPECT_EQ(daneben->zeichnen(f.xx, f.yy, 0, 0), Weiss) << "zoom " << f.zoom;
        }
    }
}

TEST(Pixelfunktion, NullSurfaceIsBlack) {
    EXPECT_EQ(zeichnen(nullptr, 0, 0, 10, 10), Schwarz);
    EXPECT_EQ(zeichnen(nullptr, 150, 250, 400, 500), Schwarz);
    auto mal = NewMalflaeche();
    // The same pixel is white on a real surface, so the black above is due to the null pointer and
    // not to the frame.
    EXPECT_EQ(zeichnen(mal.get(), 150, 250, 400, 500), Weiss);
}

TEST(Pixelfunktion, WholeImageFillGivesWhatThePixelFunctionGives) {
    auto mal = NewMalflaeche();
    // A scatter of points and a filled corner, so that both colours appear everywhere.
    for (Ganzzahl i = 0; i < 400; i += 7) mal->Hinzu(punkt(i, (i * 13) % 500));
    // Fills the 20 by 20 corner that ends at (399, 499), the last point of the matrix.
    for (Ganzzahl x = 380; x < 400; ++x)
        for (Ganzzahl y = 480; y < 500; ++y) mal->Hinzu(punkt(x, y));
    struct Fall {
        float zoom;
        int w, h;
    };
    const Fall faelle[] = {{1, 400, 500},    {1, 1920, 1080}, {3.7f, 400, 500}, {0.1f, 300, 200},
                           {29.9f, 401, 37}, {1.5f, 7, 3},    {0.3f, 1, 1}};
    for (const Fall& f : faelle) {
        mal->Zoom = f.zoom;
        // Counted in pixels, not bytes: pixel (xx, yy) is at yy * schritt + xx.
        const std::ptrdiff_t schritt = f.w + 3;  // rows with padding, as QImage may have
        // The filler is neither of the two colours, so a pixel left unwritten counts as wrong, and
        // so does padding that was written to.
        std::vector<std::uint32_t> bild(static_cast<std::size_t>(schritt * f.h), 0x12345678);
        mal->Bildmalen(bild.data(), f.w, f.h, schritt);
        // Mistakes are summed up and checked once per image, as the largest has over two million
        // pixels and could otherwise flood the output.
        int falsch = 0;
        for (int yy = 0; yy < f.h; ++yy) {
            for (int xx = 0; xx < f.w; ++xx) {
                const std::uint32_t erwartet =
                    mal->zeichnen(xx, yy, f.w, f.h) == Schwarz ? 0xff000000u : 0xffffffffu;
                falsch += bild[static_cast<std::size_t>(yy * schritt + xx)] != erwartet;
            }
            for (int xx = f.w; xx < schritt; ++xx) {
                falsch += bild[static_cast<std::size_t>(yy * schritt + xx)] != 0x12345678u;
            }
        }
        EXPECT_EQ(falsch, 0) << "zoom " << f.zoom << ", " << f.w << " by " << f.h;
    }
}

}  // namespace
}  // namespace wirktafel
