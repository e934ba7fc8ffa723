// The console and the board's text line write a value the same way: what Ausgeben writes is
// what TextZeigen shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "Testhilfen.h"
#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Wirktafel.h"

namespace einUndAusgabe {
namespace {

// Keeps the last text it was given in a public field, so beideFormen can read back what TextZeigen
// handed to the board's text line.
class Textzeile : public wirktafel::KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override { text = t; }
    [[nodiscard]] std::string Text() const override { return text; }
    std::string text;
};

// What Ausgeben writes for wert, and what the text line shows for it.
template <typename T>
std::pair<std::string, std::string> beideFormen(const T& wert) {
    auto zeile = std::make_shared<Textzeile>();
    wirktafel::Wirktafel wt;
    // The text line has to be attached before TextZeigen runs, since the result is read from
    // zeile.
    wt.LabelText = zeile;
    wt.TextZeigen(wert);
    std::stringstream aus;
    // The redirection must stand before Ausgeben writes, and its text is taken in the return
    // statement, while umlenkung still lives.
    test::Umgelenkt umlenkung(*aus.rdbuf());
    New()->Ausgeben(wert);
    return {umlenkung.geschrieben(), zeile->text};
}

TEST(Textform, AusgebenWritesWhatTheTextLineShows) {
    struct Fall {
        const char* name;
        // A call without arguments hides the type beideFormen is instantiated with, so bool,
        // int8_t, float and long double share one table and none is converted to another.
        std::function<std::pair<std::string, std::string>()> formen;
        std::string erwartet;
    };
    // The values sit where a plain stream would differ or a type ends: a stream writes int8_t as a
    // character, not as -5, and cuts the float third to six digits, 0.333333, where 0.33333334 is
    // expected.
    const Fall faelle[] = {
        {"true", [] { return beideFormen(true); }, "wahr"},
        {"false", [] { return beideFormen(false); }, "falsch"},
        {"char", [] { return beideFormen('x'); }, "x"},
        {"int8_t is a number", [] { return beideFormen(std::int8_t{-5}); }, "-5"},
        {"smallest Ganzzahl",
         [] { return beideFormen(std::numeric_limits<wirktafel::Ganzzahl>::min()); },
         "-9223372036854775808"},
        {"largest uint64", [] { return beideFormen(std::numeric_limits<std::uint64_t>::max()); },
         "18446744073709551615"},
        {"float third", [] { return beideFormen(1.0f / 3.0f); }, "0.33333334"},
        {"double 0.1", [] { return beideFormen(0.1); }, "0.1"},
        {"long double 0.1", [] { return beideFormen(0.1L); }, "0.1"},
        {"negative zero", [] { return beideFormen(-0.0); }, "-0"},
        {"large double", [] { return beideFormen(1e20); }, "1e+20"},
        {"minus infinity", [] { return beideFormen(-std::numeric_limits<float>::infinity()); },
         "-inf"},
    };
    for (const Fall& fall : faelle) {
        const auto [ausgegeben, gezeigt] = fall.formen();
        // Both forms are held against the literal, not against each other, so an error common to
        // both still fails; EXPECT lets the remaining cases run.
        EXPECT_EQ(ausgegeben, fall.erwartet) << fall.name << ": Ausgeben";
        EXPECT_EQ(gezeigt, fall.erwartet) << fall.name << ": TextZeigen";
    }
}

}  // namespace
}  // namespace einUndAusgabe
