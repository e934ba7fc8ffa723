// The display scale in real windows: whatever sets the desktop's scale (X resources, XSETTINGS,
// Qt's environment variables, several monitors, Wayland output scales), at zoom 1 the surface
// is 400 by 500 screen pixels and a press at a circle's drawn centre hits that circle.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

#include "WestonSitzung.h"
#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;
using testing::HasSubstr;

// Whether Qt gives each Wayland window the scale of its output (fractional ones included), which
// the surface then undoes itself.
constexpr bool neueresQt = QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);
using testing::StartsWith;

// The surface's frame in an area of the screen that holds the window somewhere: the black
// bounding box from the first black row down by at most 502 rows, so that a black pointer or
// text cursor in the toolbar below does not count, while a surface taller than 500 still shows.
// A window wider or taller than the surface's 400 by 500 pixels (the toolbar needs more room at
// a large scale, or the window is padded to whole pixels) shows white beyond the frame, with the
// frame's rows and columns drawn on across it: the frame is then the box from its top-left
// corner to the first column and the first row after it that are black all along the box.
QRect rahmenSuchen(const QImage& foto, const QRect& bereich) {
    const QRect alles = schwarzerRahmen(foto, bereich);
    if (alles.isEmpty()) return alles;
    QRect rahmen = schwarzerRahmen(foto, QRect(bereich.left(), alles.top(), bereich.width(), 502));
    const auto schwarz = [&](int px, int py) { return (foto.pixel(px, py) & 0xffffff) == 0; };
    for (int px = rahmen.left() + 2; px < rahmen.right(); ++px) {
        bool ganz = true;
        for (int py = rahmen.top(); ganz && py <= rahmen.bottom(); ++py) ganz = schwarz(px, py);
        if (ganz) {
            rahmen.setRight(px);
            break;
        }
    }
    for (int py = rahmen.top() + 2; py < rahmen.bottom(); ++py) {
        bool ganz = true;
        for (int px = rahmen.left(); ganz && px <= rahmen.right(); ++px) ganz = schwarz(px, py);
        if (ganz) {
            rahmen.setBottom(py);
            break;
        }
    }
    return rahmen;
}

// The bounding box of the black points strictly inside the frame: the probe's one circle.
QRect kreisIn(const QImage& foto, const QRect& rahmen) {
    return schwarzerRahmen(foto, rahmen.adjusted(1, 1, -1, -1));
}

// What the probe shows, checked in a photo of the screen; the circle's drawn centre in screen
// pixels, or nothing after a failure.
// Without pixelgenau only the circle's place is looked for, in a picture the compositor has
// resampled.
// The compositor may also have shrunk the picture by massstab.
std::optional<QPoint> tafelPruefen(XSitzung& x, const QRect& bereich, const std::string& fall,
                                   bool pixelgenau = true, double massstab = 1) {
    const QImage foto = x.ruhigesFoto();
    foto.save(fotoOrdner() + "/skala-" + QString::fromStdString(fall) + ".png");
    const QRect rahmen = rahmenSuchen(foto, bereich);
    if (!pixelgenau) {
        // The frame's lines may be doubled, so the circle is looked for well inside them.
        const QRect kreis = schwarzerRahmen(foto, rahmen.adjusted(4, 4, -4, -4));
        EXPECT_NEAR(kreis.width(), 41 * massstab, 2) << fall;
        if (kreis.isEmpty()) return std::nullopt;
        return kreis.center();
    }
    EXPECT_EQ(rahmen.size(), QSize(400, 500))
        << fall << ": frame at " << rahmen.x() << "," << rahmen.y();
    // The circle of radius 20 with its bounding square at (40, 40) spans points 40 to 80.
    const QRect kreis = kreisIn(foto, rahmen);
    EXPECT_EQ(kreis, QRect(rahmen.topLeft() + QPoint(40, 40), QSize(41, 41)))
        << fall << ": the circle, one point per pixel";
    if (rahmen.size() != QSize(400, 500) || kreis.isEmpty()) return std::nullopt;
    // Nothing else on the surface: white inside the frame but for the circle.
    int falsch = 0;
    for (int py = rahmen.top() + 1; py < rahmen.bottom(); ++py) {
        for (int px = rahmen.left() + 1; px < rahmen.right(); ++px) {
            const QRgb farbe = foto.pixel(px, py) & 0xffffff;
            if (farbe != 0xffffff && !(farbe == 0 && kreis.contains(px, py))) ++falsch;
        }
    }
    EXPECT_EQ(falsch, 0) << fall << ": pixels on the surface that are neither white nor circle";
    return kreis.center();
}

struct Skalenfall {
    const char* name;
    const char* xRessourcen;  // X resources set before the program starts, or null
    std::vector<std::pair<const char*, const char*>> umgebung;  // Qt's variables for the program
    int xsettingsDpi = 0;       // Xft/DPI published through XSETTINGS, 0 for none
    bool zweiMonitore = false;  // LINKS and, primary, RECHTS, side by side
    const char* erwartet;       // what the board writes as QT_SCALE_FACTOR
    bool warnung = false;       // whether start-up warns that it cannot undo the scale
};

void PrintTo(const Skalenfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

// Runs a program in the background for as long as the test holds it.
class Hintergrund {
public:
    Hintergrund(const QString& programm, const QStringList& argumente,
                const QProcessEnvironment& env) {
        prozess.setProcessEnvironment(env);
        prozess.setStandardOutputFile(QProcess::nullDevice());
        prozess.start(programm, argumente);
        prozess.waitForStarted(5000);
    }
    ~Hintergrund() {
        prozess.terminate();
        if (!prozess.waitForFinished(2000)) prozess.kill();
        prozess.waitForFinished(1000);
    }
    QProcess prozess;
};

// Whether Qt makes a screen factor below 1 from QT_SCREEN_SCALE_FACTORS 1 (seen in 6.8.2, not
// in 6.4.2).
constexpr bool qtHebtKleineFaktorenAn = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

class SkalaX11 : public testing::TestWithParam<Skalenfall> {};

TEST_P(SkalaX11, SurfaceIsFourHundredByFiveHundredPixelsAndAPressHitsTheCircle) {
    const Skalenfall& fall = GetParam();
    XSitzung x(1920, 1080);
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    if (fall.xRessourcen) x.ressourcenSetzen(fall.xRessourcen);
    if (fall.zweiMonitore) {
        // Two monitors on the one screen of Xvfb; the right one is primary and holds the
        // screen's output, which removes Xvfb's own monitor for the whole screen.
        ASSERT_TRUE(x.xrandr({"--setmonitor", "LINKS", "960/254x1080/286+0+0", "none"}));
        ASSERT_TRUE(x.xrandr({"--setmonitor", "*RECHTS", "960/254x1080/286+960+0", "screen"}));
    }
    QTemporaryDir ordner;
    std::unique_ptr<Hintergrund> einstellungen;
    if (fall.xsettingsDpi > 0) {
        // xsettingsd publishes Xft/DPI in 1024ths of a dot per inch, as desktops do.
        QFile datei(ordner.filePath("xsettingsd.conf"));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(QByteArray("Xft/DPI ") + QByteArray::number(fall.xsettingsDpi * 1024) + "\n");
        datei.close();
        einstellungen = std::make_unique<Hintergrund>(
            "xsettingsd", QStringList{"-c", datei.fileName()}, x.umgebung());
        ASSERT_TRUE(x.warteAufSelektion("_XSETTINGS_S0")) << "xsettingsd did not start";
    }
    QProcessEnvironment env = x.umgebung();
    for (const auto& [name, wert] : fall.umgebung) env.insert(name, wert);

    auto probe = x.starten(SKALENPROBE_PFAD, {}, env);
    EXPECT_EQ(zeile(*probe), std::optional<std::string>(fall.erwartet)) << fall.name;
    const auto bildschirm = zeile(*probe);
    ASSERT_THAT(bildschirm, testing::Optional(StartsWith("bildschirm "))) << fall.name;
    if (fall.zweiMonitore) {
        EXPECT_THAT(*bildschirm, StartsWith("bildschirm RECHTS ")) << fall.name;
    }
    const QString fehlermeldungen = QString::fromLocal8Bit(probe->readAllStandardError());
    EXPECT_EQ(fehlermeldungen.contains("cannot be undone"), fall.warnung)
        << fall.name << ": " << fehlermeldungen.toStdString();

    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value()) << fall.name;
    const QRect rechteck = x.fensterRechteck(*fenster);
    if (fall.zweiMonitore) {
        EXPECT_TRUE(QRect(960, 0, 960, 1080).contains(rechteck))
            << fall.name << ": the window lies on the primary monitor";
    }
    const auto mitte =
        tafelPruefen(x, QRect(rechteck.topLeft(), QSize(rechteck.width(), 500 + 8)), fall.name);
    if (mitte) {
        ASSERT_TRUE(x.klick(mitte->x(), mitte->y())) << fall.name;
        EXPECT_EQ(zeile(*probe), std::optional<std::string>("angeklickt K0 40 40")) << fall.name;
    }

    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe, milliseconds(3000)), std::optional<int>(0)) << fall.name;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, SkalaX11,
    testing::Values(
        Skalenfall{"ohne", nullptr, {}, 0, false, "1.000000"},
        Skalenfall{"xftdpi144", "Xft.dpi:\t144\n", {}, 0, false, "0.666667"},
        Skalenfall{"xftdpi120", "Xft.dpi:\t120\n", {}, 0, false, "0.800000"},
        // Qt rounds the resource to a whole DPI, 97.
        Skalenfall{"xftdpi96komma5", "Xft.dpi:\t96.5\n", {}, 0, false, "0.989691"},
        Skalenfall{
            "qtfaktor150", nullptr, {{"QT_SCREEN_SCALE_FACTORS", "1.5"}}, 0, false, "0.666667"},
        Skalenfall{"qtfontdpi144", nullptr, {{"QT_FONT_DPI", "144"}}, 0, false, "0.666667"},
        Skalenfall{"xsettings144", nullptr, {}, 144, false, "0.666667"},
        Skalenfall{"plattformliste",
                   "Xft.dpi:\t144\n",
                   {{"QT_QPA_PLATFORM", "wayland;xcb"}},
                   0,
                   false,
                   "0.666667"},
        // Qt reads the policy's name whatever its case: 1.5 rounds to 2.
        Skalenfall{"kleineRundungsregel",
                   "Xft.dpi:\t144\n",
                   {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "round"}},
                   0,
                   false,
                   "0.500000"},
        Skalenfall{"hochdpiAusMitFaktoren",
                   nullptr,
                   {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCREEN_SCALE_FACTORS", "2"}},
                   0,
                   false,
                   "0.500000"},
        Skalenfall{"fremderBildschirmname",
                   nullptr,
                   {{"QT_SCREEN_SCALE_FACTORS", "HDMI-9=2"}},
                   0,
                   false,
                   "1.000000"},
        Skalenfall{"zweiMonitorePrimaerRechts",
                   nullptr,
                   {{"QT_SCREEN_SCALE_FACTORS", "LINKS=1;RECHTS=2"}},
                   0,
                   true,
                   "0.500000"},
        // Scales that no factor with six decimals undoes: every screen's factor becomes 2.
        Skalenfall{
            "faktor1e9", nullptr, {{"QT_SCREEN_SCALE_FACTORS", "1e9"}}, 0, false, "0.500000", true},
        Skalenfall{"faktor1e308",
                   nullptr,
                   {{"QT_SCREEN_SCALE_FACTORS", "1e308"}},
                   0,
                   false,
                   "0.500000",
                   true},
        // Qt 6.4 takes this factor; Qt 6.8 raises a screen's factor below 1 to 1 itself, which
        // leaves the board nothing to undo.
        Skalenfall{"faktor1eMinus300",
                   nullptr,
                   {{"QT_SCREEN_SCALE_FACTORS", "1e-300"}},
                   0,
                   false,
                   qtHebtKleineFaktorenAn ? "1.000000" : "0.500000",
                   !qtHebtKleineFaktorenAn},
        Skalenfall{
            "faktorInf", nullptr, {{"QT_SCREEN_SCALE_FACTORS", "inf"}}, 0, false, "0.500000", true},
        Skalenfall{"xftdpi1e9", "Xft.dpi:\t1e9\n", {}, 0, false, "0.500000", true},
        // Qt itself takes this one for no setting.
        Skalenfall{"xftdpi1eMinus9", "Xft.dpi:\t1e-9\n", {}, 0, false, "1.000000"}),
    [](const testing::TestParamInfo<Skalenfall>& fall) { return std::string(fall.param.name); });

// The window moved to a monitor of another scale: it opens on the primary monitor, of scale 1,
// and on the other one, of scale 2, Qt gives it a ratio of 2. The surface follows it: 400 by 500
// pixels there too, and a press on the circle's drawn centre hits it. (Qt paints nothing right
// at a ratio below 1, so the other way round is no case.)
TEST(SkalaX11Wechsel, SurfaceKeepsOnePixelAPointOnAMonitorOfAnotherScale) {
    XSitzung x(1920, 1080);
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    ASSERT_TRUE(x.xrandr({"--setmonitor", "LINKS", "960/254x1080/286+0+0", "none"}));
    ASSERT_TRUE(x.xrandr({"--setmonitor", "*RECHTS", "960/254x1080/286+960+0", "screen"}));
    QProcessEnvironment env = x.umgebung();
    env.insert("QT_SCREEN_SCALE_FACTORS", "LINKS=2;RECHTS=1");
    auto probe = x.starten(SKALENPROBE_PFAD, {}, env);
    EXPECT_EQ(zeile(*probe), std::optional<std::string>("1.000000"));
    ASSERT_THAT(zeile(*probe), testing::Optional(StartsWith("bildschirm RECHTS ")));
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());

    const auto pruefen = [&](const std::string& fall) {
        const QRect rechteck = x.fensterRechteck(*fenster);
        const auto mitte =
            tafelPruefen(x, QRect(rechteck.topLeft(), QSize(rechteck.width(), 500 + 8)), fall);
        ASSERT_TRUE(mitte.has_value()) << fall;
        ASSERT_TRUE(x.klick(mitte->x(), mitte->y())) << fall;
        EXPECT_EQ(zeile(*probe), std::optional<std::string>("angeklickt K0 40 40")) << fall;
    };
    pruefen("rechts");
    ASSERT_TRUE(x.xdotool({"windowmove", QString::number(*fenster), "100", "100"}));
    // Until the window has followed the new ratio: it is then of another size.
    const QSize vorher = x.fensterRechteck(*fenster).size();
    QElapsedTimer uhr;
    uhr.start();
    while (x.fensterRechteck(*fenster).size() == vorher && uhr.elapsed() < 5000) {
        QThread::msleep(50);
    }
    QThread::msleep(300);
    EXPECT_TRUE(QRect(0, 0, 960, 1080).contains(x.fensterRechteck(*fenster)))
        << "the window lies on the left monitor";
    pruefen("links");

    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe, milliseconds(3000)), std::optional<int>(0));
}

// What the program said to the compositor about its window (WAYLAND_DEBUG): the buffer scale
// and the buffer's size in pixels against the window's size in the compositor's units.
struct Wayland {
    int pufferskala = 0;
    QSize puffer;  // the largest buffer: the window's, not the pointer's
    QSize fenster;
};

Wayland waylandProtokoll(const QByteArray& fehlerausgabe) {
    Wayland w;
    const QRegularExpression skala(R"(set_buffer_scale\((\d+)\))");
    // libwayland 1.23 writes an object as wl_buffer#7, older ones as wl_buffer@7.
    const QRegularExpression puffer(
        R"(create_buffer\(new id wl_buffer[@#]\d+, \d+, (\d+), (\d+),)");
    const QRegularExpression fenster(R"(set_window_geometry\(0, 0, (\d+), (\d+)\))");
    for (const QString& z : QString::fromLocal8Bit(fehlerausgabe).split('\n')) {
        if (const auto t = skala.match(z); t.hasMatch()) {
            w.pufferskala = std::max(w.pufferskala, t.captured(1).toInt());
        }
        if (const auto t = puffer.match(z); t.hasMatch()) {
            const QSize groesse(t.captured(1).toInt(), t.captured(2).toInt());
            if (groesse.width() > w.puffer.width()) w.puffer = groesse;
        }
        if (const auto t = fenster.match(z); t.hasMatch()) {
            w.fenster = QSize(t.captured(1).toInt(), t.captured(2).toInt());
        }
    }
    return w;
}

// Wayland, seen through a weston whose output is a window in Xvfb: weston scales the pointer
// and the picture by its output scale, as on a HiDPI laptop.
class SkalaWayland : public testing::TestWithParam<int> {};

TEST_P(SkalaWayland, SurfaceIsFourHundredByFiveHundredPixelsAndAPressHitsTheCircle) {
    const int skala = GetParam();
    const std::string fall = "wayland" + std::to_string(skala);
    WestonSitzung w(WestonSitzung::Art::verschachtelt, skala);
    ASSERT_TRUE(w.laeuft()) << w.fehler();

    QProcessEnvironment env = w.umgebung();
    env.insert("WAYLAND_DEBUG", "1");
    auto probe = w.starten(SKALENPROBE_PFAD, {}, env);
    // From Qt 6.5 on Qt gives each window the scale of its output, which the surface undoes;
    // before, the board undoes the screen's scale with a factor.
    const char* erwartet = neueresQt    ? "1.000000"
                           : skala == 1 ? "1.000000"
                           : skala == 2 ? "0.500000"
                                        : "0.333334";
    EXPECT_EQ(zeile(*probe), std::optional<std::string>(erwartet)) << fall;
    ASSERT_THAT(zeile(*probe), testing::Optional(StartsWith("bildschirm "))) << fall;

    // One buffer pixel per output pixel: the buffer is the window's size times the scale,
    // and says so.
    const Wayland protokoll = waylandProtokoll(probe->readAllStandardError());
    EXPECT_EQ(protokoll.pufferskala, skala) << fall;
    EXPECT_EQ(protokoll.puffer, protokoll.fenster * skala) << fall;

    // The pointer out of the way: its arrow is black.
    const QRect bereich = w.fensterbereich();
    ASSERT_TRUE(w.zeigerParken());
    // At output scale 3 weston 10's pixman renderer shows the buffer that Qt 6.4 makes with the
    // board's factor resampled by a hair (frame 402 by 501 pixels, two columns and a row
    // doubled): there the picture is checked to the pixel at 1 and 2 only.
    const auto mitte = tafelPruefen(*w.x(), bereich, fall, neueresQt || skala != 3);
    if (mitte) {
        ASSERT_TRUE(w.klick(mitte->x(), mitte->y())) << fall;
        const auto antwort = zeile(*probe);
        EXPECT_EQ(antwort, std::optional<std::string>("angeklickt K0 40 40")) << fall;
        if (!antwort) {
            for (const QString& z :
                 QString::fromLocal8Bit(probe->readAllStandardError()).split('\n'))
                if (z.contains("wl_pointer") || z.contains("enter"))
                    std::cerr << z.toStdString() << "\n";
            std::cerr << "pressed at " << mitte->x() << "," << mitte->y() << "\n";
        }
    }
    probe->terminate();
    probe->waitForFinished(3000);
}

INSTANTIATE_TEST_SUITE_P(Ausgabeskalen, SkalaWayland, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& skala) {
                             return "skala" + std::to_string(skala.param);
                         });

// The click-tally program as a HiDPI laptop's user runs it: three presses on its one circle
// give exactly three squares in the circle's tally row (squares of 5 points from x = 5, the row
// from y = 5 down to 10).
TEST(KlickSpurWayland, PressesOnTheCircleAreTalliedAtOutputScaleTwo) {
    WestonSitzung w(WestonSitzung::Art::verschachtelt, 2);
    ASSERT_TRUE(w.laeuft()) << w.fehler();
    auto programm = w.starten(KLICKSPUR_PFAD);
    programm->write("1\n");
    programm->waitForBytesWritten(1000);
    XSitzung& x = *w.x();
    const QRect bereich = w.fensterbereich();
    ASSERT_TRUE(w.zeigerParken());

    // Until the window shows its framed surface with the circle.
    QRect rahmen;
    QRect kreis;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 10000) {
        const QImage foto = x.ruhigesFoto();
        rahmen = rahmenSuchen(foto, bereich);
        if (rahmen.size() == QSize(400, 500)) kreis = kreisIn(foto, rahmen);
        if (kreis.size() == QSize(41, 41)) break;
        w.zeigerParken();
    }
    ASSERT_EQ(rahmen.size(), QSize(400, 500));
    ASSERT_EQ(kreis.size(), QSize(41, 41)) << "one circle of radius 20, one point per pixel";

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.klick(kreis.center().x(), kreis.center().y()));
        QThread::msleep(150);
        ASSERT_TRUE(w.zeigerParken());
    }
    QThread::msleep(300);
    const QImage foto = x.ruhigesFoto();
    foto.save(fotoOrdner() + "/klickspur-wayland2.png");
    const auto schwarz = [&](int px, int py) {
        return (foto.pixel(rahmen.left() + px, rahmen.top() + py) & 0xffffff) == 0;
    };
    for (int quadrat = 1; quadrat <= 3; ++quadrat) {
        EXPECT_TRUE(schwarz(5 * quadrat, 5) && schwarz(5 * quadrat, 10))
            << "square " << quadrat << " of the tally";
    }
    for (int px = 21; px <= 30; ++px) EXPECT_FALSE(schwarz(px, 5)) << "no fourth square at " << px;
    programm->terminate();
    programm->waitForFinished(3000);
}

// Fractional output scales, as GNOME and KDE set them on laptops, through sway nested in Xvfb.
// With Qt 6.5 or later the surface shows one pixel a point, its frame whole, and a press at the
// circle's drawn centre hits it. Qt 6.4 knows only whole scales: sway shrinks its picture of the
// window by the fraction, so only the circle's place is checked, and the press.
class SkalaSway : public testing::TestWithParam<double> {};

TEST_P(SkalaSway, SurfaceIsFourHundredByFiveHundredPixelsAndAPressHitsTheCircle) {
    const double skala = GetParam();
    const std::string fall = "sway" + std::to_string(static_cast<int>(skala * 100));
    WestonSitzung w(WestonSitzung::Art::verschachtelt, skala, WestonSitzung::Programm::sway);
    ASSERT_TRUE(w.laeuft()) << w.fehler();
    auto probe = w.starten(SKALENPROBE_PFAD);
    ASSERT_TRUE(zeile(*probe).has_value()) << fall;
    const auto bildschirm = zeile(*probe);
    ASSERT_THAT(bildschirm, testing::Optional(StartsWith("bildschirm "))) << fall;
    if (neueresQt) {
        const double verhaeltnis =
            std::stod(bildschirm->substr(bildschirm->find(" verhaeltnis ") + 13));
        EXPECT_NEAR(verhaeltnis, skala, 1e-4) << fall << ": " << *bildschirm;
    }
    ASSERT_TRUE(w.zeigerParken());
    // Qt 6.4 is told the next whole scale, which the board undoes; sway then shrinks the picture
    // by the rest.
    const double ganz = std::ceil(skala);
    const auto mitte = tafelPruefen(*w.x(), w.fensterbereich(), fall, neueresQt || skala == ganz,
                                    neueresQt ? 1.0 : skala / ganz);
    ASSERT_TRUE(mitte.has_value()) << fall;
    ASSERT_TRUE(w.klick(mitte->x(), mitte->y())) << fall;
    EXPECT_EQ(zeile(*probe), std::optional<std::string>("angeklickt K0 40 40")) << fall;
    probe->terminate();
    probe->waitForFinished(3000);
}

INSTANTIATE_TEST_SUITE_P(Ausgabeskalen, SkalaSway, testing::Values(1.25, 1.5, 1.75, 2.0),
                         [](const testing::TestParamInfo<double>& skala) {
                             return "skala" + std::to_string(static_cast<int>(skala.param * 100));
                         });

// Wayland with no X server anywhere: the board starts, and Qt gives its window one pixel per
// unit (from Qt 6.5 on the output's scale, which the surface undoes).
TEST(SkalaWaylandOhneX, BoardStartsWithoutAnXServerAndUndoesTheOutputScale) {
    using Programm = WestonSitzung::Programm;
    struct Fall {
        Programm programm;
        double skala;
    };
    const Fall faelle[] = {{Programm::weston, 1},  {Programm::weston, 2}, {Programm::weston, 3},
                           {Programm::sway, 1.25}, {Programm::sway, 1.5}, {Programm::sway, 1.75}};
    for (const Fall& f : faelle) {
        const std::string fall = std::string(f.programm == Programm::weston ? "weston" : "sway") +
                                 " at " + std::to_string(f.skala);
        WestonSitzung w(WestonSitzung::Art::ohneBildschirm, f.skala, f.programm);
        ASSERT_TRUE(w.laeuft()) << fall << ": " << w.fehler();
        auto probe = w.starten(SKALENPROBE_PFAD);
        ASSERT_TRUE(zeile(*probe).has_value()) << fall;
        const auto bildschirm = zeile(*probe);
        ASSERT_TRUE(bildschirm.has_value()) << fall << ": no window";
        const auto stelle = bildschirm->find(" verhaeltnis ");
        ASSERT_NE(stelle, std::string::npos) << *bildschirm;
        // Qt 6.4 is told the next whole scale, which the board undoes with its factor.
        const double verhaeltnis = std::stod(bildschirm->substr(stelle + 13));
        EXPECT_NEAR(verhaeltnis, neueresQt ? f.skala : 1.0, 1e-4) << fall << ": " << *bildschirm;
        probe->terminate();
        probe->waitForFinished(3000);
    }
}

}  // namespace
}  // namespace fenster
