/*
 * Runs the console records against std::cin and std::cout with in-memory stream buffers swapped
 * in, so a test decides what arrives and sees what was written. One helper hands the input over in
 * pieces of a chosen size and collects the output; another holds written bytes back until a flush,
 * which makes flush order and failed writes visible. The table tests set up fresh streams for
 * every row, so nothing unread spills into the next one, and the reading tables then ask for one
 * more line to see what the call left behind. Streams and locale belong to the whole process, so
 * the helpers must be gone before another test relies on them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../Gebietsschemata.h"
#include "Testhilfen.h"
#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Zufallsgenerator.h"

namespace einUndAusgabe {
namespace {

using test::Stueckpuffer;
using test::Umgelenkt;
using wirktafel::Ganzzahl;

// std::cin delivering inhalt in pieces of at most schritt bytes, and std::cout written into a
// string, for as long as the object lives.
class Standardstroeme {
public:
    // The default piece is 1 << 21 = 2097152 bytes, so a short input arrives whole in one refill
    // unless a test asks for smaller pieces.
    explicit Standardstroeme(std::string inhalt, std::size_t schritt = std::size_t{1} << 21)
        : puffer(std::move(inhalt), schritt), umlenkung(puffer) {}
    [[nodiscard]] std::string geschrieben() const { return umlenkung.geschrieben(); }

    // Declared before umlenkung because members are built in this order and destroyed in reverse:
    // the buffer exists before std::cin is pointed at it and is still there when the redirection
    // ends. Public so that a test can ask for rest().
    Stueckpuffer puffer;

private:
    Umgelenkt umlenkung;
};

TEST(EinUndAusgabe, LeseStringSplitsStdCinIntoLinesAcrossRecords) {
    for (const test::Zeilenfall& fall : test::zeilenfaelle()) {
        // Pieces of one byte put a refill between any two bytes, also between the CR and LF of a
        // line end; the largest size lets several lines sit in the buffer at once.
        for (const std::size_t schritt :
             {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 21}) {
            SCOPED_TRACE(fall.name + ", pieces of at most " + std::to_string(schritt));
            Standardstroeme stroeme(fall.eingabe, schritt);
            // Hands over a way to make records instead of one record, so lines of the same input
            // can be read through different ones.
            test::zeilenfallLesen(fall, [] { return New(); });
        }
    }
}

// -1 is both the answer for a refused line and the value of the line "-1", so a caller cannot tell
// them apart; a program that wants a count can treat anything below 0 as no answer, as doLauf
// does.
TEST(EinUndAusgabe, LeseIntegerTakesOnlyASignedDecimalIn32Bits) {
    struct Fall {
        std::string eingabe;
        Ganzzahl erwartet;
    };
    // The limits come in pairs: 2147483647 is taken and 2147483648 refused, where wrapping to 32
    // bits would give -2147483648. Leading zeros do not count against the range, however many
    // there are. The row with a NUL inside gives its length, 4, because a plain literal would end
    // at the NUL, and its literal is split because "\02" would be a single octal escape.
    const Fall faelle[] = {
        {"42\r\n", 42},
        {"42", 42},  // no line end at end of input
        {"", -1},    // end of input with nothing left
        {"\n", -1},  // empty line
        {"+7\n", 7},
        {"-0\n", 0},
        {"007\n", 7},
        {"-1\n", -1},
        {"2147483647\n", 2147483647},
        {"-2147483648\n", -2147483648},
        {"0000000000000000000000002147483647\n", 2147483647},
        {"-0002147483648\n", -2147483648},
        {"2147483648\n", -1},
        {"-2147483649\n", -1},
        {"4294967295\n", -1},
        {"99999999999999999999999\n", -1},  // beyond 64 bits
        {"1_000\n", -1},
        {"0x10\n", -1},
        {"3.0\n", -1},
        {"1e3\n", -1},
        {" 12\n", -1},
        {"12 \n", -1},
        {"\t12\n", -1},
        {"1 2\n", -1},
        {"12a\n", -1},
        {"a12\n", -1},
        {"+\n", -1},
        {"-\n", -1},
        {"+-5\n", -1},
        {"-+1\n", -1},
        {"--1\n", -1},
        {"++1\n", -1},
        {"12\r\r\n", -1},  // only one CR goes with the line end
        {std::string("1\0"
                     "2\n",
                     4),
         -1},
        {"\xd9\xa1\xd9\xa2\n", -1},          // Arabic-Indic digits one and two
        {"\xef\xbc\x91\xef\xbc\x92\n", -1},  // fullwidth digits one and two
    };
    for (const Fall& fall : faelle) {
        // PrintToString quotes and escapes the input, so control characters such as CR and NUL
        // stay readable in a failure message.
        SCOPED_TRACE(::testing::PrintToString(fall.eingabe));
        Standardstroeme stroeme(fall.eingabe);
        auto ea = New();
        EXPECT_EQ(ea->LeseInteger(), fall.erwartet);
        // A refused line must be consumed too: had the reader stopped inside "1 2", the leftover "
        // 2" would come back here.
        EXPECT_EQ(ea->LeseString(), "") << "the number took exactly one line";
    }
}

TEST(EinUndAusgabe, WhatFollowsALineServesTheNextCallThroughAnyRecord) {
    struct Fall {
        const char* name;
        bool andererRecord;
    };
    for (const Fall fall : {Fall{"same record", false}, Fall{"another record", true}}) {
        SCOPED_TRACE(fall.name);
        // Both lines reach std::cin's buffer together, as from a pipe.
        Standardstroeme stroeme("3\n4\n");
        auto erster = New();
        // Copying erster gives a second handle to the same record, so both rows run through the
        // same checks.
        auto zweiter = fall.andererRecord ? New() : erster;
        EXPECT_EQ(erster->LeseInteger(), 3);
        // A record that kept read-ahead for itself would have swallowed "4" along with "3", and
        // another record would find the end of input here.
        EXPECT_EQ(zweiter->LeseInteger(), 4);
        EXPECT_EQ(erster->LeseString(), "");
        EXPECT_EQ(zweiter->LeseInteger(), -1);
    }
}

TEST(EinUndAusgabe, MixesWithStdCinWithoutLosingInput) {
    // Pieces of three bytes cut the input across its lines: the first is "3\n4", so the end of one
    // line arrives together with the start of the next.
    for (const std::size_t schritt : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        SCOPED_TRACE("pieces of at most " + std::to_string(schritt));
        Standardstroeme stroeme("3\n4\n5\n6\n7 8\n9\n", schritt);
        auto ea = New();
        EXPECT_EQ(ea->LeseInteger(), 3);
        int b = 0;
        std::cin >> b;
        EXPECT_EQ(b, 4) << "std::cin reads on where the record stopped";
        // The >> above stops before the line end that follows 4. This call takes that empty
        // remainder; without it the next LeseInteger would read the empty line and give -1 instead
        // of 5.
        EXPECT_EQ(ea->LeseString(), "") << "std::cin >> left the rest of its line, as for getline";
        EXPECT_EQ(ea->LeseInteger(), 5);
        std::string zeile;
        std::getline(std::cin, zeile);
        EXPECT_EQ(zeile, "6");
        int c = 0;
        std::cin >> c;
        EXPECT_EQ(c, 7);
        EXPECT_EQ(ea->LeseString(), " 8");
        std::cin >> c;
        EXPECT_EQ(c, 9);
        EXPECT_EQ(ea->LeseString(), "");
        EXPECT_EQ(ea->LeseString(), "") << "the end";
        // std::getline at the end of input would set eofbit and failbit, and later >> calls would
        // then fail until clear().
        EXPECT_TRUE(std::cin.good()) << "the records leave std::cin's state alone";
        EXPECT_EQ(stroeme.puffer.rest(), 0u);
    }
}

// An output stream buffer that keeps what it is given in a buffer of its own until it is
// flushed, like a file's; it can be told to fail every write.
class Ausgabepuffer : public std::streambuf {
public:
    // The put area is the whole of platz, 64 bytes. Shorter output stays there unseen until sync
    // moves it to angekommen.
    Ausgabepuffer() { setp(platz, platz + sizeof platz); }
    std::string angekommen;  // what was flushed
    bool scheitern = false;
    // Counts the flushes forced by a full buffer as well, since overflow goes through sync;
    // compare the count before and after a call rather than its total.
    int syncs = 0;

protected:
    // Called when the put area is full. sync empties it first, so the sputc that follows finds
    // room and cannot come back here. When sync fails, eof tells the caller that c was not stored;
    // not_eof keeps a success from looking like eof when c itself is eof.
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override {
        ++syncs;
        if (scheitern) {
            // Sets errno as a failed system write would, so a test can see whether the record lets
            // that value through to its caller.
            errno = EIO;
            // The held bytes are dropped on failure, so they do not turn up in front of a later
            // write that succeeds.
            setp(platz, platz + sizeof platz);
            return -1;
        }
        angekommen.append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        // Moves the write position back to the start; without it the next flush would append the
        // same bytes again.
        setp(platz, platz + sizeof platz);
        return 0;
    }

private:
    char platz[64];
};

// std::cout writes into an Ausgabepuffer and std::cin reads eingabe, while the object lives.
class Ausgabeprobe {
public:
    explicit Ausgabeprobe(std::string eingabe = "")
        : ein(std::move(eingabe), std::ios::in),
          altEin(std::cin.rdbuf(&ein)),
          altAus(std::cout.rdbuf(&aus)) {}
    // The body runs before the members are destroyed, so the streams get their old buffers back
    // while ein and aus still exist. Bytes still held in aus are not passed on.
    ~Ausgabeprobe() {
        std::cin.rdbuf(altEin);
        std::cout.rdbuf(altAus);
        std::cin.clear();
        std::cout.clear();
    }
    // Declared ahead of altAus, whose initialiser installs this buffer in std::cout, so it is
    // fully built by then.
    Ausgabepuffer aus;

private:
    std::stringbuf ein;
    std::streambuf* altEin;
    std::streambuf* altAus;
};

TEST(EinUndAusgabe, AusgebenComesAfterWhatWentToStdCoutAndFlushesIt) {
    // The record is made before std::cout is redirected, and its output must still reach the
    // probe: it has to use the buffer std::cout has at the time of the call.
    auto ea = New();
    Ausgabeprobe probe;
    std::cout << "a";
    EXPECT_EQ(probe.aus.angekommen, "") << "std::cout itself keeps its bytes buffered";
    ea->Ausgeben("b");
    EXPECT_EQ(probe.aus.angekommen, "ab") << "after Ausgeben, std::cout's bytes and the text";
    std::cout << 1;
    ea->Ausgeben(2);
    std::cout << 'c';
    // 100 letters do not fit into the 64-byte put area, so this text passes through overflow on
    // its way.
    ea->Ausgeben(std::string(100, 'd'));
    EXPECT_EQ(probe.aus.angekommen, "ab12c" + std::string(100, 'd'));
    const int syncsVorher = probe.aus.syncs;
    ea->Ausgeben("");
    EXPECT_EQ(probe.aus.syncs, syncsVorher + 1) << "even an empty text flushes";
}

TEST(EinUndAusgabe, ReadingFlushesStdCoutFirstAsStdCinDoes) {
    auto ea = New();
    Ausgabeprobe probe("7\n");
    // These 8 bytes fit into the put area, so they reach angekommen only if the read below flushes
    // std::cout.
    std::cout << "Anzahl: ";
    EXPECT_EQ(ea->LeseInteger(), 7);
    EXPECT_EQ(probe.aus.angekommen, "Anzahl: ") << "the prompt shows before the program waits";
}

TEST(EinUndAusgabe, AFailedWriteLeavesStdCoutAndErrnoAsTheyWere) {
    auto ea = New();
    Ausgabeprobe probe;
    probe.aus.scheitern = true;
    // ERANGE is neither 0 nor the EIO that the buffer sets, so clearing errno and overwriting it
    // would both be noticed.
    errno = ERANGE;
    ea->Ausgeben("weg");
    ea->Ausgeben(12);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_TRUE(std::cout.good()) << "the program's stream is not failed by a record's write";
    probe.aus.scheitern = false;
    ea->Ausgeben("weiter");
    // Compares just the last six bytes, the length of "weiter", and so leaves open what may have
    // arrived before them.
    EXPECT_EQ(probe.aus.angekommen.substr(probe.aus.angekommen.size() - 6), "weiter");
}

TEST(EinUndAusgabe, LeseBooleanIsTrueOnlyForAClearYes) {
    struct Fall {
        std::string eingabe;
        bool erwartet;
    };
    // The whole line has to match, in upper or lower case: "jaa", "tru" and "01" are false. One CR
    // before the line end is dropped, a second one spoils the match. End of input and an empty
    // line are false as well, so a caller cannot tell a no from a missing answer.
    const Fall faelle[] = {
        {"1\n", true},          {"true\n", true},    {"TRUE\n", true},  {"True\n", true},
        {"wahr\n", true},       {"WAHR\n", true},    {"ja\n", true},    {"Ja\n", true},
        {"jA\n", true},         {"j\n", true},       {"J\n", true},     {"yes\n", true},
        {"YES\n", true},        {"y\n", true},       {"Y\n", true},     {"ja\r\n", true},
        {"ja", true},           {"", false},         {"\n", false},     {"0\n", false},
        {"false\n", false},     {"falsch\n", false}, {"nein\n", false}, {"n\n", false},
        {"no\n", false},        {" ja\n", false},    {"ja \n", false},  {"jaa\n", false},
        {"2\n", false},         {"01\n", false},     {"tru\n", false},  {"ja\r\r\n", false},
        {"j\xc3\xa4\n", false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.eingabe));
        Standardstroeme stroeme(fall.eingabe);
        auto ea = New();
        EXPECT_EQ(ea->LeseBoolean(), fall.erwartet);
        EXPECT_EQ(ea->LeseString(), "") << "the truth value took exactly one line";
    }
}

constexpr float keineZahl = std::numeric_limits<float>::quiet_NaN();

// Floats are equal here when both are NaN or both have the same value and sign (-0 is not 0).
::testing::AssertionResult gleicheKommazahl(float gelesen, float erwartet) {
    // Plain == would not do: NaN is unequal even to itself, and -0 equals 0. Where NaN is
    // expected, its sign does not matter.
    const bool gleich = std::isnan(erwartet) ? std::isnan(gelesen)
                                             : gelesen == erwartet &&
                                                   std::signbit(gelesen) == std::signbit(erwartet);
    if (gleich) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(gelesen) << ", want "
                                         << ::testing::PrintToString(erwartet);
}

TEST(EinUndAusgabe, LeseFloatReadsADecimalWithAPointOrGivesNaN) {
    struct Fall {
        std::string eingabe;
        float erwartet;
    };
    // Values a float cannot hold give NaN, not infinity or zero. The smallest positive float is
    // about 1.4e-45: 1e-45 lies above half of it and rounds up to it, while 1e-46 would round to 0
    // and is refused. A written zero such as "0.000" is a proper value. 16777217 is 2^24 + 1,
    // halfway between the floats 16777216 and 16777218.
    const Fall faelle[] = {
        {"1.5\n", 1.5f},
        {"1.5\r\n", 1.5f},
        {"1.5", 1.5f},
        {"-0.25\n", -0.25f},
        {"+2\n", 2.0f},
        {"3\n", 3.0f},
        {"-1\n", -1.0f},
        {"007.50\n", 7.5f},
        {".5\n", 0.5f},
        {"5.\n", 5.0f},
        {"-0\n", -0.0f},
        {"0.000\n", 0.0f},
        {"1e3\n", 1000.0f},
        {"1E-2\n", 0.01f},
        {"2.5e+1\n", 25.0f},
        {"0.1\n", 0.1f},
        {"16777217\n", 16777216.0f},  // the nearest float; ties go to even
        {"3.4028235e38\n", FLT_MAX},
        {"1.17549435e-38\n", FLT_MIN},
        {"1e-45\n", std::numeric_limits<float>::denorm_min()},
        {"", keineZahl},
        {"\n", keineZahl},
        {"1,5\n", keineZahl},
        {"1..5\n", keineZahl},
        {"1.5.2\n", keineZahl},
        {" 1.5\n", keineZahl},
        {"1.5 \n", keineZahl},
        {"1.5f\n", keineZahl},
        {"1_0\n", keineZahl},
        {"inf\n", keineZahl},
        {"-inf\n", keineZahl},
        {"infinity\n", keineZahl},
        {"nan\n", keineZahl},
        {"NaN\n", keineZahl},
        {"0x1p3\n", keineZahl},
        {"0x10\n", keineZahl},
        {"1e\n", keineZahl},
        {"1e+\n", keineZahl},
        {"1e3.5\n", keineZahl},
        {"e3\n", keineZahl},
        {".\n", keineZahl},
        {".e1\n", keineZahl},
        {"+\n", keineZahl},
        {"-\n", keineZahl},
        {"+-1\n", keineZahl},
        {"--1\n", keineZahl},
        {"1e39\n", keineZahl},
        {"-1e39\n", keineZahl},
        {"3.4028236e38\n", keineZahl},  // rounds up to infinity
        {"1e-46\n", keineZahl},         // not zero, but rounds to zero
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.eingabe));
        Standardstroeme stroeme(fall.eingabe);
        auto ea = New();
        EXPECT_TRUE(gleicheKommazahl(ea->LeseFloat(), fall.erwartet));
        EXPECT_EQ(ea->LeseString(), "") << "the number took exactly one line";
    }
}

// A German locale for the length of a test: for C and, where the standard library knows it,
// for C++ and std::cout too; C afterwards.
class GebietsschemaGesetzt {
public:
    GebietsschemaGesetzt() {
        name = wirktafel::test::deutschesGebietsschemaSetzen();
        if (name == nullptr) return;
        try {
            // Throws if the C++ library does not know the name. It stands before the two changes
            // below, so in that case the global C++ locale and std::cout stay as they were and
            // only C's locale is German.
            const std::locale deutsch(name);
            std::locale::global(deutsch);
            altesCout = std::cout.imbue(deutsch);
        } catch (const std::runtime_error&) {
            // The C++ library has no such locale (libstdc++ on Windows knows only "C").
        }
    }
    // Sets the classic locale rather than the one found at the start; only std::cout gets its own
    // earlier locale back.
    ~GebietsschemaGesetzt() {
        std::cout.imbue(altesCout);
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    const char* name = nullptr;

private:
    // Filled before the constructor's body runs, so the destructor has a valid locale to restore
    // even when the constructor returned early or caught the exception.
    std::locale altesCout = std::cout.getloc();
};

TEST(EinUndAusgabe, NumbersAreReadAndWrittenTheSameUnderAGermanLocale) {
    GebietsschemaGesetzt deutsch;
    ASSERT_NE(deutsch.name, nullptr) << "no German locale installed";
    // Without a comma in effect the checks below would pass without showing anything about the
    // locale.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',') << "the locale is not in effect";

    // By German rules "1,5" would be one and a half and "1.000" a thousand; the record must refuse
    // both and take "1.5" and "1000".
    Standardstroeme stroeme("1.5\n1,5\n1.000\n1000\nJA\n");
    auto ea = New();
    EXPECT_TRUE(gleicheKommazahl(ea->LeseFloat(), 1.5f));
    EXPECT_TRUE(gleicheKommazahl(ea->LeseFloat(), keineZahl)) << "the comma is no decimal point";
    EXPECT_EQ(ea->LeseInteger(), -1) << "the point is no digit grouping";
    EXPECT_EQ(ea->LeseInteger(), 1000);
    EXPECT_TRUE(ea->LeseBoolean());
    EXPECT_EQ(ea->LeseString(), "");

    ea->Ausgeben(1.5);
    ea->Ausgeben(' ');
    ea->Ausgeben(-2.25f);
    ea->Ausgeben(' ');
    ea->Ausgeben(1234567);
    ea->Ausgeben(' ');
    ea->Ausgeben(false);
    // Formatting with German rules would give "1,5" and could group the digits as 1.234.567.
    EXPECT_EQ(stroeme.geschrieben(), "1.5 -2.25 1234567 falsch");
}

TEST(EinUndAusgabe, SchliessenEndsReadingThroughThisRecordOnly) {
    Standardstroeme stroeme("5\n6\n");
    auto geschlossen = New();
    auto offen = New();
    geschlossen->Schliessen();
    EXPECT_EQ(geschlossen->LeseString(), "");
    EXPECT_EQ(geschlossen->LeseInteger(), -1);
    EXPECT_FALSE(geschlossen->LeseBoolean());
    EXPECT_TRUE(std::isnan(geschlossen->LeseFloat()));
    // Four reads through the closed record came before this one; they must answer as at the end of
    // input without touching what the open record still has to read.
    EXPECT_EQ(offen->LeseInteger(), 5) << "the closed record consumed input";
    geschlossen->Schliessen();
    EXPECT_EQ(geschlossen->LeseString(), "") << "after closing twice";
    EXPECT_EQ(offen->LeseString(), "6");
    EXPECT_EQ(offen->LeseString(), "");

    // Closing ends reading only; the record goes on writing.
    geschlossen->Ausgeben("schreibt noch");
    EXPECT_EQ(stroeme.geschrieben(), "schreibt noch");
}

TEST(EinUndAusgabe, NewSeedsTheSharedGeneratorFromTheClock) {
    auto ziehen = [] {
        std::vector<float> folge;
        for (int i = 0; i < 8; ++i) folge.push_back(wirktafel::zufallsZahl());
        return folge;
    };
    wirktafel::zufallSaeen(12345);
    const std::vector<float> ohneNew = ziehen();
    // The same seed again: if New did not touch the generator, the draws after it would repeat
    // ohneNew exactly. It also means that a program wanting a repeatable sequence has to seed
    // after its last New.
    wirktafel::zufallSaeen(12345);
    auto ea = New();
    // Eight draws of 24 bits each agree by chance with probability 2^-192.
    EXPECT_NE(ziehen(), ohneNew) << "New left the generator as it was";
}

// Has String() and no conversion to text or number, so it can be written through that method
// alone.
struct Figur {
    std::string String() const { return "Kreis: 10 20 5"; }
};

TEST(EinUndAusgabe, AusgebenWritesEachKindOfValueInItsTextFormAndNothingElse) {
    struct Fall {
        const char* name;
        // Takes the record as const, so the rows also require that Ausgeben can be called on a
        // const record.
        std::function<void(const EinUndAusgabe&)> ausgeben;
        std::string erwartet;
    };
    // Static, so the lambdas in the table can use these arrays without capturing them. ohneNul has
    // no terminator and must be read by its array length; mitNul has room for 8 characters but
    // ends at the NUL after "ab".
    static char ohneNul[3] = {'a', 'b', 'c'};
    static char mitNul[8] = "ab";
    static char veraenderlich[] = "frei";
    // Numbers take the shortest digits that lead back to the same value of their own type: 0.1f
    // gives "0.1", while widening it to double first would give 0.10000000149011612. int8_t and
    // uint8_t count as numbers although they are character types to a stream's <<; only char
    // itself is written as a character.
    const Fall faelle[] = {
        {"prompt", [](auto& ea) { ea.Ausgeben("Anzahl Kreise: "); }, "Anzahl Kreise: "},
        {"empty text", [](auto& ea) { ea.Ausgeben(""); }, ""},
        {"std::string byte for byte",
         [](auto& ea) { ea.Ausgeben(std::string("a\0\xc3\xa4\r\n", 6)); },
         std::string("a\0\xc3\xa4\r\n", 6)},
        {"std::string_view", [](auto& ea) { ea.Ausgeben(std::string_view("xyz").substr(1)); },
         "yz"},
        {"char array without NUL", [](auto& ea) { ea.Ausgeben(ohneNul); }, "abc"},
        {"char array ends at NUL", [](auto& ea) { ea.Ausgeben(mitNul); }, "ab"},
        {"char pointer", [](auto& ea) { ea.Ausgeben(static_cast<char*>(veraenderlich)); }, "frei"},
        {"null char pointer", [](auto& ea) { ea.Ausgeben(static_cast<const char*>(nullptr)); }, ""},
        {"zero", [](auto& ea) { ea.Ausgeben(0); }, "0"},
        {"int", [](auto& ea) { ea.Ausgeben(42); }, "42"},
        {"negative int", [](auto& ea) { ea.Ausgeben(-7); }, "-7"},
        {"Ganzzahl -1", [](auto& ea) { ea.Ausgeben(Ganzzahl{-1}); }, "-1"},
        {"smallest Ganzzahl", [](auto& ea) { ea.Ausgeben(std::numeric_limits<Ganzzahl>::min()); },
         "-9223372036854775808"},
        {"largest Ganzzahl", [](auto& ea) { ea.Ausgeben(std::numeric_limits<Ganzzahl>::max()); },
         "9223372036854775807"},
        {"largest uint64", [](auto& ea) { ea.Ausgeben(std::numeric_limits<std::uint64_t>::max()); },
         "18446744073709551615"},
        {"unsigned int", [](auto& ea) { ea.Ausgeben(4000000000u); }, "4000000000"},
        {"short", [](auto& ea) { ea.Ausgeben(static_cast<short>(-32768)); }, "-32768"},
        {"int8_t is a number", [](auto& ea) { ea.Ausgeben(std::int8_t{-5}); }, "-5"},
        {"uint8_t is a number", [](auto& ea) { ea.Ausgeben(std::uint8_t{200}); }, "200"},
        {"char", [](auto& ea) { ea.Ausgeben('x'); }, "x"},
        {"char NUL", [](auto& ea) { ea.Ausgeben('\0'); }, std::string(1, '\0')},
        {"true", [](auto& ea) { ea.Ausgeben(true); }, "wahr"},
        {"false", [](auto& ea) { ea.Ausgeben(false); }, "falsch"},
        {"double 1.5", [](auto& ea) { ea.Ausgeben(1.5); }, "1.5"},
        {"double 0.1", [](auto& ea) { ea.Ausgeben(0.1); }, "0.1"},
        {"float 0.1", [](auto& ea) { ea.Ausgeben(0.1f); }, "0.1"},
        {"float third", [](auto& ea) { ea.Ausgeben(1.0f / 3.0f); }, "0.33333334"},
        {"double third", [](auto& ea) { ea.Ausgeben(1.0 / 3.0); }, "0.3333333333333333"},
        {"long double", [](auto& ea) { ea.Ausgeben(0.5L); }, "0.5"},
        {"whole double", [](auto& ea) { ea.Ausgeben(3.0); }, "3"},
        {"negative zero", [](auto& ea) { ea.Ausgeben(-0.0); }, "-0"},
        {"large double", [](auto& ea) { ea.Ausgeben(1e20); }, "1e+20"},
        {"small double", [](auto& ea) { ea.Ausgeben(1e-7); }, "1e-07"},
        {"largest float", [](auto& ea) { ea.Ausgeben(FLT_MAX); }, "3.4028235e+38"},
        {"infinity", [](auto& ea) { ea.Ausgeben(std::numeric_limits<double>::infinity()); }, "inf"},
        {"minus infinity", [](auto& ea) { ea.Ausgeben(-std::numeric_limits<float>::infinity()); },
         "-inf"},
        {"NaN", [](auto& ea) { ea.Ausgeben(std::numeric_limits<double>::quiet_NaN()); }, "nan"},
        {"figure with String()", [](auto& ea) { ea.Ausgeben(Figur{}); }, "Kreis: 10 20 5"},
    };
    auto ea = New();
    for (const Fall& fall : faelle) {
        Standardstroeme stroeme("");
        fall.ausgeben(*ea);
        EXPECT_EQ(stroeme.geschrieben(), fall.erwartet) << fall.name;
    }
}

TEST(EinUndAusgabe, AusgebenCallsFollowEachOtherWithoutSeparator) {
    auto ea = New();
    Standardstroeme stroeme("");
    ea->Ausgeben("Anzahl: ");
    ea->Ausgeben(3);
    ea->Ausgeben('\n');
    ea->Ausgeben(true);
    ea->Ausgeben(2.5);
    EXPECT_EQ(stroeme.geschrieben(), "Anzahl: 3\nwahr2.5");
}

TEST(EinUndAusgabe, AusgebenWritesALongTextWhole) {
    // 4 << 20 is 4194304, enough that a write which stopped after a partial transfer would show as
    // a shorter text.
    const std::string text = test::zeileAus(4 << 20);
    auto ea = New();
    Standardstroeme stroeme("");
    ea->Ausgeben(text);
    EXPECT_TRUE(test::gleicheZeile(stroeme.geschrieben(), text));
}

TEST(EinUndAusgabe, TextsOfConcurrentAusgebenCallsDoNotInterleave) {
    constexpr int threads = 4;
    constexpr int texteJeThread = 8;
    constexpr std::size_t laenge = 200000;
    auto ea = New();
    std::string geschrieben;
    {
        Standardstroeme stroeme("");
        std::vector<std::thread> schreiber;
        for (int t = 0; t < threads; ++t) {
            schreiber.emplace_back([&ea, t] {
                // One letter per thread, A to D, so a foreign byte inside a text gives itself
                // away.
                const std::string text(laenge, static_cast<char>('A' + t));
                for (int i = 0; i < texteJeThread; ++i) ea->Ausgeben(text);
            });
        }
        // The threads must end before the output is read and before stroeme goes, since they write
        // into it until then.
        for (std::thread& t : schreiber) t.join();
        geschrieben = stroeme.geschrieben();
    }
    // 4 * 8 * 200000 = 6400000 bytes. A wrong total ends the test here, because the slices below
    // line up with the texts only if none is short or missing.
    ASSERT_EQ(geschrieben.size(), threads * texteJeThread * laenge);
    for (std::size_t i = 0; i < geschrieben.size(); i += laenge) {
        // All texts have the same length, so unmixed output falls into slices of one letter each,
        // whatever order the threads wrote in.
        const std::string_view stueck = std::string_view(geschrieben).substr(i, laenge);
        EXPECT_EQ(stueck.find_first_not_of(stueck.front()), std::string_view::npos)
            << "text at byte " << i << " is mixed";
    }
}

// What Ausgeben takes is decided at compile time; these must keep compiling and failing as they do.
static_assert(Ausgebbar<std::string> && Ausgebbar<const char*> && Ausgebbar<char[4]>);
static_assert(Ausgebbar<char> && Ausgebbar<bool> && Ausgebbar<Ganzzahl> && Ausgebbar<unsigned>);
static_assert(Ausgebbar<float> && Ausgebbar<long double> && Ausgebbar<Figur>);
// A pointer converts to bool implicitly, so an int* that was let through could come out as a truth
// value instead of failing to compile.
static_assert(!Ausgebbar<std::nullptr_t> && !Ausgebbar<int*> && !Ausgebbar<const wchar_t*>);
// wchar_t and char32_t are integral types; accepting them as such would write a character's code
// number in place of the character.
static_assert(!Ausgebbar<wchar_t> && !Ausgebbar<char32_t> && !Ausgebbar<std::vector<int>>);

}  // namespace
}  // namespace einUndAusgabe
