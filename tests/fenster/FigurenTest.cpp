/*
 * Compares the probe's window with a matrix that the test fills through the same
 * figurenprobeZeichnen, point by point. Photo pixels are read relative to the frame's top left
 * corner, so the window may lie anywhere on the screen. The size check comes first because the
 * loops rely on 400 by 500 points.
 */
#include <gmock/gmock.h>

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
    const QRect rahmen = schwarzerRahmen(foto, x.fensterRechteck(*fenster));
    ASSERT_EQ(rahmen.size(), QSize(400, 500));

    int falsch = 0;
    for (int py = 0; py < 500; ++py) {
        for (int px = 0; px < 400; ++px) {
            const bool schwarz =
                (foto.pixel(rahmen.left() + px, rahmen.top() + py) & 0xffffff) == 0;
            const bool soll = erwartet->zeichnen(px, py, 400, 500) == wirktafel::Schwarz;
            // falsch rises on mismatches only; the first five are reported by place, later ones
            // just counted.
            if (schwarz != soll && ++falsch <= 5) {
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") is "
                              << (schwarz ? "black" : "not black");
            }
        }
    }
    EXPECT_EQ(falsch, 0);
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe), std::optional<int>(0));
}

}  // namespace
}  // namespace fenster
