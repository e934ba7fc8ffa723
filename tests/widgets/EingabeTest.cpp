// The surface widget turns Qt's pointer, wheel and key events into the sequence of handler calls
// that the surface relies on. Driven with QTest's events on the real widget in its window.
#include <gmock/gmock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <ostream>

#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/qt/Tafelfenster.h"
#include "wirktafel/qt/Tastennamen.h"

namespace wirktafel {
namespace {

using test::Kasten;
using test::Log;
using test::Protokollempfaenger;
using test::Protokollzoomfeld;
using test::Tastenprotokoll;
using test::und;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

// A window with two box elements, A at (100, 100) and B at (200, 200), both 20 by 20, whose
// receivers share one log, and a keyboard receiver that logs into another.
struct Fenster {
    // The board must be declared before the window, which is built on it and destroyed before it.
    // The constructor below uses tafel.Mal without setting it, so building the window is what
    // gives the board its surface.
    Wirktafel tafel;
    Tafelfenster fenster{tafel};
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Log> tasten = std::make_shared<Log>();
    // Kept here as well as in the surface, so that a test can read where a box stands after a
    // gesture.
    std::shared_ptr<Kasten> a = std::make_shared<Kasten>(100, 100, 20, 20);
    std::shared_ptr<Kasten> b = std::make_shared<Kasten>(200, 200, 20, 20);

    // Registers the receivers before the window is shown, then waits until it is both exposed and
    // active. Both waits can time out, and the focus tests depend on an active window, so the
    // result is kept in bereit and each test asserts it before sending events.
    Fenster() {
        tafel.Mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "A", a);
        tafel.Mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "B", b);
        tafel.NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(tasten, "T"));
        fenster.show();
        bereit = QTest::qWaitForWindowExposed(&fenster);
        fenster.activateWindow();
        bereit = bereit && QTest::qWaitForWindowActive(&fenster);
    }
    // The body runs before any member is destroyed, so trennen() still finds the board, the window
    // and the receivers alive.
    ~Fenster() { fenster.trennen(); }

    Tafelwidget* flaeche() { return fenster.flaeche; }
    // False until both waits have succeeded. It is a flag because a GoogleTest ASSERT cannot be
    // used in a constructor. Its initializer runs before the constructor's body, so the value set
    // there stays.
    bool bereit = false;
};

// One pointer event on the surface widget, as Qt delivers it during a gesture (Qt sends all of
// them to the widget that took the press, wherever the pointer is).
struct Zeigerschritt {
    // Only Druck, Los and Doppel use knopf; a Zug is sent without a button, and what is held
    // follows from the steps before it.
    enum Art { Druck, Zug, Los, Doppel } art;
    Qt::MouseButton knopf;
    int x, y;
};
Zeigerschritt druck(int x, int y, Qt::MouseButton k = Qt::LeftButton) {
    return {Zeigerschritt::Druck, k, x, y};
}
Zeigerschritt zug(int x, int y) {
    return {Zeigerschritt::Zug, Qt::NoButton, x, y};
}
Zeigerschritt los(int x, int y, Qt::MouseButton k = Qt::LeftButton) {
    return {Zeigerschritt::Los, k, x, y};
}
// Stands in the place of a second press, so a gesture still needs a los after it to end the second
// tap.
Zeigerschritt doppel(int x, int y) {
    return {Zeigerschritt::Doppel, Qt::LeftButton, x, y};
}

// Sends one step at once, with no keyboard modifiers. Positions count from the widget's own corner
// and may lie outside it. QTest takes the point (0, 0) for "no position given" and uses the
// widget's centre instead, so a step cannot be aimed at that pixel.
void ausfuehren(QWidget* w, const Zeigerschritt& s) {
    const QPoint p(s.x, s.y);
    switch (s.art) {
        case Zeigerschritt::Druck:
            QTest::mousePress(w, s.knopf, {}, p);
            break;
        case Zeigerschritt::Zug:
            QTest::mouseMove(w, p);
            break;
        case Zeigerschritt::Los:
            QTest::mouseRelease(w, s.knopf, {}, p);
            break;
        case Zeigerschritt::Doppel:
            QTest::mouseDClick(w, s.knopf, {}, p);
            break;
    }
}

// One row of the table below. erwartet is the complete log in order, so a missing, extra or
// swapped call fails the row. A call is logged with the element's place at that moment:
// "verschoben" gives the place before the step, and lageA therefore checks where the last step
// led.
struct Geste {
    const char* name;
    std::vector<Zeigerschritt> schritte;
    Log erwartet;
    QPoint lageA;  // where A ends up
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing row would be
// shown as raw bytes.
void PrintTo(const Geste& g, std::ostream* aus) {
    *aus << g.name;
}

class Zeigerereignisse : public testing::TestWithParam<Geste> {};

// Plays the steps on a fresh window, so no row inherits a held element or a moved box from
// another. The first move after the press only grabs: with a press at (105, 105) and a move to
// (106, 105), A is held 6 right of and 5 below its corner, and a further move to (125, 125) puts
// it at (119, 120).
TEST_P(Zeigerereignisse, GiveTheReceiverCallsOfTheGestureAndLeaveNothingHeld) {
    const Geste& g = GetParam();
    Fenster f;
    ASSERT_TRUE(f.bereit);
    for (const Zeigerschritt& s : g.schritte) ausfuehren(f.flaeche(), s);

    EXPECT_THAT(*f.log, ElementsAreArray(g.erwartet)) << g.name;
    EXPECT_EQ(QPoint(static_cast<int>(f.a->GetX()), static_cast<int>(f.a->GetY())), g.lageA)
        << g.name;
    EXPECT_FALSE(f.tafel.Mal->Dragging) << g.name << ": every gesture here ends the holding";
    EXPECT_EQ(f.b->GetX(), 200) << g.name << ": B is never dragged";
}

// The log of a tap at (210, 210), inside B. Rows append such a tap after a drag of A to show that
// nothing is still held: were A held, the click would not reach B as a plain tap.
const Log klickAufB{"angeklickt B 200 200", "losgelassen B 200 200"};

// What a gesture means is the surface's Zeigergeste's, tested in the core; these rows check that
// Qt's events reach it as they should: the buttons (left, right, another, several held), the
// double click, a release over the surface or off it. Qt's first move after a press is mostly a
// pixel or two away, but may be far; the surface grabs what lies under the press.
INSTANTIATE_TEST_SUITE_P(
    Tafelwidget, Zeigerereignisse,
    testing::Values(
        Geste{"ClickIsATap",
              {druck(110, 110), los(110, 110)},
              {"angeklickt A 100 100", "losgelassen A 100 100"},
              {100, 100}},
        // The drag's end comes first: the other way round the tap would end the holding and
        // the release would never be told.
        Geste{"DragReleasedOverTheSurfaceTellsOnePressAndOneRelease",
              {druck(105, 105), zug(106, 105), zug(125, 125), los(125, 125)},
              {"angeklickt A 100 100", "verschoben A 101 100", "losgelassen A 120 120"},
              {120, 120}},
        // One move far off A, which was pressed: A is taken all the same and moves the whole way.
        Geste{"FastFirstMoveTakesThePressedElementTheWholeWay",
              {druck(110, 110), zug(170, 110), los(170, 110)},
              {"angeklickt A 100 100", "losgelassen A 160 100"},
              {160, 100}},
        Geste{"DragReleasedOverTheToolbarIsNotHeldSoTheNextClickCounts",
              {druck(105, 105), zug(106, 106), zug(150, 300), zug(200, 520), los(200, 520),
               druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 101 101", "verschoben A 145 295",
                   "losgelassen A 195 515"},
                  klickAufB),
              {195, 515}},
        Geste{"DragWithTheSecondaryButtonEndsWithoutATap",
              {druck(105, 105, Qt::RightButton), zug(106, 105), zug(125, 105),
               los(125, 105, Qt::RightButton), druck(125, 105), los(125, 105)},
              {"angeklickt A 100 100", "verschoben A 101 100", "losgelassen A 120 100",
               "angeklickt A 120 100", "losgelassen A 120 100"},
              {120, 100}},
        Geste{"DragWithTheMiddleButtonEndsWithoutATap",
              {druck(105, 105, Qt::MiddleButton), zug(105, 106), zug(105, 125),
               los(105, 125, Qt::MiddleButton), druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 101", "losgelassen A 100 120"},
                  klickAufB),
              {100, 120}},
        Geste{"SecondaryAndMiddleClicksTellNobody",
              {druck(110, 110, Qt::RightButton), los(110, 110, Qt::RightButton),
               druck(110, 110, Qt::MiddleButton), los(110, 110, Qt::MiddleButton)},
              {},
              {100, 100}},
        Geste{"DoubleClickIsTwoTaps",
              {druck(110, 110), los(110, 110), doppel(110, 110), los(110, 110)},
              {"angeklickt A 100 100", "losgelassen A 100 100", "angeklickt A 100 100",
               "losgelassen A 100 100"},
              {100, 100}},
        Geste{"AnotherButtonDuringTheDragNeitherEndsItNorStartsAGesture",
              {druck(105, 105), druck(105, 105, Qt::RightButton), zug(106, 105), zug(115, 105),
               los(115, 105, Qt::RightButton), zug(125, 105), los(125, 105)},
              {"angeklickt A 100 100", "verschoben A 101 100", "verschoben A 110 100",
               "losgelassen A 120 100"},
              {120, 100}}),
    [](const testing::TestParamInfo<Geste>& fall) { return std::string(fall.param.name); });

TEST(Tafelwidget, GestureWhoseReleaseNeverCameEndsAsADragWithoutATap) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, {112, 105});
    QTest::mouseMove(f.flaeche(), {113, 105});
    QTest::mouseMove(f.flaeche(), {123, 105});
    // The release never came (another program took the pointer): the next press shows it up.
    QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, {210, 210});
    EXPECT_FALSE(f.tafel.Mal->Dragging);
    const Log gezogen{"angeklickt A 100 100", "verschoben A 101 100", "losgelassen A 111 100"};
    EXPECT_THAT(*f.log, ElementsAreArray(gezogen));
    QTest::mouseRelease(f.flaeche(), Qt::LeftButton, {}, {210, 210});
    EXPECT_THAT(*f.log, ElementsAreArray(und(gezogen, klickAufB)));
}

TEST(Tafelwidget, ReleaseIsOverTheSurfaceUpToItsLastPixelAndNotBeyond) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    // An element reaching past the surface's bottom-right corner, so that a release just past
    // the edge would hit it if it were taken as a tap.
    f.tafel.Mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(f.log), "R",
                                   std::make_shared<Kasten>(390, 490, 20, 20));
    // The surface is 400 by 500, so (399, 499) is its last pixel. The other two releases each
    // cross one edge only, the right one at x = 400 and the bottom one at y = 500, so that both
    // limits are tested separately.
    struct Fall {
        QPoint los;
        bool tipp;
    };
    for (const Fall fall :
         {Fall{{399, 499}, true}, Fall{{400, 495}, false}, Fall{{395, 500}, false}}) {
        // All three rounds share one window and one log, so each starts from an empty log.
        f.log->clear();
        QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, {395, 495});
        QTest::mouseRelease(f.flaeche(), Qt::LeftButton, {}, fall.los);
        // Without a move nothing was grabbed, so a release off the surface leaves no trace at all.
        // A drag that ends off the surface does tell its release, as the toolbar row above shows.
        const Log erwartet =
            fall.tipp ? Log{"angeklickt R 390 490", "losgelassen R 390 490"} : Log{};
        EXPECT_THAT(*f.log, ElementsAreArray(erwartet))
            << "release at (" << fall.los.x() << ", " << fall.los.y() << ")";
    }
}

// Logs the surface receiver's moves as "bewegt 10 4".
struct Bewegungsprotokoll : FlaechenInterface {
    std::shared_ptr<Log> log;
    explicit Bewegungsprotokoll(std::shared_ptr<Log> ziel) : log(std::move(ziel)) {}
    void MausBewegt(Ganzzahl x, Ganzzahl y, Mausknopf) override {
        log->push_back("bewegt " + std::to_string(x) + " " + std::to_string(y));
    }
};

// Where the widget shows more than the 400 by 500 points (a window enlarged by the user, or a
// zoom below 1), the pointer beyond them is not over the surface: moves without a button are
// not told from there, the pointer is not seen there, and a release there is no tap.
TEST(Tafelwidget, BeyondTheMatrixInALargerWidgetThePointerIsNotOverTheSurface) {
    struct Fall {
        const char* name;
        float zoom;
        QSize fenster;  // at least this large; none: as it opens
    };
    for (const Fall fall : {Fall{"enlarged window", 1, {800, 700}}, Fall{"zoom 0.5", 0.5f, {}}}) {
        Fenster f;
        ASSERT_TRUE(f.bereit);
        if (fall.fenster.isValid()) {
            f.fenster.resize(f.fenster.size().expandedTo(fall.fenster));
            QTRY_VERIFY(f.flaeche()->width() >= 700 && f.flaeche()->height() >= 550);
        }
        f.tafel.Mal->Zoom = fall.zoom;
        // An element from the point 380 on to 680, beyond the matrix's right edge.
        f.tafel.Mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(f.log), "R",
                                       std::make_shared<Kasten>(380, 10, 300, 20));
        auto bewegt = std::make_shared<Log>();
        f.tafel.Mal->NeuerFlaechenEmpfaenger(std::make_shared<Bewegungsprotokoll>(bewegt));
        const auto einheit = [&](int punkt) { return static_cast<int>(punkt * fall.zoom); };

        QTest::mouseMove(f.flaeche(), {einheit(300), einheit(12)});
        QTest::mouseMove(f.flaeche(), {einheit(600), einheit(12)});
        QTest::mouseMove(f.flaeche(), {einheit(398), einheit(520)});
        EXPECT_THAT(*bewegt, ElementsAre("bewegt 300 12")) << fall.name;
        EXPECT_EQ(f.tafel.MausX(), 300) << fall.name << ": where it was last over the surface";
        EXPECT_EQ(f.tafel.MausY(), 12) << fall.name;

        // A click on the element's part beyond the matrix is no tap; on its part on it, it is.
        QTest::mouseClick(f.flaeche(), Qt::LeftButton, {}, {einheit(600), einheit(15)});
        EXPECT_THAT(*f.log, IsEmpty()) << fall.name;
        QTest::mouseClick(f.flaeche(), Qt::LeftButton, {}, {einheit(390), einheit(15)});
        EXPECT_THAT(*f.log, ElementsAre("angeklickt R 380 10", "losgelassen R 380 10"))
            << fall.name;
    }
}

TEST(Tafelwidget, AcceptedDragStepShowsTheElementAtItsNewPlaceInThePaintedImage) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, {105, 105});
    QTest::mouseMove(f.flaeche(), {106, 106});
    QTest::mouseMove(f.flaeche(), {156, 136});
    const auto schwarz = [&](int x, int y) {
        return f.flaeche()->bild().pixel(x, y) == 0xff000000u;
    };
    // The press decides the grab, so A moves by the whole way from it, the first step included.
    EXPECT_TRUE(QTest::qWaitFor([&] { return schwarz(151, 131) && !schwarz(100, 100); }))
        << "A's corner should have moved from (100, 100) to (151, 131)";
    QTest::mouseRelease(f.flaeche(), Qt::LeftButton, {}, {156, 136});
}

// Records the rectangles of the paint events a widget gets.
struct Malprotokoll : QObject {
    std::vector<QRect> bereiche;
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint)
            bereiche.push_back(static_cast<QPaintEvent*>(ereignis)->rect());
        return false;
    }
};

// What the user's input changes is on the screen after one pass of the event loop, also right
// after the last paint, where a refresh from the program task waits for the end of the frame.
TEST(Tafelwidget, DragStepsArePaintedInThePassOfTheEventLoopThatHandlesThem) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, {105, 105});
    QTest::mouseMove(f.flaeche(), {106, 106});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.flaeche()->nichtsVeraltet(); }));
    for (int schritt = 1; schritt <= 5; ++schritt) {
        const int x = 106 + 7 * schritt;
        QTest::mouseMove(f.flaeche(), {x, 106});
        QApplication::processEvents();
        EXPECT_TRUE(f.flaeche()->nichtsVeraltet()) << "step " << schritt;
        // A's top left corner, 5 pixels up and left of the pointer, and its last place.
        EXPECT_EQ(f.flaeche()->bild().pixel(x - 5, 101), 0xff000000u) << "step " << schritt;
        EXPECT_NE(f.flaeche()->bild().pixel(x - 5 - 7, 101), 0xff000000u) << "step " << schritt;
    }
    QTest::mouseRelease(f.flaeche(), Qt::LeftButton, {}, {141, 106});
}

// The surface draws no focus mark: taking and losing the focus repaints none of it.
TEST(Tafelwidget, TakingAndLosingTheFocusRepaintsNothing) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    f.fenster.zoomfeld->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.flaeche()->nichtsVeraltet(); }));
    QTest::qWait(30);
    Malprotokoll maler;
    f.flaeche()->installEventFilter(&maler);
    QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, {300, 50});  // on nothing
    ASSERT_TRUE(f.flaeche()->hasFocus());
    QTest::mouseRelease(f.flaeche(), Qt::LeftButton, {}, {300, 50});
    QTest::qWait(30);
    f.fenster.zoomfeld->setFocus();
    ASSERT_FALSE(f.flaeche()->hasFocus());
    QTest::qWait(30);
    f.flaeche()->removeEventFilter(&maler);
    EXPECT_THAT(maler.bereiche, IsEmpty());
}

TEST(Tafelwidget, DragStepMakesOnlyThePixelsOfTheOldAndNewPlacesAgainAndTheyShowTheMatrix) {
    for (const float zoom : {1.0f, 1.7f, 0.6f}) {
        Fenster f;
        ASSERT_TRUE(f.bereit);
        // Figures of the board's own kinds only, so that a drag step redraws just the circle.
        f.tafel.Abwischen();
        {
            auto lock = f.tafel.Mal->Sperren();
            f.tafel.Mal->Zoom = zoom;
        }
        f.tafel.NeuesRechteck(40, 40, 200, 100);
        f.tafel.NeueLinie(0, 90, 399, 95);
        f.tafel.NeuerKreisInteraktiv(std::make_shared<Protokollempfaenger>(f.log), "K", 50, 50, 15);
        f.tafel.Fenster->InhaltAuffrischen();
        // The queued refresh, then the repaint it asks for, which may wait for the end of the
        // frame of the last paint.
        const auto malen = [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.flaeche()->nichtsVeraltet(); }))
                << "zoom " << zoom << ": the refresh was never painted";
        };
        const auto bei = [&](double x, double y) {
            return QPoint(static_cast<int>(x * zoom), static_cast<int>(y * zoom));
        };
        QTest::mousePress(f.flaeche(), Qt::LeftButton, {}, bei(65, 65));
        QTest::mouseMove(f.flaeche(), bei(66, 65));
        malen();
        for (int schritt = 1; schritt <= 6; ++schritt) {
            // A mark far from the circle's path: a step that made the whole image again would
            // paint over it.
            auto& bild = const_cast<QImage&>(f.flaeche()->bild());
            ASSERT_FALSE(bild.isNull());
            bild.setPixel(bild.width() - 3, bild.height() - 3, 0xff123456u);
            QTest::mouseMove(f.flaeche(), bei(66 + 9 * schritt, 65 + 4 * schritt));
            malen();
            const QImage& jetzt = f.flaeche()->bild();
            QImage ganz(jetzt.width(), jetzt.height(), QImage::Format_RGB32);
            f.tafel.Mal->Bildmalen(reinterpret_cast<std::uint32_t*>(ganz.bits()), ganz.width(),
                                   ganz.height(), ganz.bytesPerLine() / 4);
            EXPECT_EQ(jetzt.pixel(jetzt.width() - 3, jetzt.height() - 3), 0xff123456u)
                << "zoom " << zoom << ", step " << schritt << ": the whole image was made again";
            for (int y = 0; y < jetzt.height(); ++y) {
                for (int x = 0; x < jetzt.width(); ++x) {
                    if (x == jetzt.width() - 3 && y == jetzt.height() - 3) continue;
                    ASSERT_EQ(jetzt.pixel(x, y), ganz.pixel(x, y))
                        << "zoom " << zoom << ", step " << schritt << ", pixel (" << x << ", " << y
                        << ")";
                }
            }
        }
        QTest::mouseRelease(f.flaeche(), Qt::LeftButton, {}, bei(120, 89));
    }
}

// Positions.

TEST(Tafelwidget, PositionIsTheNearestScreenPixelOfTheImage) {
    struct Fall {
        double logisch, verhaeltnis;
        float pixel;
        double versatz = 0;  // screen pixels between the widget's corner and the image's
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Fall faelle[] = {
        {10, 1, 10},
        {10.4, 1, 10},
        {10.6, 1, 11},
        {-0.4, 1, 0},
        {-3.6, 1, -4},
        {100, 1.5, 150},
        {7, 2, 14},
        {3, 0.999999, 3},
        {100, 1.25, 125},
        {60, 1.75, 105},
        // Pixel 100 at a scale of 1.5, as a compositor sends it in 1/256ths of a unit.
        {17067.0 / 256, 1.5, 100},
        // The image begins a fifth of a pixel into the widget.
        {10, 1.2, 12, 0.2},
        {10.25, 1.2, 12, 0.2},
        {1e300, 1, 1e30f},
        {-1e300, 2, -1e30f},
        // A ratio that is no positive number counts as 1.
        {5, nan, 5},
        {5, 0, 5},
        {5, -1, 5},
    };
    for (const Fall& f : faelle) {
        const Zeigerereignis ev =
            Tafelwidget::inPixeln({f.logisch, -f.logisch}, f.verhaeltnis, {f.versatz, -f.versatz});
        EXPECT_EQ(ev.X, f.pixel) << f.logisch << " at ratio " << f.verhaeltnis;
        EXPECT_EQ(ev.Y, -f.pixel) << -f.logisch << " at ratio " << f.verhaeltnis;
    }
    const Zeigerereignis unbekannt = Tafelwidget::inPixeln({nan, 1}, 1);
    EXPECT_TRUE(std::isnan(unbekannt.X));
}

TEST(Tafelwidget, AsksForTheUnitsThatHoldTheMatrixOnePixelAPoint) {
    struct Fall {
        double verhaeltnis;
        int breite, hoehe;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Fall faelle[] = {
        {1, 400, 500}, {1.0000001, 400, 500}, {1.25, 320, 400}, {1.5, 267, 334}, {1.75, 229, 286},
        {2, 200, 250}, {3, 134, 167},         {0.5, 800, 1000}, {nan, 400, 500}, {0, 400, 500},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Tafelwidget::einheitenFuer(400, f.verhaeltnis), f.breite) << f.verhaeltnis;
        EXPECT_EQ(Tafelwidget::einheitenFuer(500, f.verhaeltnis), f.hoehe) << f.verhaeltnis;
    }
}

// The wheel.

TEST(Tafelwidget, WheelAwayFromTheUserZoomsOutTowardsZoomsInAndWithShiftAlwaysIn) {
    struct Fall {
        const char* name;
        QPoint winkel, pixel;
        Qt::KeyboardModifiers modifikatoren;
        std::vector<std::string> texte;
    };
    const Fall faelle[] = {
        {"away", {0, 120}, {}, Qt::NoModifier, {"minus"}},
        {"towards", {0, -120}, {}, Qt::NoModifier, {"plus"}},
        {"half a notch away", {0, 60}, {}, Qt::NoModifier, {"minus"}},
        {"away with Shift", {0, 120}, {}, Qt::ShiftModifier, {"plus"}},
        {"towards with Shift", {0, -120}, {}, Qt::ShiftModifier, {"plus"}},
        {"sideways", {120, 0}, {}, Qt::NoModifier, {"plus"}},
        {"sideways and away with Shift", {-120, 120}, {}, Qt::ShiftModifier, {"minus"}},
        {"touchpad away, pixels only", {0, 0}, {0, 7}, Qt::NoModifier, {"minus"}},
        {"no turn at all", {0, 0}, {0, 0}, Qt::NoModifier, {}},
    };
    for (const Fall& fall : faelle) {
        Fenster f;
        ASSERT_TRUE(f.bereit);
        auto feld = std::make_shared<Protokollzoomfeld>();
        test::zoomreglerEinsetzen(*f.tafel.Mal, feld);
        const QPointF wo(150, 150);
        QWheelEvent rad(wo, f.flaeche()->mapToGlobal(wo), fall.pixel, fall.winkel, Qt::NoButton,
                        fall.modifikatoren, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.flaeche(), &rad);
        // Each word is one step of 0.1 from 1; no word, no step and no write.
        ASSERT_LE(fall.texte.size(), 1u);
        const float zoom = fall.texte.empty() ? 1.0f : test::zoomNachRad(fall.texte.front());
        EXPECT_EQ(f.tafel.Mal->Zoom, zoom) << fall.name;
        if (fall.texte.empty()) {
            EXPECT_THAT(feld->geschrieben, IsEmpty()) << fall.name;
        } else {
            EXPECT_THAT(feld->geschrieben, Each(zoomText(zoom))) << fall.name;
            EXPECT_THAT(feld->geschrieben, Not(IsEmpty())) << fall.name;
        }
        EXPECT_TRUE(rad.isAccepted()) << fall.name;
    }
}

// Focus.

TEST(Tafelwidget, PressOnTheSurfaceTakesTheFocusAndAPressOnALabelEndsIt) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    // The focus starts elsewhere, so that the press has to move it. The right button is used below
    // because taking the focus must not depend on a tap or a drag.
    f.fenster.zoomfeld->setFocus();
    ASSERT_TRUE(f.fenster.zoomfeld->hasFocus());
    QTest::mousePress(f.flaeche(), Qt::RightButton, {}, {50, 50});
    EXPECT_TRUE(f.flaeche()->hasFocus()) << "after a press";
    QTest::mouseRelease(f.flaeche(), Qt::RightButton, {}, {50, 50});
    EXPECT_TRUE(f.flaeche()->hasFocus()) << "after a release";

    QTest::mouseClick(f.fenster.uhrfeld, Qt::LeftButton);
    // With no focused widget, keys go to the window itself, the state that Fokus::Niemand sets up
    // in the key tests.
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the clock field is a disabled label";

    // Gives the focus back first; otherwise the margin click would have nothing to end and the
    // check would pass by itself.
    f.flaeche()->setFocus();
    // (1, 1) rather than (0, 0), which QTest would replace by the window's centre.
    QTest::mouseClick(&f.fenster, Qt::LeftButton, {}, {1, 1});  // the window's margin
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the window's margin";

    QTest::mouseClick(f.fenster.zoomfeld, Qt::LeftButton);
    EXPECT_TRUE(f.fenster.zoomfeld->hasFocus()) << "the zoom field takes its own focus";
}

// Keys.

enum class Fokus { Flaeche, Niemand, Zoomfeld };

// One key press and where it should arrive. wiederholung marks the press as auto-repeat. The
// expected name follows from taste and not from text: Ctrl+C carries the text "\x03" and is still
// logged as "T:C".
struct Tastenfall {
    const char* name;
    Fokus fokus;
    int taste;
    Qt::KeyboardModifiers modifikatoren;
    bool wiederholung;
    const char* text;
    std::vector<std::string> erwartet;
};

void PrintTo(const Tastenfall& t, std::ostream* aus) {
    *aus << t.name;
}

class Tastendruck : public testing::TestWithParam<Tastenfall> {};

// Sets the focus, then sends a press and a release. Each row expects at most one entry, so the
// release must add none.
TEST_P(Tastendruck, ReachesTheKeyboardReceiversAsTheFocusSays) {
    const Tastenfall& t = GetParam();
    Fenster f;
    ASSERT_TRUE(f.bereit);
    switch (t.fokus) {
        case Fokus::Flaeche:
            f.flaeche()->setFocus();
            break;
        case Fokus::Zoomfeld:
            f.fenster.zoomfeld->setFocus();
            break;
        case Fokus::Niemand:
            if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
            break;
    }
    // Qt gives a key to the focused widget, or to the window when nothing has the focus.
    QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : &f.fenster;
    // Guards the set-up: if the focus had not gone where the row wants it, the row would test the
    // wrong path and might still pass.
    ASSERT_EQ(ziel == &f.fenster, t.fokus == Fokus::Niemand) << t.name;
    // The three zeros are the native key values. Without a keysym a Control key cannot be told
    // left from right and is named as the left one, hence "T:LeftControl" below.
    QKeyEvent druck(QEvent::KeyPress, t.taste, t.modifikatoren, 0, 0, 0, t.text, t.wiederholung);
    QApplication::sendEvent(ziel, &druck);
    QKeyEvent los(QEvent::KeyRelease, t.taste, t.modifikatoren, 0, 0, 0, t.text, false);
    // The target is looked up again because the press may have moved the focus, as Tab does.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &f.fenster,
                            &los);
    EXPECT_THAT(*f.tasten, ElementsAreArray(t.erwartet)) << t.name;
}

constexpr auto ohne = Qt::NoModifier;
constexpr auto strg = Qt::ControlModifier;
constexpr auto umschalt = Qt::ShiftModifier;

// The two routes differ. The focused surface reports Tab and Ctrl+C but drops auto-repeat. With
// nothing focused, the window passes auto-repeat on but holds back Tab and the chords that
// istKurzbefehl names. In the zoom field's rows nothing is reported, not even F5, which the field
// has no use for.
INSTANTIATE_TEST_SUITE_P(
    Tafelwidget, Tastendruck,
    testing::Values(
        Tastenfall{"FocusedSurfaceLetter", Fokus::Flaeche, Qt::Key_A, ohne, false, "a", {"T:A"}},
        Tastenfall{
            "FocusedSurfaceIgnoresAutoRepeat", Fokus::Flaeche, Qt::Key_A, ohne, true, "a", {}},
        Tastenfall{"FocusedSurfaceKeypadDigit",
                   Fokus::Flaeche,
                   Qt::Key_7,
                   Qt::KeypadModifier,
                   false,
                   "7",
                   {"T:7"}},
        Tastenfall{"FocusedSurfaceTabIsReportedBeforeItMovesTheFocus",
                   Fokus::Flaeche,
                   Qt::Key_Tab,
                   ohne,
                   false,
                   "\t",
                   {"T:Tab"}},
        Tastenfall{"FocusedSurfaceShortcutStillGoesDown",
                   Fokus::Flaeche,
                   Qt::Key_C,
                   strg,
                   false,
                   "\x03",
                   {"T:C"}},
        Tastenfall{
            "FocusedSurfaceKeyWithoutAName", Fokus::Flaeche, Qt::Key_F13, ohne, false, "", {}},
        Tastenfall{"NothingFocusedLetter", Fokus::Niemand, Qt::Key_Q, ohne, false, "q", {"T:Q"}},
        Tastenfall{"NothingFocusedAutoRepeatToo",
                   Fokus::Niemand,
                   Qt::Key_Left,
                   ohne,
                   true,
                   "",
                   {"T:Left"}},
        Tastenfall{"NothingFocusedShortcutIsNotDelivered",
                   Fokus::Niemand,
                   Qt::Key_C,
                   strg,
                   false,
                   "\x03",
                   {}},
        Tastenfall{"NothingFocusedAltShortcut",
                   Fokus::Niemand,
                   Qt::Key_F4,
                   Qt::AltModifier,
                   false,
                   "",
                   {}},
        Tastenfall{"NothingFocusedSuperShortcut",
                   Fokus::Niemand,
                   Qt::Key_E,
                   Qt::MetaModifier,
                   false,
                   "e",
                   {}},
        Tastenfall{
            "NothingFocusedShiftDelete", Fokus::Niemand, Qt::Key_Delete, umschalt, false, "", {}},
        Tastenfall{
            "NothingFocusedShiftInsert", Fokus::Niemand, Qt::Key_Insert, umschalt, false, "", {}},
        Tastenfall{"NothingFocusedShiftLetterIsNoShortcut",
                   Fokus::Niemand,
                   Qt::Key_A,
                   umschalt,
                   false,
                   "A",
                   {"T:A"}},
        Tastenfall{
            "NothingFocusedTabIsNotDelivered", Fokus::Niemand, Qt::Key_Tab, ohne, false, "\t", {}},
        Tastenfall{"NothingFocusedControlKeyItself",
                   Fokus::Niemand,
                   Qt::Key_Control,
                   strg,
                   false,
                   "",
                   {"T:LeftControl"}},
        Tastenfall{"NothingFocusedKeyWithoutAName",
                   Fokus::Niemand,
                   Qt::Key_ScrollLock,
                   ohne,
                   false,
                   "",
                   {}},
        Tastenfall{"ZoomFieldKeepsItsKeys", Fokus::Zoomfeld, Qt::Key_5, ohne, false, "5", {}},
        Tastenfall{"ZoomFieldsUnusedKeysDoNotReachTheHook",
                   Fokus::Zoomfeld,
                   Qt::Key_F5,
                   ohne,
                   false,
                   "",
                   {}}),
    [](const testing::TestParamInfo<Tastenfall>& fall) { return std::string(fall.param.name); });

// Key events on the focused surface with the display server's times, as X11 sends a held key's
// repeats: a release and a press at the same moment, which Qt does not always mark. Here, on
// Qt's offscreen platform, the server's key state cannot be asked, so a release waits for the
// press of a repeat.
struct Tastenschritt {
    bool druck;
    int taste;
    quint64 zeit;
    bool markiert = false;
};

struct Tastenfolge {
    const char* name;
    std::vector<Tastenschritt> schritte;
    std::vector<std::string> erwartet;  // the event queue: "+A" a press, "-A" a release
};

void PrintTo(const Tastenfolge& t, std::ostream* aus) {
    *aus << t.name;
}

class Tastenwiederholung : public testing::TestWithParam<Tastenfolge> {};

TEST_P(Tastenwiederholung, GivesOnePressAndOneReleaseForAKeyHeldDown) {
    const Tastenfolge& t = GetParam();
    Fenster f;
    ASSERT_TRUE(f.bereit);
    f.flaeche()->setFocus();
    for (const Tastenschritt& s : t.schritte) {
        const QString text = s.taste == Qt::Key_A ? "a" : s.taste == Qt::Key_B ? "b" : "";
        QKeyEvent ereignis(s.druck ? QEvent::KeyPress : QEvent::KeyRelease, s.taste, Qt::NoModifier,
                           0, 0, 0, text, s.markiert);
        ereignis.setTimestamp(s.zeit);
        QApplication::sendEvent(f.flaeche(), &ereignis);
    }
    // Longer than a release waits for its repeat's press.
    QTest::qWait(Tafelwidget::Wiederholungsfrist * 3);
    std::vector<std::string> gesehen;
    while (const auto e = f.tafel.Mal->Ereignisse.Holen()) {
        gesehen.push_back((e->Art == Ereignis::TasteGedrueckt ? "+" : "-") + e->Taste);
    }
    EXPECT_EQ(gesehen, t.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Tafelwidget, Tastenwiederholung,
                         testing::Values(Tastenfolge{"UnmarkedRepeatsAtTheSameMoment",
                                                     {{true, Qt::Key_A, 100},
                                                      {false, Qt::Key_A, 760},
                                                      {true, Qt::Key_A, 760},
                                                      {false, Qt::Key_A, 800},
                                                      {true, Qt::Key_A, 800},
                                                      {false, Qt::Key_A, 2100}},
                                                     {"+A", "-A"}},
                                         Tastenfolge{"MarkedRepeats",
                                                     {{true, Qt::Key_A, 100},
                                                      {false, Qt::Key_A, 760, true},
                                                      {true, Qt::Key_A, 760, true},
                                                      {false, Qt::Key_A, 2100}},
                                                     {"+A", "-A"}},
                                         Tastenfolge{"PressedAgainAfterARelease",
                                                     {{true, Qt::Key_A, 100},
                                                      {false, Qt::Key_A, 200},
                                                      {true, Qt::Key_A, 230},
                                                      {false, Qt::Key_A, 300}},
                                                     {"+A", "-A", "+A", "-A"}},
                                         Tastenfolge{"EventsWithoutTimes",
                                                     {{true, Qt::Key_A, 0},
                                                      {false, Qt::Key_A, 0},
                                                      {true, Qt::Key_A, 0},
                                                      {false, Qt::Key_A, 0}},
                                                     {"+A", "-A", "+A", "-A"}},
                                         Tastenfolge{"AnotherKeysPressComesAfterTheRelease",
                                                     {{true, Qt::Key_A, 100},
                                                      {false, Qt::Key_A, 200},
                                                      {true, Qt::Key_B, 200},
                                                      {false, Qt::Key_B, 300}},
                                                     {"+A", "-A", "+B", "-B"}}),
                         [](const testing::TestParamInfo<Tastenfolge>& fall) {
                             return std::string(fall.param.name);
                         });

TEST(Tafelwidget, TabFromTheFocusedSurfaceMovesTheFocusOn) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    f.flaeche()->setFocus();
    QTest::keyClick(f.flaeche(), Qt::Key_Tab);
    EXPECT_FALSE(f.flaeche()->hasFocus());
    // keyClick sends a press and a release, yet the log holds one entry: the key is reported once,
    // although the focus moves on.
    EXPECT_THAT(*f.tasten, ElementsAre("T:Tab"));
}

// The names, as X11 gives the keys: Qt's key code and the keysym.

TEST(Tastennamen, NamesEveryKeyTheBoardKnowsAndNoOther) {
    struct Fall {
        int taste;
        quint32 keysym;
        // Empty for a key without a name; the F13 and ScrollLock rows above show that such a key
        // is not reported at all.
        std::optional<std::string> name;
    };
    // The keysym decides where Qt has one code for two keys: 0xffe1 and 0xffe2 both arrive as
    // Key_Shift and become left and right, and 0 falls back to left. Letters get the capital name
    // whichever case the keysym has, and a keypad digit is named like the one in the main row.
    const Fall faelle[] = {
        {Qt::Key_A, 0x61, "A"},
        {Qt::Key_Z, 0x5a, "Z"},
        {Qt::Key_0, 0x30, "0"},
        {Qt::Key_9, 0xffb9, "9"},  // keypad 9
        {Qt::Key_Minus, 0x2d, "-"},
        {Qt::Key_Period, 0x2e, "."},
        {Qt::Key_Slash, 0x2f, "/"},
        {Qt::Key_Semicolon, 0x3b, ";"},
        {Qt::Key_Equal, 0x3d, "="},
        {Qt::Key_BracketLeft, 0x5b, "["},
        {Qt::Key_Backslash, 0x5c, "\\"},
        {Qt::Key_QuoteLeft, 0x60, "`"},
        {Qt::Key_Apostrophe, 0x27, "'"},
        {Qt::Key_Comma, 0x2c, ","},
        {Qt::Key_AsciiTilde, 0x7e, "~"},
        {Qt::Key_Escape, 0xff1b, "Escape"},
        {Qt::Key_Return, 0xff0d, "Return"},
        {Qt::Key_Enter, 0xff8d, "KP_Enter"},
        {Qt::Key_Tab, 0xff09, "Tab"},
        {Qt::Key_Backtab, 0xfe20, "Tab"},
        {Qt::Key_Backspace, 0xff08, "BackSpace"},
        {Qt::Key_Insert, 0xff63, "Insert"},
        {Qt::Key_Delete, 0xffff, "Delete"},
        {Qt::Key_Right, 0xff53, "Right"},
        {Qt::Key_Left, 0xff51, "Left"},
        {Qt::Key_Down, 0xff54, "Down"},
        {Qt::Key_Up, 0xff52, "Up"},
        {Qt::Key_PageUp, 0xff55, "Prior"},
        {Qt::Key_PageDown, 0xff56, "Next"},
        {Qt::Key_Home, 0xff50, "Home"},
        {Qt::Key_End, 0xff57, "End"},
        {Qt::Key_Space, 0x20, "Space"},
        {Qt::Key_F1, 0xffbe, "F1"},
        {Qt::Key_F10, 0xffc7, "F10"},
        {Qt::Key_F12, 0xffc9, "F12"},
        {Qt::Key_Shift, 0xffe1, "LeftShift"},
        {Qt::Key_Shift, 0xffe2, "RightShift"},
        {Qt::Key_Control, 0xffe3, "LeftControl"},
        {Qt::Key_Control, 0xffe4, "RightControl"},
        {Qt::Key_Alt, 0xffe9, "LeftAlt"},
        {Qt::Key_Alt, 0xffea, "RightAlt"},
        {Qt::Key_AltGr, 0xfe03, "RightAlt"},
        {Qt::Key_Super_L, 0xffeb, "LeftSuper"},
        {Qt::Key_Super_R, 0xffec, "RightSuper"},
        {Qt::Key_Meta, 0xffe8, "RightSuper"},
        {Qt::Key_Shift, 0, "LeftShift"},  // a platform without keysyms
        {Qt::Key_Control, 0, "LeftControl"},
        {Qt::Key_Menu, 0xff67, "Menu"},
        {Qt::Key_Print, 0xff61, "PrintScreen"},
        {Qt::Key_CapsLock, 0xffe5, "CapsLock"},
        {Qt::Key_F13, 0xffca, std::nullopt},
        {Qt::Key_NumLock, 0xff7f, std::nullopt},
        {Qt::Key_ScrollLock, 0xff14, std::nullopt},
        {Qt::Key_Pause, 0xff13, std::nullopt},
        {Qt::Key_Adiaeresis, 0xe4, std::nullopt},
        {Qt::Key_VolumeUp, 0x1008ff13, std::nullopt},
        {Qt::Key_unknown, 0, std::nullopt},
        {0, 0, std::nullopt},
        {'a', 0x61, std::nullopt},  // Qt has no codes for small letters
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(tastenname(f.taste, f.keysym), f.name)
            << "Qt key 0x" << std::hex << f.taste << ", keysym 0x" << f.keysym;
    }
}

// A modifier key pressed alone is no chord, even though its own flag or another's is set;
// otherwise the window would never report Control itself. Shift makes a chord only with Delete and
// Insert, the old keys for cut and paste, and the keypad flag never makes one in these rows.
TEST(Tastennamen, ShortcutsAreChordsWithCtrlAltOrSuperAndShiftDeleteOrInsert) {
    struct Fall {
        int taste;
        Qt::KeyboardModifiers modifikatoren;
        bool kurzbefehl;
    };
    const Fall faelle[] = {
        {Qt::Key_C, Qt::ControlModifier, true},
        {Qt::Key_C, Qt::AltModifier, true},
        {Qt::Key_C, Qt::MetaModifier, true},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_C, Qt::ShiftModifier, false},
        {Qt::Key_C, Qt::KeypadModifier, false},
        {Qt::Key_Delete, Qt::ShiftModifier, true},
        {Qt::Key_Insert, Qt::ShiftModifier, true},
        {Qt::Key_Delete, Qt::NoModifier, false},
        {Qt::Key_Home, Qt::ShiftModifier, false},
        {Qt::Key_Control, Qt::ControlModifier, false},
        {Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_Shift, Qt::MetaModifier | Qt::ShiftModifier, false},
    };
    for (const Fall& f : faelle) {
        // The key goes in as well as the modifiers because the same flags give different answers:
        // with Ctrl set, C is a shortcut and the Control key is not.
        EXPECT_EQ(istKurzbefehl(f.taste, f.modifikatoren), f.kurzbefehl)
            << "Qt key 0x" << std::hex << f.taste << " with modifiers 0x"
            << f.modifikatoren.toInt();
    }
}

}  // namespace
}  // namespace wirktafel
