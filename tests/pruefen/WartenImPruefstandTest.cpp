// The check kit runs a program's receivers as the window does: a wait in one is refused with
// "Fehler: ..." and returns at once, and the virtual clock does not move for it. As every error
// shown, it fails the kit's operation during which it came, naming it.
#include <gmock/gmock.h>

#include <memory>
#include <string>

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

}  // namespace
