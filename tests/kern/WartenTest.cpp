// Waits where a wait would hold up the window: in a receiver, in a figure's call, on the
// window's thread and while holding the board's lock. Each shows "Fehler: ..." and returns at
// once; the same wait in the program task without the lock waits as always.
#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "tests/kern/Eingabeprotokoll.h"
#include "tests/kern/Fehlerausgabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wartepruefung.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using std::chrono::milliseconds;
using test::Fehlerausgabe;
using testing::HasSubstr;

// A figure of a program's own kind that runs a wait each time it is drawn.
class WartendeFigur : public Punkt {
public:
    explicit WartendeFigur(std::function<void()> w) : Punkt(50, 50), warten(std::move(w)) {}
    void Zeichnen(Matrix& punkte) const override {
        if (warten) warten();
        Punkt::Zeichnen(punkte);
    }
    std::function<void()> warten;
};

enum class Ort { Tastenempfaenger, Figur, Sperre, Fensterfaden };

// Runs warten at the place given, on a board with a surface, on this thread.
void ausfuehrenIn(Ort ort, Wirktafel& wt, const std::function<void()>& warten) {
    switch (ort) {
        case Ort::Tastenempfaenger: {
            auto empfaenger =
                std::make_shared<test::Tastenprotokoll>(std::make_shared<test::Log>(), "T");
            empfaenger->waehrend = [&](const std::string&) { warten(); };
            wt.NeuerTastaturEmpfaenger(empfaenger);
            wt.Mal->TasteRunter({"A"});
            break;
        }
        case Ort::Figur: {
            // Added after the first figure, so that the drawing at Hinzu and the full redraw
            // both call it.
            wt.Hinzu(std::make_shared<WartendeFigur>(warten));
            wt.NeuZeichen();
            break;
        }
        case Ort::Sperre: {
            auto lock = wt.Sperren();
            warten();
            break;
        }
        case Ort::Fensterfaden:
            detail::fensterfadenMerken(true);
            warten();
            detail::fensterfadenMerken(false);
            break;
    }
}

struct Fall {
    const char* name;
    Ort ort;
    const char* meldung;
};

TEST(Warten, WhereItWouldHoldUpTheWindowShowsAnErrorAndReturnsAtOnce) {
    const Fall faelle[] = {
        {"in a key receiver", Ort::Tastenempfaenger, "in einem Empfänger oder einer eigenen Figur"},
        {"in a figure's drawing", Ort::Figur, "in einem Empfänger oder einer eigenen Figur"},
        {"while holding Sperren()", Ort::Sperre, "während Sperren()"},
        {"on the window's thread", Ort::Fensterfaden, "im Fenster-Thread"},
    };
    struct Warten {
        const char* name;
        std::function<void(Wirktafel&)> warten;
    };
    const Warten warten[] = {
        {"Pause", [](Wirktafel& wt) { wt.Pause(60000); }},
        {"WarteAufEreignis",
         [](Wirktafel& wt) { EXPECT_EQ(wt.WarteAufEreignis().Art, Ereignis::Keins); }},
        {"WarteAufEreignis",
         [](Wirktafel& wt) { EXPECT_EQ(wt.WarteAufEreignis(60000).Art, Ereignis::Keins); }},
        {"NaechstesBild", [](Wirktafel& wt) { EXPECT_EQ(wt.NaechstesBild(), 0); }},
    };
    for (const Fall& f : faelle) {
        for (const Warten& w : warten) {
            SCOPED_TRACE(std::string(w.name) + " " + f.name);
            Wirktafel wt;
            wt.Mal = NewMalflaeche();
            detail::flaecheVerbinden(wt);
            Fehlerausgabe fehler;
            const auto beginn = std::chrono::steady_clock::now();
            // Twice: the second wait is refused as well, without a second line.
            ausfuehrenIn(f.ort, wt, [&] {
                w.warten(wt);
                w.warten(wt);
            });
            EXPECT_LT(std::chrono::steady_clock::now() - beginn, milliseconds(5000));
            EXPECT_TRUE(detail::fehlerGezeigt(wt));
            const std::string erwartet = std::string("Fehler: ") + w.name + " " + f.meldung;
            EXPECT_THAT(fehler.text(), HasSubstr(erwartet));
            EXPECT_EQ(fehler.text().find(erwartet), fehler.text().rfind(erwartet)) << "once only";
        }
    }
}

TEST(Warten, InTheProgramTaskWithoutTheLockWaitsAsAlways) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    detail::flaecheVerbinden(wt);
    Fehlerausgabe fehler;
    const auto beginn = std::chrono::steady_clock::now();
    wt.Pause(30);
    EXPECT_EQ(wt.WarteAufEreignis(30).Art, Ereignis::Keins);
    EXPECT_GE(std::chrono::steady_clock::now() - beginn, milliseconds(60));
    // After a lock was held and let go, and after a receiver ran, waiting is the program's again.
    { auto lock = wt.Sperren(); }
    wt.Mal->TasteRunter({"A"});
    std::thread([&] { wt.Mal->TasteRunter({"B"}); }).join();
    EXPECT_EQ(wt.WarteAufEreignis().Taste, "A");
    EXPECT_EQ(wt.WarteAufEreignis(1000).Taste, "B");
    EXPECT_FALSE(detail::fehlerGezeigt(wt));
    EXPECT_EQ(fehler.text(), "");
}

}  // namespace
}  // namespace wirktafel
