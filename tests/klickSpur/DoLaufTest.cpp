/*
 * Runs doLauf as a console user would, with input on std::cin and the prompt on std::cout, and
 * checks what it leaves on the board. Each case builds a new board and text line, then compares
 * the prompt, the number of clickable entries and the message. Only the two global streams are
 * shared between cases, so the helper must put them back.
 */
#include <gmock/gmock.h>

#include <iostream>
#include <sstream>
#include <string>

#include "klickSpur/MoveYour.h"
#include "tests/klickSpur/Textzeile.h"
#include "wirktafel/Malflaeche.h"

namespace {

using wirktafel::Ganzzahl;

// Runs doLauf with the given console input on std::cin and gives what it wrote to std::cout.
std::string mitEingabe(const std::string& eingabe, wirktafel::Wirktafel& wt) {
    std::istringstream ein(eingabe);
    std::ostringstream aus;
    // Setting a buffer also clears the stream's error flags, so an end of input reached in one
    // case ("5" without a newline) does not spoil the next.
    std::streambuf* const altesEin = std::cin.rdbuf(ein.rdbuf());
    std::streambuf* const altesAus = std::cout.rdbuf(aus.rdbuf());
    doLauf(wt);
    // Must happen before ein and aus are destroyed, or the global streams would keep dangling
    // buffers.
    std::cin.rdbuf(altesEin);
    std::cout.rdbuf(altesAus);
    return aus.str();
}

struct Fall {
    const char* eingabe;
    // Zero for a refused input and for a valid "0" alike; only the text tells them apart.
    Ganzzahl kreise;
    const char* text;  // the text line at the end
};

void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << '"' << fall.eingabe << '"';
}

class DoLauf : public testing::TestWithParam<Fall> {};

TEST_P(DoLauf, PromptsReadsTheCountAndAddsThatManyCircles) {
    const Fall& fall = GetParam();
    wirktafel::Wirktafel wt;
    wt.Mal = wirktafel::NewMalflaeche();
    auto zeile = std::make_shared<Textzeile>();
    wt.LabelText = zeile;

    EXPECT_EQ(mitEingabe(fall.eingabe, wt), "Anzahl Kreise: ") << fall.eingabe;
    EXPECT_EQ(wt.Mal->Klickbar.size(), static_cast<std::size_t>(fall.kreise)) << fall.eingabe;
    // Stops the case here, because front() on an empty list is undefined.
    ASSERT_FALSE(zeile->alle().empty()) << fall.eingabe;
    EXPECT_EQ(zeile->alle().front(), "") << "the text line is cleared first: " << fall.eingabe;
    EXPECT_EQ(zeile->Text(), fall.text) << fall.eingabe;
    EXPECT_LE(zeile->Text().size(), wirktafel::maxLaenge) << fall.eingabe;
}

// The limit lies between 99999 and 100000. 2147483647 still parses and gets the limit's message,
// while 2147483648 overflows and counts as invalid. Cases are named by index because test names
// cannot hold signs or blanks.
INSTANTIATE_TEST_SUITE_P(
    Eingaben, DoLauf,
    testing::Values(
        Fall{"3\n", 3, ""}, Fall{"0\n", 0, ""}, Fall{"99999\r\n", 99999, ""},
        Fall{"100000\n", 0, "Höchstens 99999 Kreise"},
        Fall{"2147483647\n", 0, "Höchstens 99999 Kreise"}, Fall{"abc\n", 0, "Keine gültige Anzahl"},
        Fall{"-1\n", 0, "Keine gültige Anzahl"}, Fall{"-2147483648\n", 0, "Keine gültige Anzahl"},
        Fall{"\n", 0, "Keine gültige Anzahl"}, Fall{"", 0, "Keine gültige Anzahl"},
        // Signs, overflows and other forms of a count.
        Fall{"+5\n", 5, ""}, Fall{"-0\n", 0, ""}, Fall{"5", 5, ""},
        Fall{"2147483648\n", 0, "Keine gültige Anzahl"},
        Fall{"-2147483649\n", 0, "Keine gültige Anzahl"},
        Fall{"99999999999999999999\n", 0, "Keine gültige Anzahl"},
        Fall{" 5\n", 0, "Keine gültige Anzahl"}, Fall{"5 \n", 0, "Keine gültige Anzahl"},
        Fall{"1e3\n", 0, "Keine gültige Anzahl"}, Fall{"\xd9\xa5\n", 0, "Keine gültige Anzahl"}),
    [](const testing::TestParamInfo<Fall>& fall) { return "Fall" + std::to_string(fall.index); });

}  // namespace
