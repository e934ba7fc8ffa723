/*
 * Starts the click-tally program in an X session and checks it from outside, by a photo of the
 * screen and the process's exit status. No count is typed, so the surface must still be empty. The
 * order matters: the window has to be found before its rectangle can limit the search for the
 * frame, and photographed before it is closed.
 */
#include <gmock/gmock.h>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;

// Checks that the surface shows as a white field with a one-pixel black frame, exactly 400 by
// 500 pixels, and gives its rectangle.
void erwarteLeereFlaeche(const QImage& foto, const QRect& fenster, const QString& name) {
    foto.save(fotoOrdner() + "/" + name + ".png");
    const QRect rahmen = schwarzerRahmen(foto, fenster);
    // A failed assertion leaves only this function, so the test still closes the window and checks
    // the exit status.
    ASSERT_EQ(rahmen.size(), QSize(400, 500))
        << name.toStdString() << ": frame at " << rahmen.x() << "," << rahmen.y();
    int falsch = 0;
    for (int y = rahmen.top(); y <= rahmen.bottom(); ++y) {
        for (int x = rahmen.left(); x <= rahmen.right(); ++x) {
            const bool amRand = x == rahmen.left() || x == rahmen.right() || y == rahmen.top() ||
                                y == rahmen.bottom();
            const QRgb erwartet = amRand ? 0x000000 : 0xffffff;
            if ((foto.pixel(x, y) & 0xffffff) != erwartet) ++falsch;
        }
    }
    EXPECT_EQ(falsch, 0) << name.toStdString() << ": pixels that are neither frame nor white";
}

TEST(Fenster, ProgramShowsFramedSurfaceAndEndsWithStatusZeroWhenClosed) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    auto programm = x.starten(KLICKSPUR_PFAD);
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value()) << "no window titled Wirktafel";
    const QRect rechteck = x.fensterRechteck(*fenster);
    erwarteLeereFlaeche(x.ruhigesFoto(), rechteck, "leere-tafel");

    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*programm, milliseconds(3000)), std::optional<int>(0));
}

}  // namespace
}  // namespace fenster
