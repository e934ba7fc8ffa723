// Ending the process from anywhere a learner's program may, in a real window: std::exit and
// std::quick_exit in the program function before and after the window shows, in a keyboard
// receiver, in a drag, during a save; closing the window during a save, or just before one; an
// exception at the moment of closing; and a wait in a receiver. Each twenty times in a row: the
// faults these guard against showed in 2 to 18 runs of 20. Every run must end with the status
// it asked for and write nothing on standard error that it did not ask for (no crash, no Qt
// warning, no sanitizer report).
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <string>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;
using testing::HasSubstr;

constexpr int wiederholungen = 20;
// Generous: the machine may be busy with other tests.
constexpr milliseconds frist(5000);

// Reads the program's standard output until it holds the line given or ten seconds have passed.
bool zeileAbwarten(QProcess& programm, const std::string& zeile, std::string& ausgabe) {
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 10000) {
        ausgabe += programm.readAllStandardOutput().toStdString();
        if (ausgabe.find(zeile + "\n") != std::string::npos) return true;
        if (programm.state() == QProcess::NotRunning) return false;
        programm.waitForReadyRead(50);
    }
    return false;
}

// The picture a save left, if any: whole (a PNG of 400 by 500 pixels) or not there at all.
void bildGanzOderFort(const QString& pfad) {
    if (!QFile::exists(pfad)) return;
    const QImage bild(pfad);
    EXPECT_EQ(bild.size(), QSize(400, 500)) << "a picture saved only in part";
}

// The environment of the runs: a runtime folder of their own, for Qt, and under the leak checker
// no list of the suppressions used, which it writes on standard error even when it found
// nothing to report.
QProcessEnvironment umgebungIn(const XSitzung& x, const QTemporaryDir& ordner) {
    QProcessEnvironment env = x.umgebung();
    env.insert("XDG_RUNTIME_DIR", ordner.path());
    if (env.contains("LSAN_OPTIONS")) {
        env.insert("LSAN_OPTIONS", env.value("LSAN_OPTIONS") + ":print_suppressions=0");
    }
    return env;
}

// One run of the probe, for a test to drive and check.
struct Lauf {
    XSitzung& x;
    QProcess& programm;
    int nummer;          // from 0
    QString bild;        // the picture path of the runs' folder, removed before each run
    bool weiter = true;  // false: no more runs, this one went wrong and the next would only say so
};

// Runs the probe with art (and the picture path, with mitBild) wiederholungen times in one X
// session, one after the other, in the environment of umgebungIn, each run traced as trace and
// its number; pruefen drives and checks each. A fatal failure or a run that is not weiter ends
// the runs.
void wiederholt(const std::string& trace, const QString& art, bool mitBild,
                const std::function<void(Lauf&)>& pruefen) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    QProcessEnvironment env = umgebungIn(x, ordner);
    const QString bild = ordner.filePath("bild.png");
    for (int i = 0; i < wiederholungen; ++i) {
        SCOPED_TRACE(trace + "run " + std::to_string(i + 1));
        QFile::remove(bild);
        auto programm =
            x.starten(ENDEPROBE_PFAD, mitBild ? QStringList{art, bild} : QStringList{art}, env);
        Lauf lauf{x, *programm, i, bild};
        pruefen(lauf);
        if (testing::Test::HasFatalFailure() || !lauf.weiter) return;
    }
}

enum class Anstoss { Keiner, Bereit, Taste, Ziehen, Schliessen };

struct Fall {
    const char* name;
    const char* art;
    Anstoss anstoss;
    int status;
};

void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Ende : public testing::TestWithParam<Fall> {};

TEST_P(Ende, EndsWithTheStatusAskedForAndNothingOnStandardErrorEveryTime) {
    const Fall& fall = GetParam();
    wiederholt(std::string(fall.name) + ", ", fall.art, true, [&](Lauf& lauf) {
        XSitzung& x = lauf.x;
        QProcess& programm = lauf.programm;
        const int i = lauf.nummer;
        std::string ausgabe;
        if (fall.anstoss != Anstoss::Keiner) {
            ASSERT_TRUE(zeileAbwarten(programm, "bereit", ausgabe)) << ausgabe;
        }
        bool gedrueckt = false;
        if (fall.anstoss == Anstoss::Taste || fall.anstoss == Anstoss::Ziehen ||
            fall.anstoss == Anstoss::Schliessen) {
            const auto fenster = x.fensterFinden("Wirktafel");
            ASSERT_TRUE(fenster.has_value());
            // The runs meet the program's saves at different moments.
            QThread::msleep(static_cast<unsigned long>(i) * 7);
            const QRect r = x.fensterRechteck(*fenster);
            const int mx = r.left() + 4 + 200, my = r.top() + 4 + 250;
            switch (fall.anstoss) {
                case Anstoss::Taste:
                    ASSERT_TRUE(x.zeigerNach(mx, my));
                    ASSERT_TRUE(x.klick(mx, my));  // the surface takes the focus
                    ASSERT_TRUE(x.taste("a"));
                    break;
                case Anstoss::Ziehen:
                    ASSERT_TRUE(x.zeigerNach(mx, my));
                    ASSERT_TRUE(x.xdotool({"mousedown", "1"}));
                    gedrueckt = true;
                    for (int schritt = 1; schritt <= 3; ++schritt)
                        ASSERT_TRUE(x.zeigerNach(mx + 10 * schritt, my + 5 * schritt));
                    // The receiver ends the process at the drag's second step. Qt folds moves
                    // that queue up together into one, so on a busy machine the three may reach
                    // the surface as the grab alone: the pointer goes on, a point at a time, while
                    // the process runs.
                    for (int mehr = 1; mehr <= 30 && !programm.waitForFinished(100); ++mehr) {
                        if (programm.state() == QProcess::NotRunning) break;
                        ASSERT_TRUE(x.zeigerNach(mx + 30 + mehr, my + 15));
                    }
                    break;
                default:
                    x.schliessen(*fenster);
                    break;
            }
        }
        const auto status = endeAbwarten(programm, frist);
        if (gedrueckt) x.xdotool({"mouseup", "1"});
        const std::string fehler = programm.readAllStandardError().toStdString();
        ausgabe += programm.readAllStandardOutput().toStdString();
        EXPECT_EQ(status, std::optional<int>(fall.status))
            << "output: " << ausgabe
            << (programm.exitStatus() == QProcess::CrashExit ? "; crashed or killed" : "");
        EXPECT_EQ(fehler, "");
        bildGanzOderFort(lauf.bild);
        lauf.weiter = status == std::optional<int>(fall.status) && fehler.empty();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Orte, Ende,
    testing::Values(Fall{"ExitBeforeTheWindowShows", "exitVorher", Anstoss::Keiner, 7},
                    Fall{"QuickExitBeforeTheWindowShows", "quickVorher", Anstoss::Keiner, 7},
                    Fall{"ExitOnceTheWindowShows", "exitNachher", Anstoss::Bereit, 7},
                    Fall{"QuickExitOnceTheWindowShows", "quickNachher", Anstoss::Bereit, 7},
                    Fall{"ExitInAKeyReceiver", "exitTaste", Anstoss::Taste, 7},
                    Fall{"QuickExitInAKeyReceiver", "quickTaste", Anstoss::Taste, 7},
                    Fall{"ExitInADrag", "exitZiehen", Anstoss::Ziehen, 7},
                    Fall{"QuickExitInADrag", "quickZiehen", Anstoss::Ziehen, 7},
                    Fall{"ExitInAReceiverWhileTheProgramSaves", "exitSpeichern", Anstoss::Taste, 7},
                    Fall{"ExitInTheProgramWhileAThreadSaves", "exitFadenSpeichern", Anstoss::Bereit,
                         7},
                    Fall{"ExitInAThreadOfTheProgramsOwn", "exitEigenerFaden", Anstoss::Bereit, 7},
                    Fall{"CloseWhileTheProgramSaves", "speichern", Anstoss::Schliessen, 0}),
    [](const testing::TestParamInfo<Fall>& p) { return p.param.name; });

// Schliessen and a save right after it: the save writes the whole picture or gives false.
TEST(EndeBeimSchliessen, ASaveRightAfterSchliessenWritesTheWholePictureOrGivesFalse) {
    wiederholt("", "schliessenSpeichern", true, [](Lauf& lauf) {
        const QString& bild = lauf.bild;
        QProcess& programm = lauf.programm;
        const auto status = endeAbwarten(programm, frist);
        const std::string ausgabe = programm.readAllStandardOutput().toStdString();
        EXPECT_EQ(status, std::optional<int>(0));
        EXPECT_EQ(programm.readAllStandardError().toStdString(), "");
        // The process may end before the program task writes what the save gave.
        if (ausgabe == "gespeichert 1\n") {
            EXPECT_TRUE(QFile::exists(bild));
        }
        if (ausgabe == "gespeichert 0\n") {
            EXPECT_FALSE(QFile::exists(bild));
        }
        bildGanzOderFort(bild);
        lauf.weiter = status == std::optional<int>(0);
    });
}

// An exception thrown by the program task as the window closes: it may show or come too late,
// and the status is 1 exactly when it showed. Before, it showed with status 0 now and then.
TEST(EndeBeimSchliessen, AnErrorShownAsTheWindowClosesGivesStatusOne) {
    wiederholt("", "schliessenWerfen", false, [](Lauf& lauf) {
        const auto status = endeAbwarten(lauf.programm, frist);
        const std::string fehler = lauf.programm.readAllStandardError().toStdString();
        const bool gezeigt = fehler.find("Fehler: beim Schliessen\n") != std::string::npos;
        EXPECT_EQ(status, std::optional<int>(gezeigt ? 1 : 0)) << fehler;
    });
}

// A receiver that throws while the window closes, told of the release of a key held then: the
// error shows, and the status is 1.
TEST(EndeBeimSchliessen, AReceiverThatThrowsWhileTheWindowClosesGivesStatusOne) {
    wiederholt("", "losWerfen", false, [](Lauf& lauf) {
        XSitzung& x = lauf.x;
        QProcess& programm = lauf.programm;
        std::string ausgabe;
        ASSERT_TRUE(zeileAbwarten(programm, "bereit", ausgabe));
        const auto fenster = x.fensterFinden("Wirktafel");
        ASSERT_TRUE(fenster.has_value());
        const QRect r = x.fensterRechteck(*fenster);
        ASSERT_TRUE(x.klick(r.left() + 204, r.top() + 254));
        ASSERT_TRUE(x.xdotool({"keydown", "a"}));
        ASSERT_TRUE(zeileAbwarten(programm, "gedrueckt", ausgabe));
        x.schliessen(*fenster);
        const auto status = endeAbwarten(programm, frist);
        x.xdotool({"keyup", "a"});
        const std::string fehler = programm.readAllStandardError().toStdString();
        EXPECT_EQ(status, std::optional<int>(1));
        EXPECT_EQ(fehler, "Fehler: losgelassen A\n");
        lauf.weiter = status == std::optional<int>(1);
    });
}

// A keyboard receiver that waits for an event: refused with an error, the window goes on, and a
// close ends the process with status 1 within a second.
TEST(EndeBeimSchliessen, AWaitInAReceiverIsRefusedAndTheWindowStillCloses) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    QTemporaryDir ordner;
    QProcessEnvironment env = umgebungIn(x, ordner);
    auto programm = x.starten(ENDEPROBE_PFAD, {"warten"}, env);
    std::string ausgabe;
    ASSERT_TRUE(zeileAbwarten(*programm, "bereit", ausgabe));
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());
    const QRect r = x.fensterRechteck(*fenster);
    ASSERT_TRUE(x.klick(r.left() + 204, r.top() + 254));
    ASSERT_TRUE(x.taste("a"));
    ASSERT_TRUE(zeileAbwarten(*programm, "weiter", ausgabe));
    ASSERT_TRUE(x.taste("b"));
    ASSERT_TRUE(zeileAbwarten(*programm, "weiter\nweiter", ausgabe));
    QElapsedTimer uhr;
    uhr.start();
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*programm, milliseconds(3000)), std::optional<int>(1));
    EXPECT_LT(uhr.elapsed(), 1000);
    const std::string fehler = programm->readAllStandardError().toStdString();
    EXPECT_THAT(fehler, HasSubstr("Fehler: WarteAufEreignis in einem Empfänger"));
}

}  // namespace
}  // namespace fenster
