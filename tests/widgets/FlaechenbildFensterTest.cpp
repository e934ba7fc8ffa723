// What the window shows is the pixel function's picture, whatever state the matrix is in.
#include <gmock/gmock.h>

#include <QTest>

#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {
namespace {

// How many pixels of the widget's image differ from the pixel function.
int abweichendePixel(const Tafelfenster& fenster, const Malflaeche& mal) {
    const QImage& bild = fenster.flaeche->bild();
    int falsch = 0;
    for (int yy = 0; yy < bild.height(); ++yy) {
        for (int xx = 0; xx < bild.width(); ++xx) {
            const QRgb soll = mal.zeichnen(xx, yy, bild.width(), bild.height()) == Schwarz
                                  ? 0xff000000u
                                  : 0xffffffffu;
            falsch += bild.pixel(xx, yy) != soll;
        }
    }
    return falsch;
}

TEST(Flaechenbild, WindowShowsPointsWrittenIntoTheMatrixByHand) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster.flaeche->bild().isNull(); }));
    ASSERT_EQ(fenster.flaeche->bild().pixel(50, 60), 0xffffffffu);
    {
        auto lock = tafel.Mal->Sperren();
        tafel.Mal->Matrix->Punkte[50][60] = true;
        for (std::size_t x = 200; x < 260; ++x) tafel.Mal->Matrix->Punkte[x][300] = true;
    }
    tafel.Mal->Repaint();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fenster.flaeche->bild().pixel(50, 60) == 0xff000000u; }));
    auto lock = tafel.Mal->Sperren();
    EXPECT_EQ(abweichendePixel(fenster, *tafel.Mal), 0);
    lock.unlock();
    fenster.trennen();
}

}  // namespace
}  // namespace wirktafel
