// The text line's pieces: joined, written the same in every locale, and cut between characters.
#include <gmock/gmock.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <string_view>

#include "tests/kern/Knopf.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using test::Knopf;

// Switches the program's locale, C's and C++'s, to a German one with a decimal comma, where the
// machine has one; back to what it was at the end.
class DeutschesGebietsschema {
public:
    // Each name is one spelling of the same locale. std::locale(name) throws std::runtime_error
    // for a name the machine does not know, so the handler lets the loop go on to the next one and
    // the first known name ends it.
    DeutschesGebietsschema() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            try {
                std::locale::global(std::locale(name));
                std::setlocale(LC_ALL, name);
                aktiv = true;
                break;
            } catch (const std::runtime_error&) {
            }
        }
    }
    ~DeutschesGebietsschema() {
        std::locale::global(alt);
        std::setlocale(LC_ALL, "C");
    }
    // Stays false where none of the three names is known. The cases then still run, in the locale
    // that was already set, and the failure message leaves out the German locale.
    bool aktiv = false;

private:
    // A default-constructed std::locale is a copy of the global one. Members are set up before the
    // constructor's body runs, so this holds the locale from before the switch.
    std::locale alt;
};

TEST(TextZeigen, JoinsItsPiecesTheSameInEveryLocale) {
    auto ball = NewKreis(180, -30, 20);
    const std::string name = "Ball";
    const std::string_view sicht = "Sicht";
    struct Fall {
        const char* was;
        std::function<void(Wirktafel&)> zeigen;
        const char* text;
    };
    // The last two cases pin the cut, counted in bytes. "Schülerinnen: 1234567 " has 23, as ü
    // takes two, and is kept whole. "Treffer insgesamt: 123" has 22, and the first half of a
    // following ü would be the 23rd, so the whole ü is dropped.
    const Fall faelle[] = {
        {"text and number", [](Wirktafel& wt) { wt.TextZeigen("Treffer: ", 3); }, "Treffer: 3"},
        {"0", [](Wirktafel& wt) { wt.TextZeigen(0); }, "0"},
        {"negative", [](Wirktafel& wt) { wt.TextZeigen(Ganzzahl{-42}); }, "-42"},
        {"smallest", [](Wirktafel& wt) { wt.TextZeigen(std::numeric_limits<Ganzzahl>::min()); },
         "-9223372036854775808"},
        {"unsigned",
         [](Wirktafel& wt) { wt.TextZeigen(std::numeric_limits<std::uint64_t>::max()); },
         "18446744073709551615"},
        {"int8_t is a number", [](Wirktafel& wt) { wt.TextZeigen(std::int8_t{65}); }, "65"},
        {"char is a character", [](Wirktafel& wt) { wt.TextZeigen('x', '=', 1); }, "x=1"},
        {"double", [](Wirktafel& wt) { wt.TextZeigen(1.5, " ", -0.25); }, "1.5 -0.25"},
        {"float, shortest", [](Wirktafel& wt) { wt.TextZeigen(0.1f); }, "0.1"},
        {"double, shortest", [](Wirktafel& wt) { wt.TextZeigen(0.1); }, "0.1"},
        {"large double", [](Wirktafel& wt) { wt.TextZeigen(1e21); }, "1e+21"},
        {"bool", [](Wirktafel& wt) { wt.TextZeigen(true, " ", false); }, "wahr falsch"},
        {"positions", [&](Wirktafel& wt) { wt.TextZeigen(name, " bei ", ball->X, " ", ball->Y); },
         "Ball bei 180 -30"},
        {"string_view", [&](Wirktafel& wt) { wt.TextZeigen(sicht, "!"); }, "Sicht!"},
        {"nothing", [](Wirktafel& wt) { wt.TextZeigen(); }, ""},
        {"cut after joining",
         [](Wirktafel& wt) { wt.TextZeigen("Sch\xc3\xbclerinnen: ", 1234567, " Sch\xc3\xbcler"); },
         "Sch\xc3\xbclerinnen: 1234567 "},
        {"cut inside a character",
         [](Wirktafel& wt) { wt.TextZeigen("Treffer insgesamt: ", 123, "\xc3\xbc"); },
         "Treffer insgesamt: 123"},
    };
    // Built before the loop and alive until the test ends, so all the cases are joined under the
    // decimal comma.
    DeutschesGebietsschema deutsch;
    // A new board and button for each case, so none can pass on text left by the one before.
    for (const Fall& f : faelle) {
        Wirktafel wt;
        auto knopf = std::make_shared<Knopf>();
        wt.LabelText = knopf;
        f.zeigen(wt);
        EXPECT_EQ(knopf->text, f.text) << f.was << (deutsch.aktiv ? ", German locale" : "");
    }
}

}  // namespace
}  // namespace wirktafel
