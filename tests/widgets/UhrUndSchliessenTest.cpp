// The window's side of the board's clock and of Schliessen: the clock field follows the clock,
// and the program task can close the window.
#include <gmock/gmock.h>

#include <QTest>
#include <thread>

#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {
namespace {

using namespace std::chrono_literals;

// A board in a shown window; the gate shuts when the test ends.
struct Fenster {
    Wirktafel tafel;
    Tafelfenster fenster{tafel};
    bool bereit = false;

    Fenster() {
        fenster.show();
        bereit = QTest::qWaitForWindowExposed(&fenster);
    }
    ~Fenster() { fenster.trennen(); }

    // Runs auftrag on a thread of its own, as the program task would.
    template <typename Auftrag>
    static void imProgramm(Auftrag auftrag) {
        std::thread(auftrag).join();
    }
};

TEST(Uhrfeld, ShowsFourZerosWhileNobodyStartsTheClock) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    QTest::qWait(600);  // three ticks of the clock field
    EXPECT_EQ(f.fenster.uhrfeld->text(), "0000");
    EXPECT_EQ(f.tafel.LabelTime->Text(), "0000");
}

TEST(Uhrfeld, CountsTheClocksSecondsAndKeepsThemWhenItStops) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    Fenster::imProgramm([&] { f.tafel.StarteUhr(); });
    EXPECT_TRUE(f.tafel.UhrLaeuft());

    // A clock started 42 and a half seconds ago. The tick runs on this thread, and the program
    // task has ended, so Startzeit may be set here without a race.
    f.tafel.Startzeit = std::chrono::system_clock::now() - 42s - 500ms;
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.fenster.uhrfeld->text() == "0042"; }))
        << "the field shows " << f.fenster.uhrfeld->text().toStdString();

    Ganzzahl gestoppt = -1;
    Fenster::imProgramm([&] { gestoppt = f.tafel.StoppeUhr(); });
    EXPECT_EQ(gestoppt, 42);
    f.tafel.Startzeit = std::chrono::system_clock::now() - 1000s;
    QTest::qWait(600);
    EXPECT_EQ(f.fenster.uhrfeld->text(), "0042") << "a stopped clock's field stands";

    Fenster::imProgramm([&] { f.tafel.StarteUhr(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.fenster.uhrfeld->text() == "0000"; }))
        << "a new start shows 0 again";
}

TEST(Tafelfenster, SchliessenFromTheProgramTaskClosesTheWindow) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    Fenster::imProgramm([&] { f.tafel.Schliessen(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.fenster.isVisible(); }));
}

TEST(Tafelfenster, SchliessenOnceTheGateHasShutDoesNothing) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    f.fenster.trennen();
    Fenster::imProgramm([&] { f.tafel.Schliessen(); });
    QTest::qWait(100);
    EXPECT_TRUE(f.fenster.isVisible());
}

}  // namespace
}  // namespace wirktafel
