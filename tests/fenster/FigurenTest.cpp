/*
 * Compares a photo of the probe program's window with a matrix that the same figurenprobeZeichnen
 * draws in this process, then closes the window and expects status 0.
 */
#include <gmock/gmock.h>

#include "Bildvergleich.h"
#include "Figurenprobe.h"
#include "XSitzung.h"

namespace fenster {
namespace {

TEST(Figuren, WindowShowsOnePointOutlinesOnePointPerPixel) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    auto probe = x.starten(FIGURENPROBE_PFAD);
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());
    const QImage foto = x.ruhigesFoto();
    foto.save(fotoOrdner() + "/figuren.png");

    auto erwartet = wirktafel::NewMalflaeche();
    figurenprobeZeichnen(erwartet);
    // A fatal failure in a helper leaves only the helper; the macro makes it end this test too.
    ASSERT_NO_FATAL_FAILURE(wieGezeichnet(foto, x.fensterRechteck(*fenster), *erwartet));
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe), std::optional<int>(0));
}

}  // namespace
}  // namespace fenster
