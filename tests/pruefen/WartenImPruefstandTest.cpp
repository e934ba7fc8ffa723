// The check kit runs a program's receivers as the window does: a wait in one is refused with
// "Fehler: ..." and returns at once, and the virtual clock does not move for it. As every error
// shown, it fails the kit's operation during which it came, naming it.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/pruefen/Pruefstand.h"

namespace {

using testing::StartsWith;
using wirktafel::Ganzzahl;
using wirktafel::Wirktafel;
using wirktafel::pruefen::Pruefstand;

class WartenderEmpfaenger : public wirktafel::TastaturInterface {
public:
    explicit WartenderEmpfaenger(Wirktafel& t, bool mitEreignis) : wt(t), ereignis(mitEreignis) {}
    void TasteGedrueckt(const std::string&) override {
        if (ereignis) {
            (void)wt.WarteAufEreignis();
        } else {
            wt.Pause(60000);
        }
        wt.NeuerPunkt(20, 20);  // it went on
    }

private:
    Wirktafel& wt;
    bool ereignis;
};

TEST(PruefstandWarten, AWaitInAReceiverIsRefusedAndTheReceiverGoesOn) {
    struct Fall {
        const char* name;
        bool mitEreignis;
    };
    for (const Fall f : {Fall{"Pause", false}, Fall{"WarteAufEreignis", true}}) {
        SCOPED_TRACE(f.name);
        Pruefstand p([&](Wirktafel& wt) {
            wt.NeuerTastaturEmpfaenger(std::make_shared<WartenderEmpfaenger>(wt, f.mitEreignis));
        });
        p.Starten();
        p.LaufenBisFertig();
        const Ganzzahl vorher = p.Zeit();
        try {
            p.Taste("A");
            ADD_FAILURE() << "the refused wait did not fail the key press";
        } catch (const wirktafel::pruefen::Pruefungsfehler& fehler) {
            EXPECT_THAT(fehler.Meldung(), testing::HasSubstr(std::string("Fehler: ") + f.name));
        }
        // The text line shows the first 23 bytes.
        EXPECT_THAT(p.Textzeile(), StartsWith((std::string("Fehler: ") + f.name).substr(0, 23)));
        EXPECT_LT(p.Zeit() - vorher, 1000) << "virtual ms";
        EXPECT_TRUE(p.Punkt(20, 20));
    }
}

// The program task holds the board's lock while it waits: every wait, the console's read too,
// is refused at once with "Fehler: ...", and the program goes on; nothing hangs the check.
TEST(PruefstandWarten, AWaitWhileHoldingSperrenIsRefusedAndTheProgramGoesOn) {
    struct Fall {
        const char* name;
        std::function<bool(Wirktafel&)> warten;  // true when it returned as a refused wait does
        const char* meldung;
    };
    const Fall faelle[] = {
        {"Pause", [](Wirktafel& wt) { wt.Pause(60000); return true; },
         "Fehler: Pause während Sperren()"},
        {"WarteAufEreignis",
         [](Wirktafel& wt) { return wt.WarteAufEreignis().Art == wirktafel::Ereignis::Keins; },
         "Fehler: WarteAufEreignis während Sperren()"},
        {"WarteAufEreignis(ms)",
         [](Wirktafel& wt) {
             return wt.WarteAufEreignis(60000).Art == wirktafel::Ereignis::Keins;
         },
         "Fehler: WarteAufEreignis während Sperren()"},
        {"NaechstesBild", [](Wirktafel& wt) { return wt.NaechstesBild() == 0; },
         "Fehler: NaechstesBild während Sperren()"},
        // The line is there to be read: only the refusal makes the read come back empty.
        {"LeseString", [](Wirktafel&) { return einUndAusgabe::New()->LeseString().empty(); },
         nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool zurueck = false;
        Pruefstand p([&](Wirktafel& wt) {
            {
                auto lock = wt.Sperren();
                zurueck = f.warten(wt);
            }
            wt.NeuerPunkt(20, 20);  // it went on
        });
        p.Eingeben("42\n");
        std::string gemeldet;
        try {
            p.Starten();  // runs the program until it waits, here to its end
        } catch (const wirktafel::pruefen::Pruefungsfehler& fehler) {
            gemeldet = fehler.Meldung();
        }
        EXPECT_TRUE(p.Fertig());
        EXPECT_TRUE(zurueck);
        EXPECT_TRUE(p.Punkt(20, 20));
        EXPECT_LT(p.Zeit(), 1000) << "virtual ms";
        if (f.meldung != nullptr) {
            EXPECT_THAT(gemeldet, testing::HasSubstr(f.meldung));
            EXPECT_THAT(p.Textzeile(), StartsWith(std::string(f.meldung).substr(0, 23)));
        }
    }
}

}  // namespace
