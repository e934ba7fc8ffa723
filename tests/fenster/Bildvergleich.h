#pragma once

// Comparing a screenshot of the board's window with what a surface draws.

#include <gmock/gmock.h>

#include <QImage>
#include <QRect>

#include "XSitzung.h"
#include "wirktafel/Malflaeche.h"

namespace fenster {

// Whether the surface in foto, found by its black frame within fensterRechteck, is 400 by 500
// pixels and black exactly where erwartet's pixel function is black; the first five wrong pixels
// are named. Call it in ASSERT_NO_FATAL_FAILURE: a frame of another size ends the check.
inline void wieGezeichnet(const QImage& foto, const QRect& fensterRechteck,
                          const wirktafel::Malflaeche& erwartet) {
    const QRect rahmen = schwarzerRahmen(foto, fensterRechteck);
    ASSERT_EQ(rahmen.size(), QSize(400, 500));
    int falsch = 0;
    for (int py = 0; py < 500; ++py) {
        for (int px = 0; px < 400; ++px) {
            const bool schwarz =
                (foto.pixel(rahmen.left() + px, rahmen.top() + py) & 0xffffff) == 0;
            const bool soll = erwartet.zeichnen(px, py, 400, 500) == wirktafel::Schwarz;
            if (schwarz != soll && ++falsch <= 5) {
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") is "
                              << (schwarz ? "black" : "not black");
            }
        }
    }
    EXPECT_EQ(falsch, 0);
}

}  // namespace fenster
