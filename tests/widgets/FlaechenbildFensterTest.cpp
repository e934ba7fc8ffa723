// What the window shows is the pixel function's picture, whatever state the matrix is in.
#include <gmock/gmock.h>

#include <QTest>

#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {
namespace {

using detail::Flaechenzugang;

// A board with its window shown; the gate to the window's widgets shuts when the test ends.
class Flaechenbild : public ::testing::Test {
protected:
    void SetUp() override {
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    }
    void TearDown() override { fenster.trennen(); }

    // How many pixels of the widget's image differ from the pixel function, under the surface's
    // lock.
    int abweichendePixel() const;

    Wirktafel tafel;
    Tafelfenster fenster{tafel};
    Tafelwidget& flaeche = *fenster.flaeche;
};

int Flaechenbild::abweichendePixel() const {
    auto lock = tafel.Mal->Sperren();
    const Malflaeche& mal = *tafel.Mal;
    const QImage& bild = flaeche.bild();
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

TEST_F(Flaechenbild, WindowShowsPointsWrittenIntoTheMatrixByHand) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flaeche.bild().isNull(); }));
    ASSERT_EQ(flaeche.bild().pixel(50, 60), 0xffffffffu);
    {
        auto lock = tafel.Mal->Sperren();
        tafel.Mal->Matrix->Punkte[50][60] = true;
        for (std::size_t x = 200; x < 260; ++x) tafel.Mal->Matrix->Punkte[x][300] = true;
    }
    tafel.Mal->Repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return flaeche.bild().pixel(50, 60) == 0xff000000u; }));
    EXPECT_EQ(abweichendePixel(), 0);
}

TEST_F(Flaechenbild, AFigureTakenOffIsGoneFromTheWindowAndWhatItCrossedStays) {
    auto ball = NewKreis(100, 100, 50);  // centre (150, 150)
    tafel.Hinzu(ball);
    tafel.NeueLinie(0, 150, 399, 150);     // crosses the ball at (100, 150) and (200, 150)
    tafel.NeuesRechteck(140, 90, 20, 20);  // around the ball's top (150, 100)
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));
    ASSERT_EQ(flaeche.bild().pixel(150, 100), 0xff000000u) << "the ball's top shows";
    const auto voll = Flaechenzugang::VolleNeuzeichnungen(*tafel.Mal);

    tafel.Entfernen(ball);

    // Only the ball's box is made again: the pixels outside it must still be right.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));
    EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*tafel.Mal), voll)
        << "taken back, not drawn again in full";
    EXPECT_EQ(flaeche.bild().pixel(150, 100), 0xffffffffu) << "the ball's top";
    EXPECT_EQ(flaeche.bild().pixel(150, 200), 0xffffffffu) << "the ball's bottom";
    EXPECT_EQ(flaeche.bild().pixel(100, 150), 0xff000000u) << "where the line crossed it";
    EXPECT_EQ(flaeche.bild().pixel(140, 100), 0xff000000u) << "the rectangle it crossed";
    EXPECT_EQ(abweichendePixel(), 0);
}

// Counts the paints of one widget.
class Malzaehler : public QObject {
public:
    explicit Malzaehler(QObject* ziel) { ziel->installEventFilter(this); }
    int anzahl = 0;

protected:
    // Returning false passes the event on to the widget. Returning true would swallow the paint,
    // and the waits for nichtsVeraltet would lose the paint they depend on.
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) ++anzahl;
        return false;
    }
};

TEST_F(Flaechenbild, RefreshesBeforeThePaintAskForOneRepaintAndItShowsThemAll) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));
    QTest::qWait(100);

    EXPECT_TRUE(flaeche.teilVeraltet({10, 10, 20, 20})) << "the first refresh asks for a repaint";
    EXPECT_FALSE(flaeche.teilVeraltet({300, 400, 310, 410})) << "a second box, before the paint";
    EXPECT_FALSE(flaeche.bildVeraltet()) << "the whole image, before the paint";
    flaeche.veraltetesNeuMalen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));
    EXPECT_TRUE(flaeche.bildVeraltet()) << "the first refresh after the paint asks again";
    flaeche.veraltetesNeuMalen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));

    // A program that adds figures in a row, each with its refresh, with no event between them.
    Malzaehler zaehler(&flaeche);
    for (Ganzzahl i = 0; i < 300; ++i) tafel.NeuerKreis(i, (i * 7) % 450, 10 + i % 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));
    QTest::qWait(100);
    EXPECT_EQ(zaehler.anzahl, 1) << "300 refreshes before a paint";
    EXPECT_EQ(abweichendePixel(), 0);
}

// Handles the events already posted, a few rounds, but runs no timer: whatever waits for the end
// of a frame stays waiting. True once nothing is stale.
bool ohneTimerGemalt(const Tafelwidget& flaeche) {
    for (int runde = 0; runde < 5 && !flaeche.nichtsVeraltet(); ++runde)
        QCoreApplication::sendPostedEvents();
    return flaeche.nichtsVeraltet();
}

TEST_F(Flaechenbild, TheProgramsEndPaintsWhatIsStaleWithoutWaitingForTheFrame) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return flaeche.nichtsVeraltet(); }));

    // A paint begins a frame; a refresh right after it waits for the frame's end, unless the
    // program has ended meanwhile.
    tafel.NeuerKreis(10, 10, 5);
    flaeche.sofortNeuMalen();
    ASSERT_TRUE(ohneTimerGemalt(flaeche)) << "painted at once, within the frame";
    tafel.NeuerKreis(100, 100, 30);  // its refresh is queued for the window's thread
    const auto fertig = fenster.programmEndeMelder();
    fertig();
    EXPECT_TRUE(ohneTimerGemalt(flaeche)) << "the last circle painted at the program's end";
    EXPECT_EQ(abweichendePixel(), 0);

    // Once the gate to the widgets has shut, the call reaches nothing: what is stale then stays
    // so.
    fenster.trennen();
    flaeche.bildVeraltet();
    fertig();
    EXPECT_FALSE(ohneTimerGemalt(flaeche));
}

}  // namespace
}  // namespace wirktafel
