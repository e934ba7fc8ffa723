// The console and the window side by side, under a window manager: a program started in a
// terminal asks there while its board opens, and the answer typed reaches it; the board gets the
// keyboard once it is clicked. Started without a terminal, the board takes the keyboard on
// opening, as it always has. On Wayland, where the board always takes it, the keys that reach
// the board while the program waits say in its text line where the answer goes.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "WestonSitzung.h"
#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;
using testing::Contains;
using testing::ElementsAre;

// Generous: the machine may be busy with other tests.
constexpr milliseconds frist(10000);

bool abwarten(const std::function<bool()>& bedingung, milliseconds wie = frist) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() >= wie.count()) return false;
        QThread::msleep(50);
    }
    return true;
}

// The probe's report file, read line by line.
class Bericht {
public:
    Bericht() : pfad(ordner.filePath("bericht.txt")) {}

    [[nodiscard]] std::vector<std::string> zeilen() const {
        QFile datei(pfad);
        std::vector<std::string> ergebnis;
        if (!datei.open(QIODevice::ReadOnly)) return ergebnis;
        for (const QByteArray& z : datei.readAll().split('\n'))
            if (!z.isEmpty()) ergebnis.push_back(z.toStdString());
        return ergebnis;
    }
    bool warteAuf(const std::string& zeile) {
        return abwarten([&] {
            const auto z = zeilen();
            return std::find(z.begin(), z.end(), zeile) != z.end();
        });
    }

    QTemporaryDir ordner;
    QString pfad;
};

// A session with openbox and a terminal titled "Konsole" at the screen's right, which runs
// befehl once Return is typed into it; the terminal has the keyboard focus.
struct MitKonsole {
    explicit MitKonsole(const QStringList& befehl) {
        EXPECT_TRUE(x.laeuft()) << x.fehler();
        if (!x.laeuft()) return;
        EXPECT_TRUE(x.fenstermanagerStarten()) << x.fehler();
        // Once started, the shell waits for a Return, so that the test can see the terminal
        // focused before the program starts.
        konsole = x.starten("xterm", QStringList{"-T", "Konsole", "-geometry", "80x20+600+40", "-e",
                                                 "sh", "-c", "read weiter && exec \"$@\"", "sh"} +
                                         befehl);
        const auto gefunden = x.fensterFinden("Konsole");
        EXPECT_TRUE(gefunden.has_value()) << "no terminal (is xterm installed?)";
        if (!gefunden) return;
        konsolenfenster = *gefunden;
        bereit = abwarten([&] { return x.aktivesFenster() == konsolenfenster; });
        EXPECT_TRUE(bereit) << "the window manager did not focus the new terminal";
    }

    ~MitKonsole() {
        if (konsole && konsole->state() != QProcess::NotRunning) {
            konsole->kill();
            konsole->waitForFinished(1000);
        }
    }
    MitKonsole(const MitKonsole&) = delete;
    MitKonsole& operator=(const MitKonsole&) = delete;

    XSitzung x;
    std::unique_ptr<QProcess> konsole;
    std::uint32_t konsolenfenster = 0;
    bool bereit = false;
};

TEST(Konsole, BoardOpenedFromATerminalLeavesItTheKeyboardUntilClicked) {
    Bericht bericht;
    MitKonsole k({KONSOLENPROBE_PFAD, bericht.pfad});
    ASSERT_TRUE(k.bereit);
    XSitzung& x = k.x;
    ASSERT_TRUE(x.taste("Return"));  // the program starts in the terminal
    ASSERT_TRUE(bericht.warteAuf("bereit")) << "the probe did not start";
    EXPECT_EQ(bericht.zeilen().front(), "terminal 1");
    const auto tafel = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(tafel.has_value());
    x.ruhigesFoto().save(fotoOrdner() + "/konsole-und-tafel.png");
    // The window manager has had the time to decide: the terminal keeps the keyboard.
    QThread::msleep(500);
    EXPECT_EQ(x.aktivesFenster(), k.konsolenfenster);
    EXPECT_NE(x.fokusfenster(), tafel);

    // The answer typed goes to the program's question.
    ASSERT_TRUE(x.tippen("3"));
    ASSERT_TRUE(x.taste("Return"));
    EXPECT_TRUE(bericht.warteAuf("gelesen 3"));
    EXPECT_THAT(bericht.zeilen(), ElementsAre("terminal 1", "bereit", "gelesen 3"))
        << "no key reached the board meanwhile";

    // A click into the board gives it the keyboard: a key reaches its keyboard receiver.
    const QRect r = x.fensterRechteck(*tafel);
    ASSERT_TRUE(x.klick(r.left() + 200, r.top() + 250));
    EXPECT_TRUE(abwarten([&] { return x.aktivesFenster() == tafel; }));
    ASSERT_TRUE(x.taste("a"));
    EXPECT_TRUE(bericht.warteAuf("taste A"));

    x.schliessen(*tafel);
    EXPECT_EQ(endeAbwarten(*k.konsole, frist), std::optional<int>(0)) << "the terminal ends";
}

// The control: without a terminal the board takes the keyboard when it opens, as before, and
// the window manager of this test would give it to the board above.
TEST(Konsole, BoardStartedWithoutATerminalTakesTheKeyboardOnOpening) {
    Bericht bericht;
    MitKonsole k({"cat"});
    ASSERT_TRUE(k.bereit);
    XSitzung& x = k.x;
    auto programm = x.starten(KONSOLENPROBE_PFAD, {bericht.pfad});
    ASSERT_TRUE(bericht.warteAuf("bereit")) << "the probe did not start";
    EXPECT_EQ(bericht.zeilen().front(), "terminal 0");
    const auto tafel = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(tafel.has_value());
    EXPECT_TRUE(abwarten([&] { return x.aktivesFenster() == tafel; }));

    programm->write("3\n");
    programm->waitForBytesWritten(5000);
    EXPECT_TRUE(bericht.warteAuf("gelesen 3"));
    ASSERT_TRUE(x.taste("a"));
    EXPECT_TRUE(bericht.warteAuf("taste A"));
    x.schliessen(*tafel);
    EXPECT_EQ(endeAbwarten(*programm), std::optional<int>(0));
}

// On Wayland the compositor gives the new board the keyboard: the answer typed goes to the
// board, whose text line then says where it belongs; the answer written to the program's
// standard input afterwards still arrives, and the hint is no error.
TEST(KonsoleWayland, KeysThatReachTheBoardWhileTheProgramReadsShowTheHint) {
    WestonSitzung w(WestonSitzung::Art::verschachtelt, 1);
    ASSERT_TRUE(w.laeuft()) << w.fehler();
    Bericht bericht;
    auto programm = w.starten(KONSOLENPROBE_PFAD, {bericht.pfad, "schliessen"});
    ASSERT_TRUE(bericht.warteAuf("bereit")) << "the probe did not start";
    ASSERT_TRUE(w.zeigerParken());
    QRect rahmen;
    ASSERT_TRUE(abwarten([&] {
        rahmen = schwarzerRahmen(w.x()->ruhigesFoto(), w.fensterbereich());
        return rahmen.size() == QSize(400, 500);
    })) << "the surface's frame";

    // No click: the keys go where the compositor sent the keyboard.
    ASSERT_TRUE(w.x()->tippen("3"));
    ASSERT_TRUE(w.x()->taste("Return"));
    ASSERT_TRUE(bericht.warteAuf("taste Return"));
    EXPECT_THAT(bericht.zeilen(),
                ElementsAre("terminal 0", "bereit", "taste 3", "textzeile Antworte in der Konsole",
                            "taste Return", "textzeile Antworte in der Konsole"));
    QThread::msleep(300);  // the text line is repainted
    const QImage foto = w.x()->ruhigesFoto();
    foto.copy(rahmen.adjusted(-8, -8, 8, 60)).save(fotoOrdner() + "/konsolenhinweis-wayland.png");

    programm->write("3\n");
    programm->waitForBytesWritten(5000);
    EXPECT_TRUE(bericht.warteAuf("gelesen 3"));
    const auto status = endeAbwarten(*programm, frist);
    const QByteArray fehler = programm->readAllStandardError();
    EXPECT_EQ(status, std::optional<int>(0)) << "the status is unchanged; standard error:\n"
                                             << fehler.toStdString();
    EXPECT_FALSE(fehler.contains("Fehler")) << fehler.toStdString();
}

}  // namespace
}  // namespace fenster
