#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QThread>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;

bool schwarz(const QImage& bild, int x, int y) {
    return (bild.pixel(x, y) & 0xffffff) == 0;
}

// A screenshot once pruefen holds for it, or the last one taken when frist ran out.
template <typename Pruefung>
QImage fotoSobald(XSitzung& x, Pruefung pruefen, milliseconds frist = milliseconds(5000)) {
    QElapsedTimer uhr;
    uhr.start();
    QImage bild = x.foto();
    while (!pruefen(bild) && uhr.elapsed() < frist.count()) {
        QThread::msleep(100);
        bild = x.foto();
    }
    return bild;
}

TEST(Zoom, TwoTypedIntoTheZoomFieldShowsEachPointAsTwoByTwoPixels) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    // A German user: the factor is still read with a decimal point.
    QProcessEnvironment env = x.umgebung();
    env.insert("LANG", "de_DE.UTF-8");
    env.insert("LC_ALL", "de_DE.UTF-8");
    auto programm = x.starten(KLICKSPUR_PFAD, {}, env);
    // No circles: the board stays empty and the program does not wait on its console.
    programm->write("0\n");
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value()) << "no window titled Wirktafel";
    const QRect rechteck = x.fensterRechteck(*fenster);

    // At zoom 1 the frame marks out the surface: 400 by 500 pixels.
    const QImage vorher = x.ruhigesFoto();
    vorher.save(fotoOrdner() + "/zoom-1.png");
    const QRect flaeche = schwarzerRahmen(vorher, rechteck);
    ASSERT_EQ(flaeche.size(), QSize(400, 500))
        << "surface at " << flaeche.x() << "," << flaeche.y() << " before zooming";

    // The zoom field is the toolbar's last control, at the window's bottom right.
    const int feldX = rechteck.right() - 4 - 10;
    const int feldY = (flaeche.bottom() + rechteck.bottom()) / 2;
    ASSERT_TRUE(x.klick(feldX, feldY));
    ASSERT_TRUE(x.tippen("2"));

    // The frame's column 0 becomes two pixels wide once the image is made at zoom 2.
    const QImage foto = fotoSobald(x, [&](const QImage& bild) {
        return schwarz(bild, flaeche.left() + 1, flaeche.top() + 10);
    });
    foto.save(fotoOrdner() + "/zoom-2.png");

    // The surface keeps its 400 by 500 pixels and shows the matrix's top-left quarter: the top
    // and left frame lines two pixels thick, and no bottom or right line, since point column
    // 399 would lie at pixel 798 and row 499 at pixel 998.
    int falsch = 0;
    QPoint erstesFalsches;
    for (int y = flaeche.top(); y <= flaeche.bottom(); ++y) {
        for (int xx = flaeche.left(); xx <= flaeche.right(); ++xx) {
            const bool rahmen = xx - flaeche.left() < 2 || y - flaeche.top() < 2;
            const QRgb erwartet = rahmen ? 0x000000 : 0xffffff;
            if ((foto.pixel(xx, y) & 0xffffff) != erwartet && falsch++ == 0) {
                erstesFalsches = QPoint(xx - flaeche.left(), y - flaeche.top());
            }
        }
    }
    EXPECT_EQ(falsch, 0) << "pixels of the surface other than a two-pixel top and left line; "
                            "the first at "
                         << erstesFalsches.x() << "," << erstesFalsches.y();
    // Right of and below the surface there is no frame: the window's background is not black.
    for (int i = 0; i < 500; i += 50) {
        EXPECT_FALSE(schwarz(foto, flaeche.right() + 1, flaeche.top() + i)) << "right, row " << i;
    }
    for (int i = 0; i < 400; i += 50) {
        EXPECT_FALSE(schwarz(foto, flaeche.left() + i, flaeche.bottom() + 1)) << "below, col " << i;
    }

    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*programm, milliseconds(3000)), std::optional<int>(0));
}

}  // namespace
}  // namespace fenster
