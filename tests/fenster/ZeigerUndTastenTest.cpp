// The pointer anywhere on the surface, held keys, the event queue and shown errors in a real
// window, and the toolbar's labels readable on a screenshot.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "../Kontrast.h"
#include "WestonSitzung.h"
#include "XSitzung.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Matrix.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The probe program in a server of its own, its window found and its surface's frame located.
class Zeigerprobe {
public:
    explicit Zeigerprobe(const QString& art = {}) {
        EXPECT_TRUE(x.laeuft()) << x.fehler();
        if (!x.laeuft()) return;
        programm = x.starten(ZEIGERPROBE_PFAD, art.isEmpty() ? QStringList{} : QStringList{art});
        zeilen = std::make_unique<Zeilen>(*programm);
        const auto gefunden = x.fensterFinden("Wirktafel");
        EXPECT_TRUE(gefunden.has_value()) << "no window titled Wirktafel";
        if (!gefunden) return;
        fenster = *gefunden;
        // "knopf" lines, if any, come before "bereit".
        for (auto z = naechste(); z != std::optional<std::string>("bereit"); z = naechste()) {
            EXPECT_TRUE(z.has_value()) << "no \"bereit\"";
            if (!z) return;
            QStringList teile = QString::fromStdString(*z).split(' ');
            if (teile.size() == 6 && teile[0] == "knopf") {
                knoepfe[teile[1].toStdString()] =
                    QRect(teile[2].toInt(), teile[3].toInt(), teile[4].toInt(), teile[5].toInt());
            }
        }
        fensterRechteck = x.fensterRechteck(fenster);
        rahmen = schwarzerRahmen(x.ruhigesFoto(), QRect(fensterRechteck.topLeft(),
                                                        QSize(fensterRechteck.width(), 500 + 8)));
        EXPECT_EQ(rahmen.size(), QSize(400, 500)) << "the surface's frame";
        bereit = rahmen.size() == QSize(400, 500);
    }

    // The next line of the program's standard output, or nothing within frist.
    std::optional<std::string> naechste(milliseconds frist = milliseconds(10000)) {
        return zeilen->naechste(frist);
    }
    std::vector<std::string> naechste(std::size_t n) { return zeilen->naechste(n); }

    // Surface pixel to screen pixel.
    [[nodiscard]] QPoint bildschirm(QPoint pixel) const { return rahmen.topLeft() + pixel; }

    std::optional<int> schliessen() {
        x.schliessen(fenster);
        return endeAbwarten(*programm, milliseconds(3000));
    }

    XSitzung x;
    std::unique_ptr<QProcess> programm;
    std::uint32_t fenster = 0;
    QRect fensterRechteck;
    QRect rahmen;
    bool bereit = false;
    // The toolbar's buttons by their text, in window coordinates ("knoepfe" only).
    std::map<std::string, QRect> knoepfe;

private:
    std::unique_ptr<Zeilen> zeilen;
};

// The contrast of a label's text: inside its button, less a border of 3 pixels.
double textkontrast(const QImage& foto, const QRect& knopf) {
    return wirktafel::test::textkontrast(foto, knopf.adjusted(3, 3, -3, -3));
}

// The clock field, the text line and the label "Zoom:" are disabled buttons that ignore taps;
// their text stands out from their background at least 4.5 to 1, as does the zoom field's
// placeholder "1.0".
TEST(Werkzeugleiste, LabelsShowTheirTextAtAContrastOfAtLeastFourAndAHalf) {
    Zeigerprobe p("knoepfe");
    ASSERT_TRUE(p.x.laeuft());
    // The "knopf" lines came before "bereit"; the constructor read up to it.
    ASSERT_TRUE(p.bereit);
    const QImage foto = p.x.ruhigesFoto();
    foto.copy(p.fensterRechteck).save(fotoOrdner() + "/werkzeugleiste.png");
    ASSERT_FALSE(p.knoepfe.empty());
    std::set<std::string> gemessen;
    for (const auto& [text, rechteck] : p.knoepfe) {
        const double k = textkontrast(foto, rechteck.translated(p.fensterRechteck.topLeft()));
        std::printf("contrast of \"%s\": %.2f : 1\n", text.c_str(), k);
        EXPECT_GE(k, 4.5) << text;
        gemessen.insert(text);
    }
    EXPECT_THAT(gemessen, UnorderedElementsAre("0000", "Wirktafel", "Zoom:", "1.0"));

    // Still labels: a click on the text line changes nothing and the window stays.
    const QRect zeile = p.knoepfe.at("Wirktafel").translated(p.fensterRechteck.topLeft());
    ASSERT_TRUE(p.x.klick(zeile.center().x(), zeile.center().y()));
    EXPECT_EQ(p.x.ruhigesFoto().copy(zeile), foto.copy(zeile));
    EXPECT_EQ(p.schliessen(), std::optional<int>(0));
}

// A press and a release on empty surface reach the surface receiver at the point under the
// pointer: the pixel itself at zoom 1, half of it at zoom 2.
TEST(FlaechenEmpfaenger, PressOnEmptySurfaceArrivesAtThePointUnderThePointer) {
    Zeigerprobe p;
    ASSERT_TRUE(p.bereit);
    const QPoint stelle = p.bildschirm({301, 401});
    ASSERT_TRUE(p.x.klick(stelle.x(), stelle.y()));
    EXPECT_THAT(p.naechste(2), ElementsAre("gedrueckt 301 401 Links", "losgelassen 301 401 Links"));
    ASSERT_TRUE(p.x.klick(stelle.x(), stelle.y(), 3));
    EXPECT_THAT(p.naechste(2),
                ElementsAre("gedrueckt 301 401 Rechts", "losgelassen 301 401 Rechts"));

    // Zoom 2, typed into the zoom field at the toolbar's right end.
    const int feldX = p.fensterRechteck.right() - 4 - 10;
    const int feldY = (p.rahmen.bottom() + p.fensterRechteck.bottom()) / 2;
    ASSERT_TRUE(p.x.klick(feldX, feldY));
    ASSERT_TRUE(p.x.tippen("2"));
    // The frame's column 0 is two pixels wide once the image is made at zoom 2.
    QElapsedTimer uhr;
    uhr.start();
    while ((p.x.ruhigesFoto().pixel(p.rahmen.left() + 1, p.rahmen.top() + 10) & 0xffffff) != 0 &&
           uhr.elapsed() < 10000) {
    }
    ASSERT_TRUE(p.x.klick(stelle.x(), stelle.y()));
    EXPECT_THAT(p.naechste(2), ElementsAre("gedrueckt 150 200 Links", "losgelassen 150 200 Links"));
    EXPECT_EQ(p.schliessen(), std::optional<int>(0));
}

// The arrow key held down: the keyboard receiver hears one press, the program's poll reads it
// as held until the release, and then as free.
TEST(Tasten, HeldArrowKeyReadsAsHeldAndThenAsReleased) {
    Zeigerprobe p;
    ASSERT_TRUE(p.bereit);
    // A click on the surface gives it the keyboard.
    const QPoint stelle = p.bildschirm({200, 250});
    ASSERT_TRUE(p.x.klick(stelle.x(), stelle.y()));
    ASSERT_EQ(p.naechste(2).size(), 2u);

    ASSERT_TRUE(p.x.xdotool({"keydown", "Left"}));
    EXPECT_THAT(p.naechste(2), UnorderedElementsAre("taste Left", "gehalten Left"));
    // Held for half a second, past the X server's auto-repeat delay: nothing more is told.
    EXPECT_EQ(p.naechste(milliseconds(500)), std::nullopt);
    ASSERT_TRUE(p.x.xdotool({"keyup", "Left"}));
    EXPECT_THAT(p.naechste(2), UnorderedElementsAre("los Left", "frei Left"));
    EXPECT_EQ(p.schliessen(), std::optional<int>(0));
}

// Sets the X server's auto-repeat: its default (no arguments) or "rate <delay ms> <per second>".
bool wiederholungSetzen(XSitzung& x, const QStringList& argumente) {
    QProcess xset;
    xset.setProcessEnvironment(x.umgebung());
    xset.start("xset", QStringList{"r", "rate"} + argumente);
    return xset.waitForFinished(10000) && xset.exitStatus() == QProcess::NormalExit &&
           xset.exitCode() == 0;
}

struct Halten {
    const char* name;
    const char* taste;    // as xdotool names it
    const char* gehoert;  // as the board names it
    QStringList rate;     // xset's, none for the server's default (660 ms, 25 a second)
};

void PrintTo(const Halten& h, std::ostream* aus) {
    *aus << h.name;
}

class TasteHalten : public testing::TestWithParam<Halten> {};

// A key held for two seconds, far past the X server's auto-repeat delay, which repeats it as
// releases and presses that Qt mostly leaves unmarked here: the keyboard receiver hears one
// press and one release, the program's poll changes twice, and a program that takes its keys
// from the event queue gets one press.
TEST_P(TasteHalten, GivesOnePressAndOneReleaseHowLongItIsHeld) {
    const Halten& h = GetParam();
    for (const QString& art : {QString(), QString("schlange")}) {
        SCOPED_TRACE(art.isEmpty() ? "receivers" : "event queue");
        Zeigerprobe p(art);
        ASSERT_TRUE(p.bereit);
        ASSERT_TRUE(wiederholungSetzen(p.x, h.rate));
        const QPoint stelle = p.bildschirm({300, 450});
        ASSERT_TRUE(p.x.klick(stelle.x(), stelle.y()));
        if (art.isEmpty()) {
            ASSERT_EQ(p.naechste(2).size(), 2u);
        }
        ASSERT_TRUE(p.x.xdotool({"keydown", h.taste}));
        const std::string taste = h.gehoert;
        if (art.isEmpty()) {
            EXPECT_THAT(
                p.naechste(taste == "Left" ? 2 : 1),
                testing::UnorderedElementsAreArray(
                    taste == "Left" ? std::vector<std::string>{"taste Left", "gehalten Left"}
                                    : std::vector<std::string>{"taste " + taste}));
        } else {
            EXPECT_EQ(p.naechste(taste == "Left" ? 1 : 0),
                      taste == "Left" ? std::vector<std::string>{"bei 170 230"}
                                      : std::vector<std::string>{});
        }
        EXPECT_EQ(p.naechste(milliseconds(2000)), std::nullopt) << "a repeat came through";
        ASSERT_TRUE(p.x.xdotool({"keyup", h.taste}));
        if (art.isEmpty()) {
            EXPECT_THAT(p.naechste(taste == "Left" ? 2 : 1),
                        testing::UnorderedElementsAreArray(
                            taste == "Left" ? std::vector<std::string>{"los Left", "frei Left"}
                                            : std::vector<std::string>{"los " + taste}));
        }
        EXPECT_EQ(p.naechste(milliseconds(300)), std::nullopt);
        EXPECT_EQ(p.schliessen(), std::optional<int>(0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wiederholung, TasteHalten,
    testing::Values(Halten{"LeftAtTheDefaultRepeat", "Left", "Left", {}},
                    Halten{"AAtTheDefaultRepeat", "a", "A", {}},
                    Halten{"LeftAt200ms30PerSecond", "Left", "Left", {"200", "30"}},
                    Halten{"AAt200ms30PerSecond", "a", "A", {"200", "30"}}),
    [](const testing::TestParamInfo<Halten>& p) { return p.param.name; });

// The same on Wayland, where Qt repeats a held key itself at the compositor's rate (weston's:
// after 400 ms, 40 a second) and marks those repeats: one press and one release.
TEST(TasteHaltenWayland, GivesOnePressAndOneReleaseHowLongItIsHeld) {
    WestonSitzung w(WestonSitzung::Art::verschachtelt, 1);
    ASSERT_TRUE(w.laeuft()) << w.fehler();
    auto programm = w.starten(ZEIGERPROBE_PFAD);
    Zeilen ausgabe(*programm);
    const auto naechste = [&](milliseconds frist) { return ausgabe.naechste(frist); };
    const auto zeilen = [&](std::size_t n) { return ausgabe.naechste(n); };
    ASSERT_EQ(naechste(milliseconds(10000)), std::optional<std::string>("bereit"));
    ASSERT_TRUE(w.zeigerParken());
    const QRect rahmen = schwarzerRahmen(w.x()->ruhigesFoto(), w.fensterbereich());
    ASSERT_EQ(rahmen.size(), QSize(400, 500)) << "the surface's frame";
    // A press on the surface gives it the keyboard.
    ASSERT_TRUE(w.klick(rahmen.left() + 300, rahmen.top() + 450));
    ASSERT_EQ(zeilen(2).size(), 2u) << "the press and the release";

    ASSERT_TRUE(w.x()->xdotool({"keydown", "Left"}));
    EXPECT_THAT(zeilen(2), UnorderedElementsAre("taste Left", "gehalten Left"));
    EXPECT_EQ(naechste(milliseconds(2000)), std::nullopt) << "a repeat came through";
    ASSERT_TRUE(w.x()->xdotool({"keyup", "Left"}));
    EXPECT_THAT(zeilen(2), UnorderedElementsAre("los Left", "frei Left"));
    EXPECT_EQ(naechste(milliseconds(300)), std::nullopt);
    programm->terminate();
    programm->waitForFinished(3000);
}

// A program that takes its keys from the event queue moves a circle with the arrow keys.
TEST(Ereignisschlange, ProgramTakesTheArrowKeysFromTheQueueAndMovesTheCircle) {
    Zeigerprobe p("schlange");
    ASSERT_TRUE(p.bereit);
    const QPoint ueber = p.bildschirm({300, 450});
    ASSERT_TRUE(p.x.zeigerNach(ueber.x(), ueber.y()));  // the window has the keyboard
    for (const char* taste : {"Right", "Right", "a", "Right", "Down", "Down", "Left"}) {
        ASSERT_TRUE(p.x.taste(taste)) << taste;
    }
    EXPECT_THAT(p.naechste(6), ElementsAre("bei 190 230", "bei 200 230", "bei 210 230",
                                           "bei 210 240", "bei 210 250", "bei 200 250"));
    wirktafel::Matrix soll;
    wirktafel::NewKreis(200, 250, 20)->Zeichnen(soll);
    QImage foto;
    int falsch = -1;
    QElapsedTimer uhr;
    uhr.start();
    while (falsch != 0 && uhr.elapsed() < 10000) {
        foto = p.x.ruhigesFoto();
        falsch = 0;
        for (int x = 1; x < 399; ++x)
            for (int y = 1; y < 499; ++y)
                falsch += ((foto.pixel(p.rahmen.left() + x, p.rahmen.top() + y) & 0xffffff) == 0) !=
                          soll.IstGesetzt(x, y);
    }
    foto.copy(p.fensterRechteck).save(fotoOrdner() + "/ereignisschlange.png");
    EXPECT_EQ(falsch, 0) << "the circle at (200, 250) and nothing else";
    EXPECT_EQ(p.schliessen(), std::optional<int>(0));
}

// The lines of the program's standard error that begin with "Fehler" (Qt may write lines of its
// own), once n of them came or ten seconds passed.
std::vector<std::string> fehlerzeilen(QProcess& programm, std::size_t n) {
    QElapsedTimer uhr;
    uhr.start();
    QByteArray text;
    std::vector<std::string> zeilen;
    while (zeilen.size() < n && uhr.elapsed() < 10000) {
        programm.waitForReadyRead(50);
        text += programm.readAllStandardError();
        zeilen.clear();
        for (const QByteArray& zeile : text.split('\n'))
            if (zeile.startsWith("Fehler")) zeilen.push_back(zeile.toStdString());
    }
    return zeilen;
}

// The toolbar's text line, as a photo of the window's bottom strip.
QImage textzeileIn(Zeigerprobe& p) {
    const QRect leiste(p.fensterRechteck.left(), p.rahmen.bottom() + 2, p.fensterRechteck.width(),
                       p.fensterRechteck.bottom() - p.rahmen.bottom() - 2);
    return p.x.ruhigesFoto().copy(leiste);
}

// An exception that escapes the program function: "Fehler: " and its message on standard error
// and in the text line, the window stays open, and after the close the status is 1.
TEST(Fehler, ExceptionInTheProgramIsShownAndEndsTheProcessWithOneAfterTheClose) {
    // What a program's own TextZeigen("Fehler: kaputt") shows.
    QImage soll;
    {
        Zeigerprobe text("text");
        ASSERT_TRUE(text.bereit);
        soll = textzeileIn(text);
        EXPECT_EQ(text.schliessen(), std::optional<int>(0));
    }
    Zeigerprobe p("fehler");
    ASSERT_TRUE(p.bereit);
    EXPECT_THAT(fehlerzeilen(*p.programm, 1), ElementsAre("Fehler: kaputt"));
    QElapsedTimer uhr;
    uhr.start();
    // The toolbar only: the error field below it is the window's, not the text line's.
    const auto leiste = [&] { return textzeileIn(p).copy(0, 0, soll.width(), soll.height()); };
    QImage ist = leiste();
    while (ist != soll && uhr.elapsed() < 10000) ist = leiste();
    ist.save(fotoOrdner() + "/fehler-textzeile.png");
    EXPECT_TRUE(ist == soll) << "the text line shows \"Fehler: kaputt\"";
    QThread::msleep(300);
    EXPECT_EQ(p.programm->state(), QProcess::Running) << "the window stays open";
    EXPECT_EQ(p.schliessen(), std::optional<int>(1));
}

// A long error shows whole in the field that appears below the toolbar: the window grows by it,
// the surface keeps its place and its 400 by 500 pixels, and the field's text reads well.
TEST(Fehler, LongErrorShowsWholeBelowTheToolbarAndTheSurfaceStaysWhole) {
    // The window without an error.
    QRect ohne;
    {
        Zeigerprobe text("text");
        ASSERT_TRUE(text.bereit);
        ohne = text.fensterRechteck;
        EXPECT_EQ(text.schliessen(), std::optional<int>(0));
    }
    Zeigerprobe p("langerfehler");
    ASSERT_TRUE(p.bereit);
    const auto zeilen = fehlerzeilen(*p.programm, 1);
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_GT(zeilen[0].size(), 40u) << zeilen[0];
    QElapsedTimer uhr;
    uhr.start();
    QRect neu = p.x.fensterRechteck(p.fenster);
    while (neu.height() <= ohne.height() && uhr.elapsed() < 10000) {
        QThread::msleep(50);
        neu = p.x.fensterRechteck(p.fenster);
    }
    const QImage foto = p.x.ruhigesFoto();
    foto.copy(neu).save(fotoOrdner() + "/fehlerfeld.png");
    ASSERT_GT(neu.height(), ohne.height()) << "the window did not grow";
    EXPECT_EQ(neu.width(), ohne.width());
    EXPECT_EQ(schwarzerRahmen(foto, QRect(neu.topLeft(), QSize(neu.width(), 500 + 8))).size(),
              QSize(400, 500))
        << "the surface, unscaled";
    // The field fills what the window grew by, less the gap above it and the window's margin.
    const QRect feld(neu.left() + 4, neu.top() + ohne.height() + 4, neu.width() - 8,
                     neu.height() - ohne.height() - 8);
    const double k = wirktafel::test::textkontrast(foto, feld.adjusted(3, 3, -3, -3));
    std::printf("contrast of the error field: %.2f : 1\n", k);
    EXPECT_GE(k, 4.5);
    EXPECT_EQ(p.schliessen(), std::optional<int>(1));
}

// A receiver's exception ends its call only: the window goes on, and the status is 1 at the end.
TEST(Fehler, ExceptionInAReceiverIsShownAndTheWindowGoesOn) {
    Zeigerprobe p("tastenfehler");
    ASSERT_TRUE(p.bereit);
    const QPoint ueber = p.bildschirm({300, 450});
    ASSERT_TRUE(p.x.zeigerNach(ueber.x(), ueber.y()));
    ASSERT_TRUE(p.x.taste("b"));
    ASSERT_TRUE(p.x.taste("c"));
    EXPECT_THAT(fehlerzeilen(*p.programm, 2), ElementsAre("Fehler: Taste B", "Fehler: Taste C"));
    EXPECT_EQ(p.programm->state(), QProcess::Running);
    EXPECT_EQ(p.schliessen(), std::optional<int>(1));
}

// The program task waits while it holds Sperren(): each wait, and a read of the console (whose
// standard input stays open and empty), is refused at once with "Fehler: ..." instead of
// freezing the window, and the window goes on taking keys.
TEST(Fehler, WaitsWhileHoldingSperrenAreRefusedAndTheWindowGoesOn) {
    Zeigerprobe p("sperrwarten");
    ASSERT_TRUE(p.bereit);
    const QPoint ueber = p.bildschirm({300, 450});
    ASSERT_TRUE(p.x.zeigerNach(ueber.x(), ueber.y()));
    ASSERT_TRUE(p.x.taste("b"));  // the program task takes the lock and waits from here on
    // "weiter 0" is missing if a wait under the lock did not return, or the read gave a line.
    EXPECT_THAT(p.naechste(3), UnorderedElementsAre("taste B", "los B", "weiter 0"));
    using testing::StartsWith;
    EXPECT_THAT(fehlerzeilen(*p.programm, 4),
                ElementsAre(StartsWith("Fehler: Pause während Sperren()"),
                            StartsWith("Fehler: WarteAufEreignis während Sperren()"),
                            StartsWith("Fehler: NaechstesBild während Sperren()"),
                            StartsWith("Fehler: Das Lesen der Konsole während Sperren()")));
    ASSERT_TRUE(p.x.taste("c"));
    EXPECT_EQ(p.naechste(), std::optional<std::string>("taste C")) << "the window goes on";
    EXPECT_EQ(p.schliessen(), std::optional<int>(1));
}

}  // namespace
}  // namespace fenster
