// A console read where it would hold up the window: in a receiver, while holding the board's
// lock. Refused with "Fehler: ...", once for each reason, and the empty line at once; the same
// read in the program task waits for its line as always. Standard input is a pipe that nobody
// writes, so a read that waited would wait for good.
#include <gmock/gmock.h>

#include <iostream>
#include <sstream>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "tests/einUndAusgabe/Deskriptoren.h"
#include "tests/kern/Eingabeprotokoll.h"
#include "tests/kern/Fehlerausgabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace einUndAusgabe {
namespace {

using testing::HasSubstr;
using wirktafel::test::Fehlerausgabe;

TEST(KonsoleImEmpfaenger, AReadInAReceiverOrUnderTheLockIsRefusedAndGivesTheEmptyLine) {
    test::Rohr rohr;
    test::Umgeleitet umleitung(rohr.lesen.get(), 0);
    wirktafel::Wirktafel wt;
    wt.Mal = wirktafel::NewMalflaeche();
    wirktafel::detail::flaecheVerbinden(wt);
    const auto konsole = New();
    Fehlerausgabe fehler;

    auto empfaenger = std::make_shared<wirktafel::test::Tastenprotokoll>(
        std::make_shared<wirktafel::test::Log>(), "T");
    std::string gelesen = "nichts";
    empfaenger->waehrend = [&](const std::string&) {
        gelesen = konsole->LeseString();
        gelesen += konsole->LeseString();
    };
    wt.NeuerTastaturEmpfaenger(empfaenger);
    wt.Mal->TasteRunter({"A"});
    EXPECT_EQ(gelesen, "");
    {
        auto lock = wt.Sperren();
        EXPECT_EQ(konsole->LeseInteger(), -1);
    }
    const std::string text = fehler.text();
    const std::string empfaengerFehler = "Fehler: Das Lesen der Konsole in einem Empfänger";
    EXPECT_THAT(text, HasSubstr(empfaengerFehler));
    EXPECT_EQ(text.find(empfaengerFehler), text.rfind(empfaengerFehler)) << "once";
    EXPECT_THAT(text, HasSubstr("Fehler: Das Lesen der Konsole während Sperren()"));

    // In the program task, without the lock, the read waits for its line.
    ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), "42\n"));
    EXPECT_EQ(konsole->LeseString(), "42");
}

}  // namespace
}  // namespace einUndAusgabe
