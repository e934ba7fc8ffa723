/*
 * Checks the board through its own calls, with no window open, and then the random numbers it
 * hands out. The board starts without a surface, text line or window, so a test attaches what it
 * needs as a public member, makes the call and reads the result back from that part. The random
 * number tests mostly call the conversion functions directly with chosen unit numbers, which pins
 * down the edges of a range that drawing numbers would rarely hit. The generator is seeded through
 * a free function rather than through a board, so a test that draws numbers seeds it first.
 */
#include <gmock/gmock.h>

#include <limits>
#include <mutex>

#include "tests/kern/Knopf.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zufallsgenerator.h"

namespace wirktafel {
namespace {

using test::Knopf;

TEST(Wirktafel, TextLineShowsAtMost23Bytes) {
    struct Fall {
        std::string text, angezeigt;
    };
    const std::string drei = "abcdefghijklmnopqrstuvw";  // 23 bytes
    const Fall faelle[] = {
        {"", ""},
        {drei, drei},
        {drei + "x", drei},
        {drei + "xyz", drei},
        // The cut keeps whole characters: a two-byte character at bytes 23 and 24 is left out
        // whole, one at bytes 22 and 23 is kept.
        {drei.substr(0, 22) + "\xc3\xbc"
                              "z",
         drei.substr(0, 22)},
        {drei.substr(0, 21) + "\xc3\xbc"
                              "z",
         drei.substr(0, 21) + "\xc3\xbc"},
        // "Schülerinnen und Schüler" fits up to its second ü, after a first byte the ü is cut.
        {"Sch\xc3\xbclerinnen und Sch\xc3\xbcler", "Sch\xc3\xbclerinnen und Sch\xc3\xbc"},
        {"xSch\xc3\xbclerinnen und Sch\xc3\xbcler", "xSch\xc3\xbclerinnen und Sch"},
        // Three and four bytes ("€", an emoji) starting at byte 22 or 21.
        {drei.substr(0, 21) + "\xe2\x82\xac", drei.substr(0, 21)},
        {drei.substr(0, 20) + "\xe2\x82\xac", drei.substr(0, 20) + "\xe2\x82\xac"},
        {drei.substr(0, 20) + "\xf0\x9f\x98\x80", drei.substr(0, 20)},
        {drei.substr(0, 19) + "\xf0\x9f\x98\x80!", drei.substr(0, 19) + "\xf0\x9f\x98\x80"},
        // Bytes that are no UTF-8 (continuation bytes only) are cut at 23 bytes as they are.
        {std::string(30, '\x80'), std::string(23, '\x80')},
        {"zuletzt K1 an 120 345", "zuletzt K1 an 120 345"},
    };
    for (const Fall& f : faelle) {
        Wirktafel wt;
        auto knopf = std::make_shared<Knopf>();
        // The text line has to be attached before TextZeigen, because a board without one shows
        // the text nowhere. A new board and line for each case keep the previous text from passing
        // for the new one.
        wt.LabelText = knopf;
        wt.TextZeigen(f.text);
        EXPECT_EQ(knopf->text, f.angezeigt) << "text \"" << f.text << "\"";
    }
}

TEST(Wirktafel, TextFormIsAlwaysTheSame) {
    Wirktafel a, b;
    EXPECT_EQ(a.String(), "String WT ");
    EXPECT_EQ(b.String(), "String WT ");
}

TEST(Wirktafel, PassesFiguresOnToItsSurface) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    wt.NeuesRechteck(1, 2, 3, 4);
    // The line is given by two end points but describes itself by its start and the way to its
    // end: 5 - 10 = -5 and 20 - 10 = 10. The rectangle's four numbers come back as they were
    // given.
    wt.NeueLinie(10, 10, 5, 20);
    // Without a receiver the circle is dropped altogether: it is missing from Objekte, which stays
    // at two, and from Klickbar.
    wt.NeuerKreisInteraktiv(nullptr, "ohne Empfaenger", 1, 1, 1);
    ASSERT_EQ(wt.Mal->Objekte.size(), 2u);
    EXPECT_EQ(wt.Mal->Objekte[0]->String(), "Rechteck: 1 2 3 4");
    EXPECT_EQ(wt.Mal->Objekte[1]->String(), "Linie: 10 10 -5 10");
    EXPECT_TRUE(wt.Mal->Klickbar.empty());
}

TEST(Wirktafel, TextlaengeIsHowManyBytesTheTextLineShows) {
    struct Fall {
        std::string text;
        Ganzzahl laenge;
    };
    // The last case passes its length of 3 explicitly, since a string made from the bare literal
    // would end at the zero byte and hold one byte.
    const Fall faelle[] = {
        {"", 0},
        {"Hallo", 5},
        {"Gr\xc3\xb6\xc3\x9f"
         "e",
         7},  // "Größe": five characters, seven bytes
        {std::string(23, 'x'), 23},
        {std::string(24, 'x'), 23},
        {std::string(1000, 'x'), 23},
        {std::string(22, 'x') + "\xc3\xbc", 22},  // the ü would not fit whole
        {std::string("a\0b", 3), 3},
    };
    for (const Fall& f : faelle) {
        Wirktafel wt;
        auto knopf = std::make_shared<Knopf>();
        wt.LabelText = knopf;
        wt.TextZeigen(f.text);
        // The length is compared with the table and, below, with what the line really shows, so
        // that Textlaenge and the cut in TextZeigen cannot drift apart.
        EXPECT_EQ(wt.Textlaenge(f.text), f.laenge) << "text \"" << f.text << "\"";
        EXPECT_EQ(static_cast<Ganzzahl>(knopf->text.size()), f.laenge)
            << "text \"" << f.text << "\"";
    }
}

// A receiver that exists only to be non-null. No test here presses on the surface, so its answers
// play no part.
class Mausstumm : public MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
};

TEST(Wirktafel, PassesPointsCirclesAndOwnFiguresOnToItsSurface) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    wt.NeuerPunkt(3, 4);
    wt.NeuerKreis(100, 50, 20);
    auto eigene = NewRechteck(200, 200, 10, 10);
    wt.Hinzu(eigene);
    wt.Hinzu(nullptr);
    auto element = NewKreis(300, 300, 5);
    wt.NeuesElementHinzu(std::make_shared<Mausstumm>(), "E", element);
    wt.NeuesElementHinzu(nullptr, "ohne Empfaenger", NewKreis(1, 1, 1));

    // Three figures are left: the point, the circle and the program's own rectangle. The null
    // figure adds nothing, and an element with a receiver goes to Klickbar instead of Objekte.
    ASSERT_EQ(wt.Mal->Objekte.size(), 3u);
    EXPECT_EQ(wt.Mal->Objekte[0]->String(), "Punkt: 3 4");
    EXPECT_EQ(wt.Mal->Objekte[1]->String(), "Kreis: 100 50 20");
    EXPECT_EQ(wt.Mal->Objekte[2], eigene) << "the program's own figure, not a copy";
    ASSERT_EQ(wt.Mal->Klickbar.size(), 1u);
    EXPECT_EQ(wt.Mal->Klickbar[0]->Objekt, element);
    EXPECT_EQ(wt.Mal->Klickbar[0]->Name, "E");
    EXPECT_TRUE(wt.Mal->Matrix->IstGesetzt(3, 4));
    // The centre's first coordinate plus the radius: 100 + 20 = 120.
    EXPECT_TRUE(wt.Mal->Matrix->IstGesetzt(120, 50)) << "the circle's top";

    // A moved figure shows at its new place after NeuZeichen.
    eigene->Verschieben(50, 0);
    // The shift of 50 is wider than the rectangle's 10, so the old and new places do not overlap.
    // The old corner (200, 200) must be unset afterwards, which a redraw on top of the old picture
    // would miss.
    wt.NeuZeichen();
    EXPECT_FALSE(wt.Mal->Matrix->IstGesetzt(200, 200));
    EXPECT_TRUE(wt.Mal->Matrix->IstGesetzt(250, 200));
}

TEST(Wirktafel, OperationsOnABoardWithoutSurfaceOrWindowDoNothing) {
    Wirktafel wt;
    wt.NeuesRechteck(1, 2, 3, 4);
    wt.NeueLinie(10, 10, 5, 20);
    wt.NeuerKreisInteraktiv(std::make_shared<Mausstumm>(), "K", 1, 1, 1);
    struct Tasten : TastaturInterface {
        void TasteGedrueckt(const std::string&) override {}
    };
    wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>());
    wt.TextZeigen("ohne Textzeile");
    wt.NeuerPunkt(1, 1);
    wt.NeuerKreis(1, 1, 1);
    wt.Hinzu(NewKreis(1, 1, 1));
    wt.NeuesElementHinzu(std::make_shared<Mausstumm>(), "E", NewKreis(1, 1, 1));
    wt.NeuZeichen();
    wt.Abwischen();
    wt.Schliessen();
    wt.StarteUhr();
    detail::uhrAnzeigen(wt);
    EXPECT_TRUE(wt.UhrLaeuft()) << "the clock runs without a clock field too";
    EXPECT_EQ(wt.Mal, nullptr);
}

class Fensterprotokoll : public FensterAnbindung {
public:
    void InhaltAuffrischen() override {}
    void Schliessen() override { ++schliessen; }
    int schliessen = 0;
};

TEST(Wirktafel, SchliessenAsksTheWindowToClose) {
    Wirktafel wt;
    auto fenster = std::make_shared<Fensterprotokoll>();
    // The test keeps its own pointer to the window so that it can read the count after the call.
    wt.Fenster = fenster;
    wt.Schliessen();
    EXPECT_EQ(fenster->schliessen, 1);
}

TEST(Zufall, UnitNumbersLieInZeroToBelowOne) {
    EXPECT_EQ(alsEinheitsZahl(0), 0.0f);
    const float groesste = alsEinheitsZahl(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(groesste, 1.0f);
    // This is the largest float below 1. Converting the largest 64-bit number straight to float
    // would round it up to 2^64, and dividing by 2^64 would then give exactly 1.
    EXPECT_EQ(groesste, 1.0f - 0x1p-24f);
}

TEST(Zufall, RangeEndIsNeverReached) {
    const float groesste = alsEinheitsZahl(std::numeric_limits<std::uint64_t>::max());
    // The product 370 * r rounds to just under 370, adding 30 gives about 399.99997, and cutting
    // off the fraction leaves 399.
    EXPECT_EQ(zufallImBereich(groesste, 30, 400), 399);
    EXPECT_EQ(zufallImBereich(groesste, 30, 300), 299);
    EXPECT_EQ(zufallImBereich(0.0f, 30, 400), 30);
    EXPECT_EQ(zufallImBereich(0.5f, 30, 300), 165);
    // Extreme bounds give the nearest representable whole number, never undefined behaviour.
    EXPECT_EQ(zufallImBereich(groesste, 0, std::numeric_limits<Ganzzahl>::max()),
              static_cast<Ganzzahl>(groesste * 0x1p63f));

    // A fixed seed makes the 100000 draws the same on each run, so a failure can be repeated.
    zufallSaeen(1);
    Wirktafel wt;
    for (int i = 0; i < 100000; ++i) {
        const Ganzzahl z = wt.Zufall(30, 400);
        ASSERT_GE(z, 30);
        ASSERT_LT(z, 400);
    }
}

TEST(Zufall, StaysInItsRangeWhereFloatRoundingWouldLeaveIt) {
    constexpr Ganzzahl kleinste = std::numeric_limits<Ganzzahl>::min();
    constexpr Ganzzahl groesste = std::numeric_limits<Ganzzahl>::max();
    const float fast1 = alsEinheitsZahl(std::numeric_limits<std::uint64_t>::max());
    struct Fall {
        Ganzzahl start;
        Ganzzahl ende;
        float r;
        Ganzzahl erwartet;
    };
    // Near 1000000000 neighbouring floats are 64 apart, which explains several rows. From
    // 1000000000 to 1000000200 with r 0.5 the exact result 1000000100 lies between 1000000064 and
    // 1000000128 and rounds to the nearer one, 1000000128. Over the full range with the largest r,
    // 2^64 - 2^40 - 2^63 gives 2^63 - 2^40, written here from groesste so that no step overflows.
    const Fall faelle[] = {
        // 1000000063 is 1000000064 in float: the formula gives the end itself.
        {1000000063, 1000000064, 0.0f, 1000000063},
        {1000000063, 1000000064, fast1, 1000000063},
        {-1000000064, -1000000063, 0.5f, -1000000064},
        // ende - start exceeds the 64-bit range; taken exactly, the formula spreads over it.
        {kleinste, groesste, 0.0f, kleinste},
        {kleinste, groesste, 0.5f, 0},
        {kleinste, groesste, 0.75f, Ganzzahl{1} << 62},
        {kleinste, groesste, fast1, groesste - (Ganzzahl{1} << 40) + 1},
        {groesste - 1, groesste, fast1, groesste - 1},
        {kleinste, kleinste + 1, fast1, kleinste},
        {groesste - 1000, groesste, 0.5f, groesste - 1000 + 500},
        // In range already: the formula's float result as it stands.
        {1000000000, 1000000200, 0.5f, 1000000128},
        {30, 400, 0.5f, 215},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(zufallImBereich(f.r, f.start, f.ende), f.erwartet)
            << "Zufall(" << f.start << ", " << f.ende << ") with r " << f.r;
    }

    // Any range, any unit number: never outside, and the plain formula wherever it lands inside.
    const Ganzzahl grenzen[] = {
        kleinste, kleinste + 1, -1000000064, -1000000063, -16777217,  -1,           0,
        1,        16777217,     1000000063,  1000000064,  1000000065, groesste - 1, groesste};
    const float zahlen[] = {0.0f, 0x1p-24f, 0.25f, 0.5f, 0.9999f, fast1};
    for (const Ganzzahl start : grenzen) {
        for (const Ganzzahl ende : grenzen) {
            // The end is excluded, so a range needs start below ende to hold a number at all.
            // Equal and reversed pairs are skipped.
            if (!(start < ende)) continue;
            for (const float r : zahlen) {
                const Ganzzahl z = zufallImBereich(r, start, ende);
                const std::string fall = "Zufall(" + std::to_string(start) + ", " +
                                         std::to_string(ende) + ") with r " + std::to_string(r);
                EXPECT_GE(z, start) << fall;
                EXPECT_LT(z, ende) << fall;
                // The subtraction is unsigned because ende - start can overflow as a signed
                // number, which is undefined. With start below ende the unsigned difference is
                // exact: from kleinste to groesste it is 2^64 - 1, which becomes 2^64 as a float.
                const float spanne = static_cast<float>(static_cast<std::uint64_t>(ende) -
                                                        static_cast<std::uint64_t>(start));
                // Near groesste the sum can reach 2^63, one more than a Ganzzahl holds, and a
                // plain cast of such a float is undefined.
                const Ganzzahl formel = abgeschnitten(r * spanne + static_cast<float>(start));
                // Where the formula leaves the range, only the two bounds above are checked. For
                // 1000000063 to 1000000064 with r 0 it gives 1000000064, the excluded end.
                if (start <= formel && formel < ende) {
                    EXPECT_EQ(z, formel) << fall;
                }
            }
        }
    }
}

TEST(Zufall, SameSeedGivesSameSequence) {
    zufallSaeen(42);
    std::vector<float> erste;
    for (int i = 0; i < 5; ++i) erste.push_back(zufallsZahl());
    // Seeding again must put the generator back to its start, whatever was drawn in between. The
    // floats are compared exactly, since the same steps must give the same bits.
    zufallSaeen(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zufallsZahl(), erste[static_cast<std::size_t>(i)]) << i;
}

}  // namespace
}  // namespace wirktafel
