// Closing the click-tally program's window at any moment ends the process with status 0 within a
// second: while the prompt waits for the count, while the largest count the program allows is
// being set up, and in the middle of a drag with the button held. Each twenty times in a row.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QThread>
#include <string>

#include "XSitzung.h"
#include "klickSpur/MoveYour.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;

constexpr int wiederholungen = 20;
constexpr milliseconds frist(1000);

// Reads the program's standard output until it has laenge bytes or ten seconds have passed.
std::string ausgabeAbwarten(QProcess& programm, std::size_t laenge) {
    std::string ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    while (ausgabe.size() < laenge && uhr.elapsed() < 10000) {
        programm.waitForReadyRead(100);
        ausgabe += programm.readAllStandardOutput().toStdString();
    }
    return ausgabe;
}

// Closes the window as a window manager does and checks that the process ends with status 0
// within frist; false, after saying what the program wrote on standard error, when it did not.
bool schliessenEndet(XSitzung& x, std::uint32_t fenster, QProcess& programm) {
    QElapsedTimer uhr;
    uhr.start();
    x.schliessen(fenster);
    const auto status = endeAbwarten(programm, frist);
    const auto dauer = uhr.elapsed();
    EXPECT_EQ(status, std::optional<int>(0)) << "the process did not end with status 0 in time";
    EXPECT_LT(dauer, frist.count()) << "ms to end";
    if (status == std::optional<int>(0)) return true;
    ADD_FAILURE() << "standard error: " << programm.readAllStandardError().toStdString();
    return false;
}

enum class Moment { Eingabeaufforderung, Aufbau, Ziehen };

struct Fall {
    const char* name;
    Moment moment;
};

void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Schliessen : public testing::TestWithParam<Fall> {};

TEST_P(Schliessen, EndsTheProcessWithStatusZeroWithinASecondEveryTime) {
    const Fall& fall = GetParam();
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    const QByteArray anzahl = QByteArray::number(static_cast<qlonglong>(hoechsteAnzahl)) + "\n";

    for (int i = 0; i < wiederholungen; ++i) {
        SCOPED_TRACE(std::string(fall.name) + ", run " + std::to_string(i + 1));
        auto programm = x.starten(KLICKSPUR_PFAD);
        const auto fenster = x.fensterFinden("Wirktafel");
        ASSERT_TRUE(fenster.has_value());
        ASSERT_EQ(ausgabeAbwarten(*programm, 15), "Anzahl Kreise: ");

        bool gedrueckt = false;
        switch (fall.moment) {
            case Moment::Eingabeaufforderung:
                break;
            case Moment::Aufbau:
                // The close comes 0 to 9.5 ms after the count, so that the runs meet the set-up
                // at different moments.
                programm->write(anzahl);
                programm->waitForBytesWritten(1000);
                QThread::usleep(static_cast<unsigned long>(i) * 500);
                break;
            case Moment::Ziehen: {
                programm->write(anzahl);
                programm->waitForBytesWritten(1000);
                QThread::msleep(300);  // the circles are there
                // The middle of the surface, which the circles cover all but surely.
                const QRect r = x.fensterRechteck(*fenster);
                const int mx = r.left() + 4 + 200, my = r.top() + 4 + 250;
                ASSERT_TRUE(x.zeigerNach(mx, my));
                ASSERT_TRUE(x.xdotool({"mousedown", "1"}));
                gedrueckt = true;
                for (int schritt = 1; schritt <= 3; ++schritt) {
                    ASSERT_TRUE(x.zeigerNach(mx + 10 * schritt, my + 5 * schritt));
                    QThread::msleep(30);
                }
                break;
            }
        }

        const bool geendet = schliessenEndet(x, *fenster, *programm);
        if (gedrueckt) x.xdotool({"mouseup", "1"});
        if (!geendet) return;
    }
}

// Figures of the largest sizes: each is drawn in time bounded by the matrix, under the surface's
// lock, so a close meets the program task between two short drawings and the window never
// waits for it. Before, one such circle held the lock for good and the close did nothing.
TEST(SchliessenBeiRiesenfiguren, EndsTheProcessWithinASecondWhileHugeFiguresAreAdded) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        auto programm = x.starten(RIESENPROBE_PFAD);
        const auto fenster = x.fensterFinden("Wirktafel");
        ASSERT_TRUE(fenster.has_value());
        ASSERT_EQ(ausgabeAbwarten(*programm, 7), "bereit\n");
        QThread::msleep(static_cast<unsigned long>(i) * 40);

        if (!schliessenEndet(x, *fenster, *programm)) return;
    }
}

// A million figures and an element of a program's own kind after the other, each a full redraw
// of them all: the redraw lets the window have the lock between two figures, so a close still
// ends the process at once. Before, the window waited for the lock through redraw after redraw.
TEST(SchliessenBeiRiesenfiguren, EndsTheProcessWithinASecondWhileAMillionFiguresAreRedrawn) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        auto programm = x.starten(RIESENPROBE_PFAD, {"viele"});
        const auto fenster = x.fensterFinden("Wirktafel");
        ASSERT_TRUE(fenster.has_value());
        ASSERT_EQ(ausgabeAbwarten(*programm, 7), "bereit\n");
        QThread::msleep(static_cast<unsigned long>(i) * 40);

        if (!schliessenEndet(x, *fenster, *programm)) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Momente, Schliessen,
                         testing::Values(Fall{"WhileThePromptWaits", Moment::Eingabeaufforderung},
                                         Fall{"WhileTheLargestCountIsSetUp", Moment::Aufbau},
                                         Fall{"InTheMiddleOfADrag", Moment::Ziehen}),
                         [](const testing::TestParamInfo<Fall>& p) { return p.param.name; });

}  // namespace
}  // namespace fenster
