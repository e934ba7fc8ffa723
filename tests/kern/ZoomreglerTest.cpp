// The zoom's owner against a field that behaves like the toolkit's one-line entry: writing a new
// text into it calls the handler again, at once, as an echo that the owner must not take for the
// user's; the owner takes the text it wrote as the next request itself.
#include <gmock/gmock.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../Gebietsschemata.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zoomregler.h"

namespace wirktafel {
namespace {

float flaechenZoom(const Wirktafel& tafel) {
    auto sperre = tafel.Mal->Sperren();
    return tafel.Mal->Zoom;
}

// What the toolkit's entry does: a text and a cursor column. The user's edits and writes that
// change the text call the handler; a write keeps the cursor's column, clamped to the new end.
class Feld : public ZoomfeldAnbindung {
public:
    struct Schreiben {
        std::string text;
        float tafelZoom;     // the board's zoom at the moment of the write
        float flaechenZoom;  // and the surface's
    };

    explicit Feld(Wirktafel& tafel_) : tafel(tafel_) {}

    void SetzeText(const std::string& neu) override {
        geschrieben.push_back({neu, tafel.Zoom.load(), flaechenZoom(tafel)});
        const bool anders = neu != text;
        text = neu;
        spalte = std::min(spalte, text.size());
        if (anders && echo) handler(text);
    }
    [[nodiscard]] std::string Text() const override { return text; }
    // The wheel's call: the handler with t, the field unchanged.
    void Aenderung(const std::string& t) { handler(t); }

    // The user types at the cursor.
    void tippen(const std::string& zeichen) {
        text.insert(spalte, zeichen);
        spalte += zeichen.size();
        handler(text);
    }
    // The user selects everything and types or pastes over it (the empty text deletes it).
    void ersetzen(const std::string& neu) {
        const bool anders = neu != text;
        text = neu;
        spalte = text.size();
        if (anders) handler(text);
    }

    std::function<void(const std::string&)> handler;
    std::string text;
    std::size_t spalte = 0;
    std::vector<Schreiben> geschrieben;
    // Whether a write that changes the text calls the handler, as the toolkit's entry does.
    bool echo = true;

private:
    Wirktafel& tafel;
};

class Fenster : public FensterAnbindung {
public:
    struct Auffrischung {
        float tafelZoom;
        float flaechenZoom;
    };

    explicit Fenster(Wirktafel& tafel_) : tafel(tafel_) {}
    void InhaltAuffrischen() override {
        auffrischungen.push_back({tafel.Zoom.load(), flaechenZoom(tafel)});
    }

    std::vector<Auffrischung> auffrischungen;

private:
    Wirktafel& tafel;
};

// A board with a real surface, the owner of its zoom with the zoom field and window, the field's
// handler bound as the window binds it, and a count of the handler's calls.
struct Tafel {
    Tafel() {
        tafel.Mal = NewMalflaeche();
        // The fixture owns field and window; the owner only borrows them.
        regler = std::make_shared<wirktafel::Zoomregler>(
            *tafel.Mal, std::shared_ptr<ZoomfeldAnbindung>(std::shared_ptr<void>(), &feld),
            std::shared_ptr<FensterAnbindung>(std::shared_ptr<void>(), &fenster));
        tafel.Mal->SetzeZoomfeld(regler);
        feld.handler = [this](const std::string& s) {
            ++aufrufe;
            regler->Aendern(s);
        };
    }
    // Forgets what the calls so far did, so that a case looks at its last step only.
    void zaehlerLoeschen() {
        aufrufe = 0;
        feld.geschrieben.clear();
        fenster.auffrischungen.clear();
    }
    [[nodiscard]] float flaechenZoom() const { return wirktafel::flaechenZoom(tafel); }

    Wirktafel tafel;
    Feld feld{tafel};
    Fenster fenster{tafel};
    std::shared_ptr<wirktafel::Zoomregler> regler;
    int aufrufe = 0;
};

// Sets the whole process's locale and puts it back afterwards; "German" stands for the German
// locale under whatever name the system has it.
class Gebietsschema {
public:
    explicit Gebietsschema(const std::string& name) : vorher(std::setlocale(LC_ALL, nullptr)) {
        ok = name == "German" ? test::deutschesGebietsschemaSetzen() != nullptr
                              : std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~Gebietsschema() { std::setlocale(LC_ALL, vorher.c_str()); }
    bool ok = false;

private:
    std::string vorher;
};

// One thing the user or the wheel does.
struct Schritt {
    enum Art { Tippen, Ersetzen, Ende, Rad } art;
    std::string text;
};
Schritt tippe(std::string t) {
    return {Schritt::Tippen, std::move(t)};
}
Schritt ersetze(std::string t) {
    return {Schritt::Ersetzen, std::move(t)};
}
Schritt ende() {
    return {Schritt::Ende, {}};
}
Schritt rad(std::string t) {
    return {Schritt::Rad, std::move(t)};
}

void ausfuehren(Tafel& t, const Schritt& s) {
    switch (s.art) {
        case Schritt::Tippen:
            t.feld.tippen(s.text);
            break;
        case Schritt::Ersetzen:
            t.feld.ersetzen(s.text);
            break;
        case Schritt::Ende:
            t.feld.spalte = t.feld.text.size();
            break;
        case Schritt::Rad:
            t.feld.Aenderung(s.text);
            break;
    }
}

struct Fall {
    const char* name;
    std::vector<Schritt> vorher;  // brings the board to where the case starts
    Schritt zuletzt;              // what the case looks at
    const char* text;             // the field's text afterwards
    float zoom;                   // both zooms afterwards
    int aufrufe;                  // handler calls that the last step caused, nested ones included
    int auffrischungen;           // window refreshes that it caused
};

// Calls: an accepted text that the field does not show yet runs the handler twice (the nested
// call accepts the rounded text); a refused one that the field does not show yet runs it twice
// too, the nested call accepting the current zoom and refreshing once.
const Fall faelle[] = {
    {"TwoTypedIntoEmptyFieldShowsTwoPointZero", {}, tippe("2"), "2.0", 2.0f, 2, 2},
    {"FiveTypedBeforeThePointGivesTwentyFive", {tippe("2")}, tippe("5"), "25.0", 25.0f, 1, 1},
    {"FiveAppendedToOnePointZeroEndsAtOne", {tippe("1"), ende()}, tippe("5"), "1.0", 1.0f, 2, 2},
    {"PointOneFiveRoundsUpToPointTwo", {}, ersetze("0.15"), "0.2", 0.2f, 2, 2},
    {"ExactTieRoundsToEvenDown", {}, ersetze("0.25"), "0.2", 0.2f, 2, 2},
    {"ExactTieRoundsToEvenUp", {}, ersetze("0.75"), "0.8", 0.8f, 2, 2},
    {"LowerBoundAccepted", {}, ersetze("0.1"), "0.1", 0.1f, 1, 1},
    {"LargestOneDecimalAccepted", {}, ersetze("29.9"), "29.9", 29.9f, 1, 1},
    {"BelowLowerBoundRefused", {tippe("2")}, ersetze("0.09"), "2.0", 2.0f, 2, 1},
    {"ZeroRefused", {tippe("2")}, ersetze("0"), "2.0", 2.0f, 2, 1},
    {"NegativeRefused", {tippe("2")}, ersetze("-1"), "2.0", 2.0f, 2, 1},
    {"UpperBoundRefused", {tippe("2")}, ersetze("30"), "2.0", 2.0f, 2, 1},
    {"JustBelowThirtyShowsThirtyButKeepsItsZoom", {}, ersetze("29.96"), "30.0", 29.96f, 2, 1},
    // The float nearest to these is 30 itself: the zoom takes the largest float below.
    {"NearestFloatThirtyTakesTheLargestFloatBelow",
     {},
     ersetze("29.99999999"),
     "30.0",
     29.999998f,
     2,
     1},
    {"ExponentAccepted", {}, ersetze("1e1"), "10.0", 10.0f, 2, 2},
    {"SmallExponentAccepted", {}, ersetze("0.5E+1"), "5.0", 5.0f, 2, 2},
    {"PlusSignAccepted", {}, ersetze("+2"), "2.0", 2.0f, 2, 2},
    {"TrailingPointAccepted", {}, ersetze("2."), "2.0", 2.0f, 2, 2},
    {"LeadingPointAccepted", {}, ersetze(".5"), "0.5", 0.5f, 2, 2},
    {"HexadecimalAccepted", {}, ersetze("0x1p1"), "2.0", 2.0f, 2, 2},
    {"HexadecimalInCapitalsWithFraction", {}, ersetze("0X1.8P1"), "3.0", 3.0f, 2, 2},
    {"HexadecimalWithSign", {}, ersetze("+0x1p2"), "4.0", 4.0f, 2, 2},
    {"HexadecimalWithNegativeExponent", {}, ersetze("0x1p-1"), "0.5", 0.5f, 2, 2},
    {"HexadecimalFractionOnly", {}, ersetze("0x.8p2"), "2.0", 2.0f, 2, 2},
    // A hexadecimal number needs its binary exponent, even where the value would be in range.
    {"HexadecimalIntegerRefused", {tippe("2")}, ersetze("0x10"), "2.0", 2.0f, 2, 1},
    {"HexadecimalDigitRefused", {tippe("2")}, ersetze("0x5"), "2.0", 2.0f, 2, 1},
    {"HexadecimalFractionWithoutExponentRefused",
     {tippe("2")},
     ersetze("0x1.8"),
     "2.0",
     2.0f,
     2,
     1},
    {"HexadecimalExponentWithoutDigitsRefused", {tippe("2")}, ersetze("0x1p"), "2.0", 2.0f, 2, 1},
    {"HexadecimalPrefixAloneRefused", {tippe("2")}, ersetze("0x"), "2.0", 2.0f, 2, 1},
    {"HexadecimalWithoutDigitsRefused", {tippe("2")}, ersetze("0xp1"), "2.0", 2.0f, 2, 1},
    {"HexadecimalSignAfterPrefixRefused", {tippe("2")}, ersetze("-0x-1"), "2.0", 2.0f, 2, 1},
    {"InfinityRefused", {tippe("2")}, ersetze("inf"), "2.0", 2.0f, 2, 1},
    {"InfinityWordInAnyCaseRefused", {tippe("2")}, ersetze("InFiNiTy"), "2.0", 2.0f, 2, 1},
    {"MinusInfinityRefused", {tippe("2")}, ersetze("-Infinity"), "2.0", 2.0f, 2, 1},
    {"NotANumberRefused", {tippe("2")}, ersetze("nan"), "2.0", 2.0f, 2, 1},
    {"NotANumberInCapitalsRefused", {tippe("2")}, ersetze("NaN"), "2.0", 2.0f, 2, 1},
    {"TooLargeForDoubleRefused", {tippe("2")}, ersetze("1e400"), "2.0", 2.0f, 2, 1},
    {"LargestExponentOfADoubleRefused", {tippe("2")}, ersetze("1e308"), "2.0", 2.0f, 2, 1},
    {"TooSmallForDoubleRefused", {tippe("2")}, ersetze("1e-400"), "2.0", 2.0f, 2, 1},
    {"HundredKilobytesOfDigitsRefused",
     {tippe("2")},
     ersetze(std::string(100000, '7')),
     "2.0",
     2.0f,
     2,
     1},
    {"HundredKilobytesOfLettersRefused",
     {tippe("2")},
     ersetze(std::string(100000, 'x')),
     "2.0",
     2.0f,
     2,
     1},
    {"HundredKilobytesOfZerosBeforeAThreeAccepted",
     {tippe("2")},
     ersetze(std::string(100000, '0') + "3"),
     "3.0",
     3.0f,
     2,
     2},
    {"ArabicIndicDigitRefused", {tippe("2")}, ersetze("\xd9\xa3"), "2.0", 2.0f, 2, 1},
    {"FullwidthDigitRefused", {tippe("2")}, ersetze("\xef\xbc\x93"), "2.0", 2.0f, 2, 1},
    {"DevanagariDigitRefused", {tippe("2")}, ersetze("\xe0\xa5\xa9"), "2.0", 2.0f, 2, 1},
    {"InvalidUtf8Refused", {tippe("2")}, ersetze("3\xff"), "2.0", 2.0f, 2, 1},
    {"NulByteAfterTheNumberRefused",
     {tippe("2")},
     ersetze(std::string("3\0", 2)),
     "2.0",
     2.0f,
     2,
     1},
    {"DecimalCommaRefused", {tippe("2")}, ersetze("1,5"), "2.0", 2.0f, 2, 1},
    {"BlankBeforeRefused", {tippe("2")}, ersetze(" 3"), "2.0", 2.0f, 2, 1},
    {"BlankAfterRefused", {tippe("2")}, ersetze("3 "), "2.0", 2.0f, 2, 1},
    {"TwoSignsRefused", {tippe("2")}, ersetze("--3"), "2.0", 2.0f, 2, 1},
    {"PlusThenMinusRefused", {tippe("2")}, ersetze("+-3"), "2.0", 2.0f, 2, 1},
    {"ExponentWithoutDigitsRefused", {tippe("2")}, ersetze("3e"), "2.0", 2.0f, 2, 1},
    {"DeletedTextShowsCurrentZoomAgain", {tippe("2")}, ersetze(""), "2.0", 2.0f, 2, 1},
    {"DeletedTextAtStartShowsOne", {tippe("1")}, ersetze(""), "1.0", 1.0f, 2, 1},
    {"FirstKeystrokeZeroRefused", {}, tippe("0"), "1.0", 1.0f, 2, 1},
    {"FirstKeystrokeLetterRefused", {}, tippe("a"), "1.0", 1.0f, 2, 1},
    {"FirstKeystrokePointRefused", {}, tippe("."), "1.0", 1.0f, 2, 1},
    {"PastedPlusSteps", {}, ersetze("plus"), "1.1", 1.1f, 2, 2},
    {"PastedMinusSteps", {}, ersetze("minus"), "0.9", 0.9f, 2, 2},
    {"CapitalPlusRefused", {}, ersetze("Plus"), "1.0", 1.0f, 2, 1},
    {"CapitalMinusRefused", {}, ersetze("Minus"), "1.0", 1.0f, 2, 1},
    {"PlusWithBlankRefused", {}, ersetze("plus "), "1.0", 1.0f, 2, 1},
    {"PlusStepsFromTheCurrentZoom", {tippe("2")}, ersetze("plus"), "2.1", 2.1f, 2, 2},
    {"FirstWheelStepUpGivesOnePointOne", {}, rad("plus"), "1.1", 1.1f, 2, 2},
    {"FirstWheelStepDownGivesPointNine", {}, rad("minus"), "0.9", 0.9f, 2, 2},
    {"RefusalOfAShownZoomNeitherRewritesNorRefreshes", {tippe("2")}, rad("0"), "2.0", 2.0f, 1, 0},
    {"AcceptedWheelStepFromUnroundedZoomRounds",
     {ersetze("29.96")},
     rad("minus"),
     "29.9",
     29.9f,
     2,
     2},
};

void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Zoomregler : public testing::TestWithParam<std::tuple<Fall, const char*>> {};

TEST_P(Zoomregler, FieldAndBothZoomsEndAsTheCaseSays) {
    const auto& [fall, schema] = GetParam();
    Gebietsschema gebiet(schema);
    ASSERT_TRUE(gebiet.ok) << "locale " << schema << " is not installed";
    SCOPED_TRACE(std::string(fall.name) + " in locale " + schema);

    Tafel t;
    for (const Schritt& s : fall.vorher) ausfuehren(t, s);
    t.zaehlerLoeschen();
    ausfuehren(t, fall.zuletzt);

    EXPECT_EQ(t.feld.text, fall.text);
    EXPECT_EQ(t.tafel.Zoom.load(), fall.zoom);
    EXPECT_EQ(t.flaechenZoom(), fall.zoom) << "the surface's zoom follows the board's";
    EXPECT_EQ(t.aufrufe, fall.aufrufe) << "handler calls";
    EXPECT_EQ(static_cast<int>(t.fenster.auffrischungen.size()), fall.auffrischungen)
        << "window refreshes";
    // Whenever the field is written or the window refreshed, both zooms are already stored.
    for (const auto& s : t.feld.geschrieben) {
        EXPECT_EQ(s.tafelZoom, s.flaechenZoom) << "zooms differ while writing " << s.text;
    }
    for (const auto& a : t.fenster.auffrischungen) {
        EXPECT_EQ(a.tafelZoom, a.flaechenZoom) << "zooms differ at a refresh";
        EXPECT_EQ(a.tafelZoom, fall.zoom) << "a refresh came before the zoom was final";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Zoomregler, testing::Combine(testing::ValuesIn(faelle), testing::Values("C", "German")),
    [](const testing::TestParamInfo<Zoomregler::ParamType>& p) {
        const std::string schema = std::get<1>(p.param);
        return std::string(std::get<0>(p.param).name) + (schema == "C" ? "" : "_German");
    });

// A field that tells only the user's edits, never the owner's own writes, ends every case with
// the same text, zoom and refreshes: the rounding to the decimal shown does not rest on the field
// calling back.
class ZoomreglerOhneEcho : public testing::TestWithParam<Fall> {};

TEST_P(ZoomreglerOhneEcho, FieldAndZoomEndAsWithTheEcho) {
    const Fall& fall = GetParam();
    Tafel t;
    t.feld.echo = false;
    for (const Schritt& s : fall.vorher) ausfuehren(t, s);
    t.zaehlerLoeschen();
    ausfuehren(t, fall.zuletzt);

    EXPECT_EQ(t.feld.text, fall.text);
    EXPECT_EQ(t.flaechenZoom(), fall.zoom);
    EXPECT_EQ(t.aufrufe, 1) << "the user's or the wheel's call only";
    EXPECT_EQ(static_cast<int>(t.fenster.auffrischungen.size()), fall.auffrischungen)
        << "window refreshes";
    for (const auto& a : t.fenster.auffrischungen) {
        EXPECT_EQ(a.flaechenZoom, fall.zoom) << "a refresh came before the zoom was final";
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZoomreglerOhneEcho, testing::ValuesIn(faelle),
                         [](const testing::TestParamInfo<Fall>& p) { return p.param.name; });

// The wheel's factors as the field shows them: "1.1", ..., "29.9", built from whole tenths.
std::string zehntel(int z) {
    return std::to_string(z / 10) + "." + std::to_string(z % 10);
}

TEST(ZoomreglerRad, StepsUpByTenthsToTwentyNinePointNineAndNoFurther) {
    Tafel t;
    for (int zehnt = 11; zehnt <= 299; ++zehnt) {
        t.zaehlerLoeschen();
        t.feld.Aenderung("plus");
        ASSERT_EQ(t.feld.text, zehntel(zehnt)) << "step up to " << zehntel(zehnt);
        // The nested call narrows the parsed one-decimal double, as for a typed factor.
        ASSERT_EQ(t.tafel.Zoom.load(), static_cast<float>(zehnt / 10.0)) << zehntel(zehnt);
        ASSERT_EQ(t.flaechenZoom(), t.tafel.Zoom.load()) << zehntel(zehnt);
        ASSERT_EQ(t.aufrufe, 2) << "the wheel's call and one nested call, at " << zehntel(zehnt);
    }
    for (int weiter = 1; weiter <= 3; ++weiter) {
        t.zaehlerLoeschen();
        t.feld.Aenderung("plus");
        EXPECT_EQ(t.feld.text, "29.9") << "step " << weiter << " beyond the largest factor";
        EXPECT_EQ(t.tafel.Zoom.load(), 29.9f) << "step " << weiter;
        EXPECT_EQ(t.flaechenZoom(), 29.9f) << "step " << weiter;
        EXPECT_EQ(t.aufrufe, 1) << "the field already shows 29.9: no nested call";
        EXPECT_TRUE(t.fenster.auffrischungen.empty()) << "a refused step repaints nothing";
    }
}

TEST(ZoomreglerRad, StepsDownByTenthsToPointOneAndNoFurther) {
    Tafel t;
    for (int zehnt = 9; zehnt >= 1; --zehnt) {
        t.feld.Aenderung("minus");
        ASSERT_EQ(t.feld.text, zehntel(zehnt)) << "step down to " << zehntel(zehnt);
        ASSERT_EQ(t.tafel.Zoom.load(), static_cast<float>(zehnt / 10.0)) << zehntel(zehnt);
        ASSERT_EQ(t.flaechenZoom(), t.tafel.Zoom.load()) << zehntel(zehnt);
    }
    t.zaehlerLoeschen();
    t.feld.Aenderung("minus");
    EXPECT_EQ(t.feld.text, "0.1");
    EXPECT_EQ(t.tafel.Zoom.load(), 0.1f);
    EXPECT_EQ(t.flaechenZoom(), 0.1f);
    EXPECT_EQ(t.aufrufe, 1);
    EXPECT_TRUE(t.fenster.auffrischungen.empty()) << "a refused step repaints nothing";
}

TEST(ZoomreglerRad, AcceptedStepStoresBothZoomsBeforeWritingTheFieldAndRefreshesLast) {
    Tafel t;
    t.feld.Aenderung("plus");
    // The wheel's call writes "1.1" (zoom 1.1f already stored), the nested call writes it again.
    ASSERT_EQ(t.feld.geschrieben.size(), 2u);
    for (const auto& s : t.feld.geschrieben) {
        EXPECT_EQ(s.text, "1.1");
        EXPECT_EQ(s.tafelZoom, 1.1f) << "the board's zoom is stored before the text is written";
        EXPECT_EQ(s.flaechenZoom, 1.1f) << "so is the surface's";
    }
    ASSERT_EQ(t.fenster.auffrischungen.size(), 2u) << "the nested call's refresh, then the outer";
}

TEST(ZoomreglerRad, HandlerMayRunWhileTheSameThreadHoldsTheSurfacesLock) {
    // The surface's handlers hold its lock when the wheel reaches the zoom handler.
    Tafel t;
    {
        auto sperre = t.tafel.Mal->Sperren();
        t.feld.Aenderung("plus");
    }
    EXPECT_EQ(t.flaechenZoom(), 1.1f);
}

TEST(ZoomreglerNebenlaeufig, PixelFunctionReadsAWholeZoomWhileTheWheelWritesIt) {
    // Meant for ThreadSanitizer as well: the surface's zoom is written under its lock only.
    Tafel t;
    std::atomic<bool> fertig = false;
    std::atomic<int> unzulaessig = 0;
    std::thread maler([&] {
        while (!fertig.load()) {
            // At every factor from 0.1 to 29.9, pixel (0, 0) shows the frame's corner point.
            if (t.tafel.Mal->zeichnen(0, 0, 400, 500) != Schwarz) ++unzulaessig;
            auto sperre = t.tafel.Mal->Sperren();
            const float z = t.tafel.Mal->Zoom;
            if (!(z >= 0.1f && z < 30.0f)) ++unzulaessig;
        }
    });
    for (int i = 0; i < 300; ++i) t.feld.Aenderung("plus");
    for (int i = 0; i < 300; ++i) t.feld.Aenderung("minus");
    fertig = true;
    maler.join();
    EXPECT_EQ(unzulaessig.load(), 0);
    EXPECT_EQ(t.flaechenZoom(), 0.1f);
    EXPECT_EQ(t.tafel.Zoom.load(), 0.1f);
}

TEST(ZoomText, RoundsTheExactValueToOneDecimalLikePrintfWhateverTheLocale) {
    // Factors the handler can hold: one- and two-decimal texts narrowed to float, and the
    // quarters, whose x.x5 is an exact tie in binary and goes to the even digit.
    std::vector<float> werte;
    for (int hundertstel = 0; hundertstel <= 3000; ++hundertstel)
        werte.push_back(static_cast<float>(hundertstel / 100.0));
    for (int viertel = 0; viertel <= 120; ++viertel) werte.push_back(viertel * 0.25f);

    std::vector<std::string> erwartet;
    {
        Gebietsschema c("C");
        ASSERT_TRUE(c.ok);
        for (float w : werte) {
            char puffer[32];
            std::snprintf(puffer, sizeof puffer, "%.1f", static_cast<double>(w));
            erwartet.emplace_back(puffer);
        }
    }
    for (const char* schema : {"C", "German"}) {
        Gebietsschema gebiet(schema);
        ASSERT_TRUE(gebiet.ok) << schema;
        for (std::size_t i = 0; i < werte.size(); ++i) {
            ASSERT_EQ(zoomText(werte[i]), erwartet[i])
                << "zoom " << static_cast<double>(werte[i]) << " in locale " << schema;
        }
    }
    // The cases where a careless rounding goes wrong, spelled out.
    EXPECT_EQ(zoomText(0.15f), "0.2") << "0.15f lies just above 0.15";
    EXPECT_EQ(zoomText(1.05f), "1.0") << "1.05f lies just below 1.05";
    EXPECT_EQ(zoomText(29.95f), "30.0") << "29.95f lies just above 29.95";
    EXPECT_EQ(zoomText(0.25f), "0.2") << "an exact tie goes to the even digit";
    EXPECT_EQ(zoomText(2.75f), "2.8") << "an exact tie goes to the even digit";
}

}  // namespace
}  // namespace wirktafel
