#include <gmock/gmock.h>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wirktafel/Text.h"
#include "wirktafel/Zeitgeber.h"
#include "wirktafel/Zufallsgenerator.h"
#include "wirktafel/pruefen/Pruefstand.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using wirktafel::Ganzzahl;
using wirktafel::Wirktafel;
using wirktafel::pruefen::Einstellungen;
using wirktafel::pruefen::Lage;
using wirktafel::pruefen::Pruefstand;
using wirktafel::pruefen::Pruefungsfehler;

// The message of the Pruefungsfehler that f throws; fails if it throws none.
template <class F>
std::string fehlerVon(F&& f) {
    try {
        f();
    } catch (const Pruefungsfehler& e) {
        return e.what();
    }
    // Records the failure without leaving the function. The empty string returned next then fails
    // the caller's HasSubstr as well.
    ADD_FAILURE() << "no Pruefungsfehler thrown";
    return "";
}

TEST(Pruefstand, PausesEndWhenTheCheckLetsTheirTimePass) {
    Pruefstand p([](Wirktafel& wt) {
        for (Ganzzahl i = 0; i < 10; ++i) {
            wt.Pause(100);
            wt.NeuerPunkt(i, 0);
        }
        wt.TextZeigen("fertig");
    });
    p.Starten();
    // Starten runs the program up to its first pause and lets no virtual time pass.
    EXPECT_EQ(p.GesetztePunkte(), 0) << "nothing before the first pause ends";
    p.Laufen(99);
    EXPECT_FALSE(p.Punkt(0, 0)) << "at 99 ms";
    p.Laufen(1);
    EXPECT_TRUE(p.Punkt(0, 0)) << "at 100 ms";
    EXPECT_FALSE(p.Punkt(1, 0)) << "at 100 ms";
    // Brings the time to 350 ms. The pauses ending at 100, 200 and 300 ms have set points 0 to 2,
    // and the next ends at 400 ms.
    p.Laufen(250);
    EXPECT_TRUE(p.Punkt(2, 0)) << "at 350 ms";
    EXPECT_FALSE(p.Punkt(3, 0)) << "at 350 ms";
    EXPECT_EQ(p.Zeit(), 350);
    EXPECT_FALSE(p.Fertig());

    p.LaufenBisFertig();
    EXPECT_TRUE(p.Fertig());
    // Ten pauses of 100 ms make 1000 ms. Running to the end does not push the clock on to some
    // later limit.
    EXPECT_EQ(p.Zeit(), 1000) << "the time stays where the program ended";
    EXPECT_EQ(p.GesetztePunkte(), 10);
    EXPECT_EQ(p.Textzeile(), "fertig");
}

TEST(Pruefstand, TheBoardsClockFollowsTheVirtualTime) {
    // Starts at a value the clock cannot give, so a read that did not take place would show.
    Ganzzahl gelesen = -1;
    Pruefstand p([&](Wirktafel& wt) {
        wt.StarteUhr();
        wt.Pause(2500);
        gelesen = wt.LeseUhr();
        wt.Pause(10000);
        wt.TextZeigen(std::to_string(wt.StoppeUhr()));
    });
    p.Starten();
    EXPECT_EQ(p.Uhrfeld(), "0000");
    p.Laufen(1999);
    EXPECT_EQ(p.Uhrfeld(), "0001") << "the clock field shows the whole seconds";
    // The time is now 2999 ms. The program read the clock when its pause ended at 2500 ms, and
    // both that read and the field drop the fraction and give 2.
    p.Laufen(1000);
    EXPECT_EQ(gelesen, 2);
    EXPECT_EQ(p.Uhrfeld(), "0002");
    p.LaufenBisFertig();
    // The program stops the clock after 2500 + 10000 ms, and 12.5 seconds are cut to 12.
    EXPECT_EQ(p.Textzeile(), "12");
    EXPECT_EQ(p.Uhrfeld(), "0012");
}

TEST(Pruefstand, ConsoleInputIsGivenAsTextAndOutputIsKept) {
    Pruefstand p([](Wirktafel& wt) {
        std::cout << "Name: " << std::flush;
        std::string name;
        std::getline(std::cin, name);
        std::cout << "Hallo " << name << "\n";
        int zahl = 0;
        std::cin >> zahl;
        wt.TextZeigen(std::to_string(zahl * 2));
        std::string rest;
        // Waits for more input, as the line end left behind by the number is skipped as white
        // space. Only the end of the input makes this read fail and leads to "Ende".
        const bool gelesen = static_cast<bool>(std::cin >> rest);
        std::cout << (gelesen ? "mehr" : "Ende") << "\n";
    });
    // Input may be given before the start; it is kept until the program reads it.
    p.Eingeben("Ada\n");
    p.Starten();
    EXPECT_EQ(p.Konsole(), "Name: Hallo Ada\n");
    EXPECT_FALSE(p.Fertig()) << "waits for the number";
    EXPECT_EQ(p.Textzeile(), "Wirktafel");
    p.Eingeben("21\n");
    EXPECT_EQ(p.Textzeile(), "42");
    EXPECT_FALSE(p.Fertig()) << "waits for more";
    // Letting time pass cannot help a program that waits for the console, so the check reports
    // what it waits for. It stays usable after that, as the next step shows.
    EXPECT_THAT(fehlerVon([&] { p.LaufenBisFertig(5000); }), HasSubstr("wartet auf eine Eingabe"));
    p.EingabeBeenden();
    EXPECT_TRUE(p.Fertig());
    EXPECT_EQ(p.Konsole(), "Name: Hallo Ada\nEnde\n");
}

// A key pressed on the board while the program waits for the console shows the hint in the text
// line, once for each wait, as in the window; the answer given afterwards reaches the program.
TEST(Pruefstand, AKeyWhileTheProgramReadsTheConsoleShowsTheHintOncePerRead) {
    Pruefstand p([](Wirktafel& wt) {
        wt.TextZeigen("Anzahl?");
        int zahl = 0;
        std::cin >> zahl;
        wt.TextZeigen("gelesen ", zahl);
        std::string name;
        std::cin >> name;
        wt.TextZeigen("Name ", name);
    });
    p.Starten();
    p.Taste("3");
    EXPECT_EQ(p.Textzeile(), "Antworte in der Konsole");
    p.Taste("Return");
    p.Eingeben("3\n");
    EXPECT_EQ(p.Textzeile(), "gelesen 3");
    p.Taste("A");
    p.Taste("B");
    p.Eingeben("Ada\n");
    p.LaufenBisFertig();
    p.Taste("C");
    EXPECT_THAT(p.Textverlauf(), ElementsAre("Anzahl?", "Antworte in der Konsole", "gelesen 3",
                                             "Antworte in der Konsole", "Name Ada"));
    p.FensterSchliessen();
    EXPECT_EQ(p.Rueckgabewert(), std::optional<int>(0)) << "a hint is no error";
}

TEST(Pruefstand, TheStreamsAreGivenBackAtTheEnd) {
    // Remembers the buffers in place before the check, to compare their addresses afterwards.
    std::streambuf* const ein = std::cin.rdbuf();
    std::streambuf* const aus = std::cout.rdbuf();
    {
        Pruefstand p([](Wirktafel&) {
            std::string zeile;
            std::getline(std::cin, zeile);
        });
        p.Starten();
        EXPECT_NE(std::cin.rdbuf(), ein);
        EXPECT_NE(std::cout.rdbuf(), aus);
    }  // ends while the program waits for input
    // Leaving the scope had to end a program still blocked in getline and then put both buffers
    // back.
    EXPECT_EQ(std::cin.rdbuf(), ein);
    EXPECT_EQ(std::cout.rdbuf(), aus);
    // A second check after the first works alike.
    Pruefstand p([](Wirktafel& wt) { wt.TextZeigen("zweiter"); });
    p.Starten();
    EXPECT_EQ(p.Textzeile(), "zweiter");
}

TEST(Pruefstand, OneAtATime) {
    Pruefstand p([](Wirktafel&) {});
    // The refusal comes from the constructor of the second one, while p is still alive. Its
    // program does not get to run.
    EXPECT_THAT(fehlerVon([] { Pruefstand zweiter([](Wirktafel&) {}); }),
                HasSubstr("einer zur Zeit"));
}

TEST(Pruefstand, AnEndlessLoopWithoutPauseFailsAfterTheRealTimeLimit) {
    // Endless as far as the check can tell; the flag lets the test end it afterwards.
    std::atomic<bool> aufhoeren{false};
    Einstellungen e;
    // Keeps the test short: this limit is spent in real waiting, unlike the virtual times
    // elsewhere.
    e.Echtzeitgrenze = std::chrono::milliseconds(300);
    {
        Pruefstand p(
            [&](Wirktafel& wt) {
                wt.TextZeigen("los");
                while (!aufhoeren) std::this_thread::yield();
            },
            e);
        // The program neither pauses nor ends, so Starten itself cannot come back normally and
        // gives up after the real-time limit.
        EXPECT_THAT(fehlerVon([&] { p.Starten(); }), HasSubstr("Endlosschleife"));
        EXPECT_THAT(fehlerVon([&] { p.Laufen(10); }), HasSubstr("abgebrochen"))
            << "the check stays failed";
        EXPECT_EQ(p.Textzeile(), "los");
        // Has to happen before the block ends and destroys p, so that the program's loop can
        // finish.
        aufhoeren = true;
    }
}

TEST(Pruefstand, AnEndlessLoopWithPauseFailsAfterTheVirtualTimeLimit) {
    Pruefstand p([](Wirktafel& wt) {
        for (;;) wt.Pause(20);
    });
    p.Starten();
    // The limit is a multiple of 20: the pause that ends at 60000 ms still completes, and the
    // program is already in the next one, which ends at 60020 ms.
    const std::string fehler = fehlerVon([&] { p.LaufenBisFertig(60000); });
    EXPECT_THAT(fehler, HasSubstr("60000 ms virtueller Zeit"));
    EXPECT_THAT(fehler, HasSubstr("in einer Pause bis 60020 ms"));
    EXPECT_EQ(p.Zeit(), 60000);
}

TEST(Pruefstand, LaufenBisStopsWhereTheConditionFirstHolds) {
    Pruefstand p([](Wirktafel& wt) {
        for (Ganzzahl i = 1;; ++i) {
            wt.Pause(30);
            wt.TextZeigen(std::to_string(i));
        }
    });
    p.Starten();
    // The fifth text comes after five pauses of 30 ms, so the condition first holds at 150 ms.
    p.LaufenBis([&] { return p.Textzeile() == "5"; });
    EXPECT_EQ(p.Zeit(), 150);
    // Reaches 179 ms, one short of the sixth text at 180 ms. Had LaufenBis gone past 150 ms, the
    // text would be "6" here.
    p.Laufen(29);
    EXPECT_EQ(p.Textzeile(), "5") << "no time passed beyond what the check allowed";
}

TEST(Pruefstand, AnExceptionOfTheProgramFailsTheCheckWithItsText) {
    Pruefstand p([](Wirktafel& wt) {
        wt.Pause(10);
        throw std::runtime_error("kaputt");
    });
    // Does not throw, as the program is still in its pause; the exception surfaces in the call
    // that lets the 10 ms pass.
    p.Starten();
    EXPECT_THAT(fehlerVon([&] { p.Laufen(10); }), HasSubstr("kaputt"));
    EXPECT_TRUE(p.Fertig());
}

// Hands over functions without a board parameter that return an int, as main does. They cover a
// main that opens no board, one whose window the check closes and one whose program closes it.
TEST(Pruefstand, MainRunsAsTheProcessWould) {
    struct Fall {
        const char* name;
        std::function<int()> haupt;
        bool schliessen;  // whether the check closes the window
        int status;
    };
    const std::vector<Fall> faelle{
        {"no board", [] { return 3; }, false, 3},
        {"board closed by the check",
         [] {
             wirktafel::NewWirktafel([](Wirktafel& wt) { wt.TextZeigen("offen"); });
             return 7;  // after the window: not run by the check
         },
         true, 0},
        {"board closed by the program",
         [] {
             wirktafel::NewWirktafel([](Wirktafel& wt) {
                 wt.Pause(500);
                 wt.Schliessen();
             });
             return 7;
         },
         false, 0},
    };
    for (const Fall& fall : faelle) {
        Pruefstand p(fall.haupt);
        p.Starten();
        if (fall.schliessen) {
            // The result is empty as long as main has not ended, so it can be tested like a bool.
            EXPECT_FALSE(p.Rueckgabewert()) << fall.name << ": main waits for the window";
            p.FensterSchliessen();
        } else {
            // Enough for the program's pause of 500 ms; a main without a board has ended before.
            p.Laufen(1000);
        }
        // With a board the status is 0 and not the 7 after NewWirktafel, because closing the
        // window ends the run there.
        EXPECT_EQ(p.Rueckgabewert(), fall.status) << fall.name;
        // In this table status 0 occurs exactly in the cases with a board, so it also tells
        // whether a window was closed.
        EXPECT_EQ(p.FensterGeschlossen(), fall.status == 0) << fall.name;
    }
}

// Tells of every call in order, as "Angeklickt K 10 20".
class Protokoll : public wirktafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& n, Ganzzahl x, Ganzzahl y) override {
        return merken("Angeklickt", n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, Ganzzahl x, Ganzzahl y) override {
        return merken("Verschoben", n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, Ganzzahl x, Ganzzahl y) override {
        return merken("Losgelassen", n, x, y);
    }
    // Open to the tests, which read it and clear it between gestures so that each sees just its
    // own calls.
    std::vector<std::string> aufrufe;

private:
    bool merken(const char* was, const std::string& n, Ganzzahl x, Ganzzahl y) {
        aufrufe.push_back(std::string(was) + " " + n + " " + std::to_string(x) + " " +
                          std::to_string(y));
        return true;
    }
};

TEST(Pruefstand, ANamedElementIsPressedDraggedAndReleasedThroughTheSurface) {
    // The expected positions are the same for each zoom: the check takes and gives board
    // coordinates, whatever the scale of the window.
    for (const char* zoom : {"1.0", "2.0", "0.5"}) {
        auto protokoll = std::make_shared<Protokoll>();
        Pruefstand p([&](Wirktafel& wt) {
            wt.NeuerKreisInteraktiv(protokoll, "A", 10, 10, 20);
            // B lies over A's centre, so A must be taken elsewhere.
            wt.NeuerKreisInteraktiv(protokoll, "B", 25, 25, 10);
        });
        p.Starten();
        p.ZoomEingeben(zoom);
        // The last argument is the number of moves. Two moves, with the press before and the
        // release after them, give the four calls expected below.
        p.ElementZiehen("A", 100, 120, 2);
        EXPECT_EQ(p.Element("A"), (Lage{100, 120})) << zoom;
        EXPECT_EQ(p.Element("B"), (Lage{25, 25})) << zoom;
        ASSERT_EQ(protokoll->aufrufe.size(), 4u) << zoom;
        EXPECT_EQ(protokoll->aufrufe[0], "Angeklickt A 10 10") << zoom;
        EXPECT_EQ(protokoll->aufrufe[3], "Losgelassen A 100 120") << zoom;

        protokoll->aufrufe.clear();
        p.Tippen("B");
        EXPECT_THAT(protokoll->aufrufe, ElementsAre("Angeklickt B 25 25", "Losgelassen B 25 25"))
            << zoom;
    }
}

TEST(Pruefstand, PointerGesturesFollowTheWindowsRules) {
    auto protokoll = std::make_shared<Protokoll>();
    Pruefstand p([&](Wirktafel& wt) { wt.NeuerKreisInteraktiv(protokoll, "K", 100, 100, 20); });
    p.Starten();
    // A tap beside the circle reaches nothing; one on it asks the receiver twice.
    p.Tippen(50, 50);
    EXPECT_TRUE(protokoll->aufrufe.empty());
    p.Tippen(120, 120);
    EXPECT_THAT(protokoll->aufrufe, ElementsAre("Angeklickt K 100 100", "Losgelassen K 100 100"));

    // A drag released off the surface moves the circle but ends without a tap. The first move
    // grabs the circle pressed, with the offset taken at the press, and moves it at once.
    protokoll->aufrufe.clear();
    p.Druecken(120, 120);
    p.ZiehenNach(125, 120);
    EXPECT_EQ(p.Element("K"), (Lage{105, 100}));
    p.ZiehenNach(205, 120);
    EXPECT_EQ(p.Element("K"), (Lage{185, 100}));
    p.ZiehenNach(425, 120);
    p.Loslassen();
    EXPECT_EQ(p.Element("K"), (Lage{405, 100}));
    EXPECT_THAT(protokoll->aufrufe, ElementsAre("Angeklickt K 100 100", "Verschoben K 105 100",
                                                "Verschoben K 185 100", "Losgelassen K 405 100"));
    // Nothing is held afterwards: a drag elsewhere moves nothing.
    p.Druecken(10, 10);
    p.ZiehenNach(50, 50);
    p.Loslassen();
    EXPECT_EQ(p.Element("K"), (Lage{405, 100}));

    EXPECT_THAT(fehlerVon([&] { p.Loslassen(); }), HasSubstr("erst Druecken"));
    EXPECT_THAT(fehlerVon([&] { p.Druecken("X"); }), HasSubstr("kein bewegliches Element"));
    EXPECT_THAT(fehlerVon([&] { p.Druecken("K"); }), HasSubstr("nirgends greifen"))
        << "off the surface";
}

TEST(Pruefstand, KeysAndWheelReachTheBoard) {
    struct Tasten : wirktafel::TastaturInterface {
        std::vector<std::string> namen;
        void TasteGedrueckt(const std::string& t) override { namen.push_back(t); }
    };
    auto tasten = std::make_shared<Tasten>();
    Pruefstand p([&](Wirktafel& wt) { wt.NeuerTastaturEmpfaenger(tasten); });
    p.Starten();
    p.Taste("Left");
    p.Taste("A");
    EXPECT_THAT(tasten->namen, ElementsAre("Left", "A"));
    // Each notch changes the zoom by 0.1, and a positive count makes it smaller: 1.0 becomes 0.8,
    // and three notches back give 1.1. The comparisons allow for the rounding of such steps.
    p.Rad(2);
    EXPECT_FLOAT_EQ(p.Zoom(), 0.8f) << "two notches away from the user";
    p.Rad(-3);
    EXPECT_FLOAT_EQ(p.Zoom(), 1.1f);
    p.ZoomEingeben("abc");
    EXPECT_FLOAT_EQ(p.Zoom(), 1.1f) << "a refused text keeps the zoom";
}

TEST(Pruefstand, TheSeedMakesRandomNumbersRepeatable) {
    // Runs a whole check for one seed and gives the three numbers drawn. p lives inside, so it is
    // gone before the next call creates another.
    const auto ziehen = [](std::uint64_t saat) {
        std::vector<Ganzzahl> zahlen;
        Einstellungen e;
        e.Saat = saat;
        Pruefstand p(
            [&](Wirktafel& wt) {
                zahlen.push_back(wt.Zufall(0, 1000000));
                // The console reader seeds again "from the clock": the check's seed too.
                wirktafel::zufallAusUhrSaeen();
                zahlen.push_back(wt.Zufall(0, 1000000));
                zahlen.push_back(wt.Zufall(0, 1000000));
            },
            e);
        // The program has no pause and reads no input, so it has ended when Starten returns and
        // zahlen is complete.
        p.Starten();
        return zahlen;
    };
    const auto erste = ziehen(7);
    EXPECT_EQ(ziehen(7), erste);
    EXPECT_NE(ziehen(8), erste);
    // Seeding again with the same seed restarts the sequence, so the second draw repeats the
    // first. The third draw continues from there.
    EXPECT_EQ(erste[0], erste[1]) << "seeding from the clock gives the check's seed";
}

// A program that waits for the user as an event loop does: on a condition that a receiver
// makes true, through the board's time source.
TEST(Pruefstand, AProgramWaitingForAKeyRestsUntilTheCheckPressesOne) {
    struct Briefkasten : wirktafel::TastaturInterface {
        std::mutex sperre;
        std::condition_variable wecker;
        std::vector<std::string> tasten;
        void TasteGedrueckt(const std::string& t) override {
            // The key arrives from the check while the program may be waiting in warten, so both
            // take the lock before they touch the list.
            std::lock_guard l(sperre);
            tasten.push_back(t);
            wecker.notify_all();
        }
        // The next key, or "" once ms have passed without one.
        std::string warten(Ganzzahl ms) {
            std::unique_lock l(sperre);
            // Waits through the board's time source, so the limit counts virtual milliseconds; -1
            // sets no limit. When this gives true, the lock is held and the list is not empty,
            // which front below relies on.
            if (!wirktafel::zeitWartenAuf(
                    l, wecker, [&] { return !tasten.empty(); }, ms))
                return "";
            std::string t = tasten.front();
            tasten.erase(tasten.begin());
            return t;
        }
    };
    auto kasten = std::make_shared<Briefkasten>();
    Pruefstand p([&](Wirktafel& wt) {
        wt.NeuerTastaturEmpfaenger(kasten);
        wt.TextZeigen("1:" + kasten->warten(-1));
        wt.TextZeigen("2:" + kasten->warten(-1));
        wt.TextZeigen("3:" + kasten->warten(500));
    });
    p.Starten();
    EXPECT_EQ(p.Textzeile(), "Wirktafel") << "waits for the first key";
    // The first wait has no time limit, so no amount of virtual time can end it. The check fails
    // with the reason but can go on: the keys pressed next still arrive.
    EXPECT_THAT(fehlerVon([&] { p.LaufenBisFertig(1000); }),
                HasSubstr("wartet auf eine Taste oder die Maus"));
    p.Taste("A");
    EXPECT_EQ(p.Textzeile(), "1:A");
    p.Taste("B");
    EXPECT_EQ(p.Textzeile(), "2:B");
    // The third wait began after key B with no time passed since, so its 500 ms count from here,
    // whatever time the failed run above used.
    const Ganzzahl start = p.Zeit();
    p.Laufen(499);
    EXPECT_FALSE(p.Fertig()) << "the third wait lasts 500 ms";
    p.Laufen(1);
    EXPECT_TRUE(p.Fertig());
    EXPECT_EQ(p.Textzeile(), "3:");
    EXPECT_EQ(p.Zeit(), start + 500);
}

// An exception that the program does not catch, wherever it is thrown, shows as in the window:
// "Fehler: ..." in the text line, a failure of the check naming it, and status 1 at the end.
TEST(Pruefstand, AnUncaughtExceptionShowsAsTheLearnerSeesIt) {
    struct Werfer : wirktafel::MausInterface, wirktafel::TastaturInterface {
        bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override {
            throw std::runtime_error("Klick kaputt");
        }
        bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
        bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
        void TasteGedrueckt(const std::string&) override { throw std::string("Taste kaputt"); }
    };
    // Added only in its own case: it hears every press and release on the surface.
    struct Flaechenwerfer : wirktafel::FlaechenInterface {
        void MausLosgelassen(Ganzzahl, Ganzzahl, wirktafel::Mausknopf) override {
            throw std::runtime_error("Fläche kaputt");
        }
    };
    struct Fall {
        const char* name;
        std::function<void(Pruefstand&)> ausloesen;
        const char* meldung;
    };
    const std::vector<Fall> faelle{
        {"program function", [](Pruefstand& p) { p.Laufen(10); }, "Fehler: Programm kaputt"},
        {"mouse receiver", [](Pruefstand& p) { p.ElementZiehen("K", 200, 200); },
         "Fehler: Klick kaputt"},
        {"key receiver", [](Pruefstand& p) { p.Taste("A"); }, "Fehler: Taste kaputt"},
        {"surface receiver", [](Pruefstand& p) { p.Tippen(300, 300); }, "Fehler: Fläche kaputt"},
    };
    for (const Fall& fall : faelle) {
        auto werfer = std::make_shared<Werfer>();
        const bool programm = std::string(fall.name) == "program function";
        const bool flaeche = std::string(fall.name) == "surface receiver";
        Pruefstand p([&](Wirktafel& wt) {
            wt.NeuerKreisInteraktiv(werfer, "K", 100, 100, 20);
            wt.NeuerTastaturEmpfaenger(werfer);
            if (flaeche) wt.NeuerFlaechenEmpfaenger(std::make_shared<Flaechenwerfer>());
            wt.TextZeigen("bereit");
            if (programm) {
                wt.Pause(10);
                throw std::runtime_error("Programm kaputt");
            }
        });
        p.Starten();
        EXPECT_EQ(p.Textzeile(), "bereit") << fall.name;
        const std::string fehler = fehlerVon([&] { fall.ausloesen(p); });
        EXPECT_THAT(fehler, HasSubstr(fall.meldung)) << fall.name;
        EXPECT_THAT(fehler, HasSubstr("Status 1")) << fall.name;
        EXPECT_EQ(p.Textzeile(), std::string(fall.meldung).substr(0, 23)) << fall.name;
        EXPECT_FALSE(p.Rueckgabewert()) << fall.name << ": the window stays open";
        p.FensterSchliessen();
        EXPECT_EQ(p.Rueckgabewert(), 1) << fall.name;
    }
}

TEST(Pruefstand, ExtremeArgumentsNeitherOverflowNorHang) {
    Pruefstand p([](Wirktafel& wt) {
        wt.StarteUhr();
        wt.NeuerKreisInteraktiv(std::make_shared<Protokoll>(), "K", 100, 100, 20);
    });
    p.Starten();
    p.Laufen(std::numeric_limits<Ganzzahl>::max());
    EXPECT_EQ(p.Zeit(), Ganzzahl{100} * 365 * 24 * 60 * 60 * 1000) << "the end of virtual time";
    EXPECT_EQ(p.Uhrfeld(), std::to_string(Ganzzahl{100} * 365 * 24 * 60 * 60));
    p.Laufen(std::numeric_limits<Ganzzahl>::max());
    EXPECT_EQ(p.Zeit(), Ganzzahl{100} * 365 * 24 * 60 * 60 * 1000) << "and stays there";

    p.Rad(std::numeric_limits<Ganzzahl>::min());
    EXPECT_FLOAT_EQ(p.Zoom(), 29.9f) << "zoomed in as far as it goes";
    p.Rad(std::numeric_limits<Ganzzahl>::max());
    EXPECT_FLOAT_EQ(p.Zoom(), 0.1f) << "zoomed out as far as it goes";

    constexpr Ganzzahl gross = std::numeric_limits<Ganzzahl>::max();
    p.Druecken(1, 1);
    EXPECT_THAT(fehlerVon([&] { p.ZiehenNach(gross, -gross); }), HasSubstr("zu weit"));
    EXPECT_THAT(fehlerVon([&] { p.ZiehenNach(5, 5, gross); }), HasSubstr("höchstens"));
    p.Loslassen();
    EXPECT_THAT(fehlerVon([&] { p.ElementZiehen("K", gross, 0); }), HasSubstr("zu weit"));
}

TEST(Pruefstand, ManyShortPausesStopAfterTheRealTimeLimit) {
    Einstellungen e;
    e.Echtzeitgrenze = std::chrono::milliseconds(300);
    Pruefstand p(
        [](Wirktafel& wt) {
            for (;;) wt.Pause(1);
        },
        e);
    p.Starten();
    EXPECT_THAT(fehlerVon([&] { p.Laufen(std::numeric_limits<Ganzzahl>::max()); }),
                HasSubstr("sehr viele kurze Pausen"));
    EXPECT_THAT(fehlerVon([&] { p.LaufenBis([] { return false; }, "nie", 1000000000000); }),
                HasSubstr("sehr viele kurze Pausen"));
}

TEST(Pruefstand, LaufenBisNamesWhatItWaitedFor) {
    Pruefstand p([](Wirktafel& wt) { wt.Pause(100000); });
    p.Starten();
    const std::string fehler =
        fehlerVon([&] { p.LaufenBis([] { return false; }, "der Ball ist am Rand", 500); });
    EXPECT_THAT(fehler, HasSubstr("(der Ball ist am Rand)"));
    EXPECT_THAT(fehler, HasSubstr("in einer Pause bis 100000 ms"));
}

// The points a press may reach are those the window shows at the zoom.
TEST(Pruefstand, PressesReachThePointsTheWindowShowsAtTheZoom) {
    struct Fall {
        const char* zoom;
        Ganzzahl x, y;
        bool erreicht;
    };
    const std::vector<Fall> faelle{
        {"1.0", 0, 0, true},      {"1.0", 399, 499, true},  {"1.0", 400, 0, false},
        {"1.0", -1, 0, false},    {"3.0", 7, 166, true},    {"3.0", 133, 0, true},
        {"3.0", 7, 399, false},   {"3.0", 134, 0, false},   {"0.5", 399, 499, true},
        {"0.5", 500, 100, false}, {"0.5", 100, 500, false}, {"0.1", 399, 499, true},
        {"29.9", 13, 16, true},   {"29.9", 14, 0, false},
    };
    struct Flaeche : wirktafel::FlaechenInterface {
        std::vector<std::string> druecke;
        void MausGedrueckt(Ganzzahl x, Ganzzahl y, wirktafel::Mausknopf) override {
            druecke.push_back(std::to_string(x) + " " + std::to_string(y));
        }
    };
    for (const Fall& f : faelle) {
        auto flaeche = std::make_shared<Flaeche>();
        Pruefstand p([&](Wirktafel& wt) { wt.NeuerFlaechenEmpfaenger(flaeche); });
        p.Starten();
        p.ZoomEingeben(f.zoom);
        const std::string fall =
            std::string(f.zoom) + " (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ")";
        if (f.erreicht) {
            p.Tippen(f.x, f.y);
            EXPECT_THAT(flaeche->druecke,
                        ElementsAre(std::to_string(f.x) + " " + std::to_string(f.y)))
                << fall;
        } else {
            EXPECT_THAT(fehlerVon([&] { p.Druecken(f.x, f.y); }), HasSubstr("zeigt das Fenster"))
                << fall;
            EXPECT_TRUE(flaeche->druecke.empty()) << fall;
        }
    }
}

// Without a button held the surface receivers hear only moves over the surface: at zoom 0.5 the
// window's units show the points up to 799 across, but the pointer beyond the 400 by 500 points
// is not over the surface, and MausX tells where it last was over it.
TEST(Pruefstand, MovesWithoutAButtonAreToldOnlyOverTheSurface) {
    struct Flaeche : wirktafel::FlaechenInterface {
        std::vector<std::string> moves;
        void MausBewegt(Ganzzahl x, Ganzzahl y, wirktafel::Mausknopf) override {
            moves.push_back(std::to_string(x) + " " + std::to_string(y));
        }
    };
    auto flaeche = std::make_shared<Flaeche>();
    Wirktafel* tafel = nullptr;
    Pruefstand p([&](Wirktafel& wt) {
        tafel = &wt;
        wt.NeuerFlaechenEmpfaenger(flaeche);
    });
    p.Starten();
    p.ZoomEingeben("0.5");
    p.Bewegen(300, 20);
    p.Bewegen(600, 30);   // beyond the surface's right edge
    p.Bewegen(100, 520);  // below its bottom edge
    p.Bewegen(399, 499);
    EXPECT_THAT(flaeche->moves, ElementsAre("300 20", "399 499"));
    p.Bewegen(700, 10);
    EXPECT_EQ(tafel->MausX(), 399) << "where the pointer was last over the surface";
    EXPECT_EQ(tafel->MausY(), 499);
    EXPECT_THAT(fehlerVon([&] { p.Bewegen(800, 10); }), HasSubstr("kommt der Zeiger"));
    // With the button held the pointer is followed beyond the surface.
    p.Druecken(390, 20);
    p.ZiehenNach(600, 20);
    p.Loslassen();
    EXPECT_THAT(flaeche->moves, ElementsAre("300 20", "399 499", "600 20"));
    EXPECT_EQ(tafel->MausX(), 600);
    EXPECT_THAT(fehlerVon([&] {
                    p.Druecken(10, 10);
                    p.Bewegen(20, 20);
                }),
                HasSubstr("gedrückt"));
}

// A press at a circle's centre, a move of 30 points, a release: the surface decides the grab
// at the press, so the circle is taken even when the first move leaves it, and it moves the whole
// way, as in the window. The receiver hears the calls of a slow drag.
TEST(Pruefstand, AFastDragTakesThePressedElementAsInTheWindow) {
    struct Fall {
        Ganzzahl schritte;
        std::vector<std::string> aufrufe;
    };
    const std::vector<Fall> faelle{
        {1, {"Angeklickt K 100 100", "Losgelassen K 130 100"}},
        {3,
         {"Angeklickt K 100 100", "Verschoben K 110 100", "Verschoben K 120 100",
          "Losgelassen K 130 100"}},
    };
    for (const Fall& f : faelle) {
        auto protokoll = std::make_shared<Protokoll>();
        Pruefstand p([&](Wirktafel& wt) { wt.NeuerKreisInteraktiv(protokoll, "K", 100, 100, 20); });
        p.Starten();
        p.Druecken(120, 120);
        p.ZiehenNach(150, 120, f.schritte);
        p.Loslassen();
        EXPECT_EQ(p.Element("K"), (Lage{130, 100})) << f.schritte << " steps";
        EXPECT_EQ(protokoll->aufrufe, f.aufrufe) << f.schritte << " steps";
        EXPECT_TRUE(p.Punkt(130, 120) && !p.Punkt(100, 120))
            << f.schritte << " steps: the circle shows at its new place only";
    }
}

#if !defined(_WIN32)  // the kit sees a program's own threads start on POSIX systems only
// A program's own threads would make what the check reads depend on chance: the check fails
// with a message, and a thread that calls into the board's waits is stopped there.
TEST(Pruefstand, AProgramsOwnThreadFailsTheCheckAndIsStopped) {
    struct Fall {
        const char* name;
        std::function<void(Wirktafel&, std::atomic<int>&)> faden;
    };
    const std::vector<Fall> faelle{
        {"pausing",
         [](Wirktafel& wt, std::atomic<int>& runden) {
             for (;;) {
                 ++runden;
                 wt.Pause(10);
             }
         }},
        {"reading input",
         [](Wirktafel&, std::atomic<int>& runden) {
             for (std::string zeile;;) {
                 ++runden;
                 std::getline(std::cin, zeile);
             }
         }},
        {"waiting briefly",
         [](Wirktafel&, std::atomic<int>& runden) {
             ++runden;
             std::this_thread::sleep_for(std::chrono::seconds(1));
         }},
    };
    for (const Fall& fall : faelle) {
        std::atomic<int> runden{0};
        Pruefstand p([&](Wirktafel& wt) {
            std::thread([&wt, &runden, &fall] { fall.faden(wt, runden); }).detach();
            while (runden == 0) std::this_thread::yield();
        });
        EXPECT_THAT(fehlerVon([&] { p.Starten(); }), HasSubstr("eigenen Thread")) << fall.name;
        EXPECT_THAT(fehlerVon([&] { p.Laufen(100); }), HasSubstr("abgebrochen")) << fall.name;
        const int bisher = runden;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(runden, bisher) << fall.name << ": the thread is stopped";
    }
}

#endif

#if !defined(_WIN32)  // fork() is POSIX's
TEST(Pruefstand, AProgramsForkEndsTheCopyAtOnceAndFailsTheCheck) {
    pid_t kind = 0;
    Pruefstand p([&](Wirktafel& wt) {
        kind = ::fork();
        if (kind == 0) {
            for (;;) wt.Pause(10);  // what would wait for a check that the copy does not have
        }
        wt.TextZeigen("weiter");
    });
    EXPECT_THAT(fehlerVon([&] { p.Starten(); }), HasSubstr("fork()"));
    ASSERT_GT(kind, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status)) << "the copy ended by itself";
    EXPECT_THAT(fehlerVon([&] { p.Laufen(10); }), HasSubstr("abgebrochen"));
}
#endif

// What the check's own code writes to std::cout is the teacher's, not the program's; what a
// receiver writes on the check's thread is the program's.
TEST(Pruefstand, OnlyTheProgramsOutputGoesToTheConsole) {
    std::ostringstream lehrkraft;
    std::streambuf* const vorher = std::cout.rdbuf(lehrkraft.rdbuf());
    {
        struct Schreiber : wirktafel::TastaturInterface {
            void TasteGedrueckt(const std::string& t) override {
                std::cout << "Taste " << t << "\n";
            }
        };
        Pruefstand p([](Wirktafel& wt) {
            std::cout << "Programm\n";
            wt.NeuerTastaturEmpfaenger(std::make_shared<Schreiber>());
        });
        p.Starten();
        std::cout << "Lehrkraft\n";
        p.Taste("A");
        EXPECT_EQ(p.Konsole(), "Programm\nTaste A\n");
    }
    std::cout.rdbuf(vorher);
    EXPECT_EQ(lehrkraft.str(), "Lehrkraft\n");
}

// A program that reads on after its check has ended takes nothing from the next check's input.
TEST(Pruefstand, InputLeftUnreadDoesNotReachTheNextCheck) {
    std::atomic<int> gelesen{0};
    {
        Pruefstand erster([&](Wirktafel&) {
            for (std::string zeile;;) {
                if (std::getline(std::cin, zeile)) ++gelesen;
                std::cin.clear();
            }
        });
        erster.Starten();
    }  // ends while the program reads; it reads on
    Pruefstand zweiter([](Wirktafel& wt) {
        std::string zeile;
        std::getline(std::cin, zeile);
        wt.TextZeigen(zeile);
    });
    zweiter.Eingeben("zwei\n");
    zweiter.Starten();
    EXPECT_EQ(zweiter.Textzeile(), "zwei");
    EXPECT_EQ(gelesen, 0);
}

// A failure names the check's line that called the operation, also when the operation failed
// inside another (Tippen inside, Druecken fails).
TEST(Pruefstand, AFailureNamesTheChecksFileAndLine) {
    Pruefstand p([](Wirktafel&) {});
    p.Starten();
    struct Fall {
        std::function<void()> aufruf;
        int zeile;
    };
    const std::vector<Fall> faelle{
        {[&] { p.Druecken(400, 0); }, __LINE__},
        {[&] { p.Tippen("gibtsnicht"); }, __LINE__},
        {[&] { p.LaufenBis([] { return false; }, 10); }, __LINE__},
    };
    for (const Fall& f : faelle) {
        try {
            f.aufruf();
            ADD_FAILURE() << "no Pruefungsfehler thrown at line " << f.zeile;
        } catch (const Pruefungsfehler& e) {
            EXPECT_THAT(e.Datei(), testing::EndsWith("PruefstandTest.cpp")) << f.zeile;
            EXPECT_EQ(e.Zeile(), f.zeile);
            EXPECT_EQ(std::string(e.what()),
                      e.Datei() + ":" + std::to_string(f.zeile) + ": " + e.Meldung());
        }
    }
    const Pruefungsfehler eigener("von der Lehrkraft");
    EXPECT_EQ(eigener.Zeile(), 0) << "outside an operation of the check";
    EXPECT_STREQ(eigener.what(), "von der Lehrkraft");
}

// A program's exit() while the check runs ends the process with the program's status, as it
// would end the program's own process; it does not crash in the kit's stream buffers.
TEST(PruefstandExit, AProgramsExitEndsTheProcessWithItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Pruefstand p([](Wirktafel& wt) {
                std::cout << "noch gepuffert";
                wt.Pause(10);
                std::exit(3);
            });
            p.Starten();
            p.Laufen(100);
        },
        testing::ExitedWithCode(3), "");
}

// Gives each picture test a directory of its own, created before and removed with all its files
// afterwards, also when the test fails.
class Bilder : public testing::Test {
protected:
    void SetUp() override {
        // The process number in the name keeps test processes running side by side out of each
        // other's files.
        ordner =
            std::filesystem::temp_directory_path() / ("pruefstand-" + std::to_string(::getpid()));
        std::filesystem::create_directories(ordner);
    }
    void TearDown() override { std::filesystem::remove_all(ordner); }
    std::string datei(const char* name) const { return (ordner / name).string(); }
    std::filesystem::path ordner;
};

TEST_F(Bilder, ThePictureComparisonFindsEveryDifferingPointAndDrawsIt) {
    // A plain bool is enough: the test changes it while the program rests in a pause, and the
    // program reads it after the check lets it go on.
    bool mehr = false;
    Pruefstand p([&](Wirktafel& wt) {
        wt.NeuesRechteck(10, 10, 50, 30);
        while (!mehr) wt.Pause(10);
        wt.NeuerPunkt(200, 300);
    });
    p.Starten();
    ASSERT_TRUE(p.BildSpeichern(datei("erwartet.png")));
    const auto gleich = p.BildVergleichen(datei("erwartet.png"), datei("diff.png"));
    EXPECT_TRUE(gleich.Gleich) << gleich.Meldung;
    // Also makes sure that the file read further down comes from the second comparison.
    EXPECT_FALSE(std::filesystem::exists(datei("diff.png"))) << "no picture when equal";

    mehr = true;
    // Ends the current pause of 10 ms; the program then sees the flag, leaves its loop and sets
    // the one additional point.
    p.Laufen(10);
    const auto anders = p.BildVergleichen(datei("erwartet.png"), datei("diff.png"));
    EXPECT_FALSE(anders.Gleich);
    EXPECT_EQ(anders.Abweichungen, 1);
    EXPECT_THAT(anders.Meldung, HasSubstr("(200, 300)"));
    // The difference picture marks the new point red and keeps the common ones black.
    QImage diff(QString::fromStdString(datei("diff.png")));
    // The picture has the size of the surface, one pixel for each point, so board coordinates can
    // be used directly.
    ASSERT_EQ(diff.size(), QSize(400, 500));
    EXPECT_EQ(diff.pixel(200, 300), qRgb(255, 0, 0));
    // (10, 10) is a corner of the rectangle and black in both pictures. (11, 11) lies inside it
    // and is white, as only the outline is drawn.
    EXPECT_EQ(diff.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(diff.pixel(11, 11), qRgb(255, 255, 255));
    // Beside it the surface as it is: it equals the surface.
    EXPECT_TRUE(p.BildVergleichen(datei("diff-ist.png")).Gleich);

    // An expected picture that cannot be read counts as a difference and does not throw. The
    // actual surface is still written beside it, under the name d.png with "-ist" before the
    // ending.
    const auto fehlt = p.BildVergleichen(datei("gibtsnicht.png"), datei("d.png"));
    EXPECT_FALSE(fehlt.Gleich);
    EXPECT_THAT(fehlt.Meldung, HasSubstr("nicht lesen"));
    EXPECT_TRUE(std::filesystem::exists(datei("d-ist.png")));
}

// A picture whose figures all lie a few points off says so, and where the differences lie.
TEST_F(Bilder, AShiftedPictureIsNamedAsShifted) {
    struct Fall {
        Ganzzahl dx, dy;
        const char* verschoben;  // nullptr: no shift named
    };
    const std::vector<Fall> faelle{
        {0, 5, "Um (0, 5) verschoben"}, {-3, 2, "Um (-3, 2) verschoben"}, {40, 0, nullptr}};
    {
        Pruefstand p([](Wirktafel& wt) {
            wt.NeuerKreis(100, 100, 20);
            wt.NeuesRechteck(200, 300, 30, 10);
        });
        p.Starten();
        ASSERT_TRUE(p.BildSpeichern(datei("soll.png")));
    }
    for (const Fall& f : faelle) {
        Pruefstand p([&](Wirktafel& wt) {
            wt.NeuerKreis(100 + f.dx, 100 + f.dy, 20);
            wt.NeuesRechteck(200 + f.dx, 300 + f.dy, 30, 10);
        });
        p.Starten();
        const auto v = p.BildVergleichen(datei("soll.png"));
        EXPECT_FALSE(v.Gleich) << f.dx << " " << f.dy;
        EXPECT_THAT(v.Meldung, HasSubstr("im Kasten von")) << f.dx << " " << f.dy;
        if (f.verschoben) {
            EXPECT_THAT(v.Meldung, HasSubstr(f.verschoben)) << v.Meldung;
        } else {
            EXPECT_THAT(v.Meldung, testing::Not(HasSubstr("verschoben"))) << v.Meldung;
        }
    }
}

// A text is a figure like any other to the check: its glyphs' points are the surface's points and
// the picture's pixels, and a movable text is taken by its box.
TEST_F(Bilder, ATextShowsInThePointsAndThePictureAndIsDraggedByItsBox) {
    auto protokoll = std::make_shared<Protokoll>();
    Pruefstand p([&](Wirktafel& wt) {
        wt.NeuerText(10, 10, "Hi \xC3\x84");
        wt.NeuesElementHinzu(protokoll, "Stand", wirktafel::NewText(100, 200, "0 : 0"));
    });
    p.Starten();
    // Every point of the surface is what the two texts draw, and nothing else.
    const auto vergleichen = [&](Ganzzahl sx, Ganzzahl sy, const char* wann) {
        auto soll = wirktafel::NewMatrix();
        wirktafel::Text(10, 10, "Hi \xC3\x84").Zeichnen(*soll);
        wirktafel::Text(sx, sy, "0 : 0").Zeichnen(*soll);
        Ganzzahl anders = 0;
        for (Ganzzahl x = 1; x < 399; ++x)
            for (Ganzzahl y = 1; y < 499; ++y) anders += p.Punkt(x, y) != soll->IstGesetzt(x, y);
        EXPECT_EQ(anders, 0) << wann;
    };
    vergleichen(100, 200, "at the start");
    // The H's left stem from row 2 of its cell, the Ä's dots in row 0 of the fourth cell.
    EXPECT_TRUE(p.Punkt(10, 12));
    EXPECT_FALSE(p.Punkt(10, 11));
    EXPECT_TRUE(p.Punkt(10 + 18 + 1, 10));
    EXPECT_FALSE(p.Punkt(10 + 18, 10));

    ASSERT_TRUE(p.BildSpeichern(datei("text.png")));
    const QImage bild(QString::fromStdString(datei("text.png")));
    ASSERT_EQ(bild.size(), QSize(400, 500));
    EXPECT_EQ(bild.pixel(10, 12), qRgb(0, 0, 0));
    EXPECT_EQ(bild.pixel(11, 12), qRgb(255, 255, 255));
    EXPECT_EQ(bild.pixel(29, 10), qRgb(0, 0, 0));

    p.ElementZiehen("Stand", 150, 260);
    EXPECT_EQ(p.Element("Stand"), (Lage{150, 260}));
    ASSERT_FALSE(protokoll->aufrufe.empty());
    EXPECT_EQ(protokoll->aufrufe.front(), "Angeklickt Stand 100 200");
    vergleichen(150, 260, "after the drag");
}

}  // namespace
