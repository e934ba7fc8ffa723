// What a Windows user sees of the board, with the Windows build of the programs under Wine
// (script/test): the scale factor from Windows' own display metrics at the resolutions Windows
// offers, and the click-tally program's console as a Windows console feeds it.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;
using testing::EndsWith;
using testing::Optional;
using testing::StartsWith;

// How long a line of a probe may take: the programs run under Wine here, slower to start.
constexpr milliseconds zeilenfrist(15000);

// The surface's frame: the black bounding box within the window's first 508 rows (the toolbar
// below holds no pure black).
QRect rahmenIm(const QImage& foto, const QRect& fenster) {
    return schwarzerRahmen(foto, QRect(fenster.topLeft(), QSize(fenster.width(), 500 + 8)));
}

struct Aufloesung {
    int dpi;               // Wine's LogPixels, as Windows' display settings set it
    const char* erwartet;  // the factor the board writes: 96 / dpi
};

void PrintTo(const Aufloesung& fall, std::ostream* aus) {
    *aus << fall.dpi << " DPI";
}

class WindowsSkala : public testing::TestWithParam<Aufloesung> {};

// The scale probe: one circle K0 with its square at (40, 40); it prints the factor, then the
// window's ratio, then each press on the circle.
TEST_P(WindowsSkala, SurfaceIsFourHundredByFiveHundredPixelsAndAPressHitsTheCircle) {
    const Aufloesung fall = GetParam();
    XSitzung x(1920, 1080);
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    ASSERT_TRUE(x.weinDpiSetzen(fall.dpi));
    // The other tests of the prefix expect Windows' default again.
    const std::unique_ptr<void, std::function<void(void*)>> zurueck(
        &x, [&](void*) { x.weinDpiSetzen(96); });
    auto probe = x.starten(windowsProgramm("tests/fenster/skalenprobe.exe"));
    EXPECT_EQ(zeile(*probe, zeilenfrist), std::optional<std::string>(fall.erwartet));
    EXPECT_THAT(zeile(*probe, zeilenfrist), Optional(EndsWith(" verhaeltnis 1.000000")))
        << "Qt's ratio for the window times the factor";
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());
    const QImage foto = x.ruhigesFoto();
    foto.save(fotoOrdner() + QStringLiteral("/windows-skala-%1.png").arg(fall.dpi));
    const QRect rahmen = rahmenIm(foto, x.fensterRechteck(*fenster));
    EXPECT_EQ(rahmen.size(), QSize(400, 500));
    const QRect kreis = schwarzerRahmen(foto, rahmen.adjusted(1, 1, -1, -1));
    EXPECT_EQ(kreis, QRect(rahmen.topLeft() + QPoint(40, 40), QSize(41, 41)))
        << "the circle, one point per pixel";
    if (!kreis.isEmpty()) {
        ASSERT_TRUE(x.klick(kreis.center().x(), kreis.center().y()));
        EXPECT_EQ(zeile(*probe, zeilenfrist), std::optional<std::string>("angeklickt K0 40 40"));
    }
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe, milliseconds(5000)), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(LogPixels, WindowsSkala,
                         testing::Values(Aufloesung{96, "1.000000"}, Aufloesung{120, "0.800000"},
                                         Aufloesung{144, "0.666667"}, Aufloesung{192, "0.500000"}),
                         [](const auto& eintrag) {
                             return std::to_string(eintrag.param.dpi) + "Dpi";
                         });

// The black points strictly inside the frame.
int schwarzeImInneren(const QImage& foto, const QRect& rahmen) {
    int anzahl = 0;
    for (int y = rahmen.top() + 1; y < rahmen.bottom(); ++y)
        for (int x = rahmen.left() + 1; x < rahmen.right(); ++x)
            anzahl += (foto.pixel(x, y) & 0xffffff) == 0;
    return anzahl;
}

struct Konsolenfall {
    const char* name;
    const char* eingabe;  // written after the prompt showed
    bool schliessen;      // standard input closed after it
    int kreiseMin, kreiseMax;
};

void PrintTo(const Konsolenfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class WindowsKonsole : public testing::TestWithParam<Konsolenfall> {};

// The prompt shows before the program waits for the count; the count arrives as a Windows
// console sends it, or standard input ends without one; the window shows that many circles of
// 112 outline points each (fewer where they overlap), and closing it ends the program with 0.
TEST_P(WindowsKonsole, PromptShowsBeforeTheReadAndTheCountComesAsTheConsoleSendsIt) {
    const Konsolenfall& fall = GetParam();
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    auto programm = x.starten(windowsProgramm("klickSpur/klickSpur.exe"));
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());
    std::string ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    while (ausgabe.size() < 15 && uhr.elapsed() < 15000) {
        programm->waitForReadyRead(200);
        ausgabe += programm->readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(ausgabe, "Anzahl Kreise: ");
    // Written as it stands: QProcess translates line ends on writing only on Windows hosts.
    programm->write(fall.eingabe);
    programm->waitForBytesWritten(1000);
    if (fall.schliessen) programm->closeWriteChannel();
    QThread::msleep(500);
    const QImage foto = x.ruhigesFoto();
    foto.save(fotoOrdner() + "/windows-konsole-" + fall.name + ".png");
    const QRect rahmen = rahmenIm(foto, x.fensterRechteck(*fenster));
    ASSERT_EQ(rahmen.size(), QSize(400, 500));
    const int punkte = schwarzeImInneren(foto, rahmen);
    EXPECT_GE(punkte, fall.kreiseMin * 112 > 0 ? 112 : 0);
    EXPECT_LE(punkte, fall.kreiseMax * 112);
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*programm, milliseconds(5000)), std::optional<int>(0));
    EXPECT_EQ(programm->readAllStandardOutput().toStdString(), "")
        << "nothing more is written to the console";
}

INSTANTIATE_TEST_SUITE_P(Eingaben, WindowsKonsole,
                         testing::Values(Konsolenfall{"CrLf", "3\r\n", false, 3, 3},
                                         Konsolenfall{"LfAllein", "2\n", false, 2, 2},
                                         Konsolenfall{"OhneZeilenende", "4", true, 4, 4},
                                         Konsolenfall{"Geschlossen", "", true, 0, 0},
                                         Konsolenfall{"Unlesbar", "abc\r\n", false, 0, 0}),
                         [](const auto& eintrag) { return std::string(eintrag.param.name); });

}  // namespace
}  // namespace fenster
