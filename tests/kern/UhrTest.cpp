// The board's clock and what its clock field shows, and the pause of the program task.
#include <gmock/gmock.h>

#include <chrono>
#include <limits>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using namespace std::chrono_literals;
using Wanduhr = std::chrono::system_clock;

// A clock field that keeps every text it is given.
class Uhrfeld : public KnopfAnbindung {
public:
    // Keeps a history instead of the last text, so a test can count the writes. The list starts
    // with one entry and is only added to, so back() has something to return.
    void SetzeText(const std::string& t) override { texte.push_back(t); }
    [[nodiscard]] std::string Text() const override { return texte.back(); }
    std::vector<std::string> texte{"0000"};
};

// A board with its clock field attached. The test keeps its own pointer to the field and reads
// there what the board wrote.
struct Tafel {
    Wirktafel wt;
    std::shared_ptr<Uhrfeld> feld = std::make_shared<Uhrfeld>();
    Tafel() { wt.LabelTime = feld; }
};

TEST(Uhr, FieldTextHasAtLeastFourDigits) {
    struct Fall {
        Ganzzahl sekunden;
        const char* text;
    };
    // Short numbers are filled up with zeros to four digits, as 42 becomes "0042", while longer
    // ones are not cut. Anything below 0 shows as "0000", without a minus sign.
    const Fall faelle[] = {
        {0, "0000"},
        {7, "0007"},
        {42, "0042"},
        {123, "0123"},
        {9999, "9999"},
        {10000, "10000"},
        {123456, "123456"},
        {-1, "0000"},
        {std::numeric_limits<Ganzzahl>::min(), "0000"},
        {std::numeric_limits<Ganzzahl>::max(), "9223372036854775807"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(detail::uhrText(f.sekunden), f.text) << f.sekunden << " s";
}

// Reading, stopping and ticking before any start all leave things as they are. The history still
// has just its first entry, so not even a second "0000" was written.
TEST(Uhr, NeverStartedReadsZeroAndLeavesTheFieldAtFourZeros) {
    Tafel t;
    EXPECT_FALSE(t.wt.UhrLaeuft());
    EXPECT_EQ(t.wt.LeseUhr(), 0);
    detail::uhrAnzeigen(t.wt);
    EXPECT_EQ(t.wt.StoppeUhr(), 0);
    detail::uhrAnzeigen(t.wt);
    EXPECT_FALSE(t.wt.UhrLaeuft());
    EXPECT_THAT(t.feld->texte, testing::ElementsAre("0000")) << "nothing was written";
}

// The tests set Startzeit back instead of waiting: a start 7.5 seconds ago reads as 7 and would
// turn to 8 only half a second later.
TEST(Uhr, RunningClockShowsTheSecondsSinceItsStartAndStoppingFreezesThem) {
    Tafel t;
    t.wt.StarteUhr();
    EXPECT_TRUE(t.wt.UhrLaeuft());
    EXPECT_TRUE(t.wt.TimerLaeuft.load());
    EXPECT_NE(t.wt.Startzeit, Wanduhr::time_point{});

    // Half a second of slack on either side of a whole number of seconds.
    t.wt.Startzeit = Wanduhr::now() - 7s - 500ms;
    EXPECT_EQ(t.wt.LeseUhr(), 7);
    detail::uhrAnzeigen(t.wt);
    detail::uhrAnzeigen(t.wt);
    // The start wrote nothing either, as the field already stood at "0000". Of the two ticks, the
    // first wrote "0007" and the second found it unchanged.
    EXPECT_THAT(t.feld->texte, testing::ElementsAre("0000", "0007"))
        << "a tick writes the field only when the seconds shown change";

    t.wt.Startzeit = Wanduhr::now() - 12345s - 500ms;
    detail::uhrAnzeigen(t.wt);
    EXPECT_EQ(t.feld->Text(), "12345");

    // Stopping keeps the seconds reached, which is why moving Startzeit afterwards changes neither
    // the reading nor the field.
    EXPECT_EQ(t.wt.StoppeUhr(), 12345);
    EXPECT_FALSE(t.wt.UhrLaeuft());
    t.wt.Startzeit = Wanduhr::now() - 99999s;
    detail::uhrAnzeigen(t.wt);
    EXPECT_EQ(t.wt.LeseUhr(), 12345) << "a stopped clock keeps its seconds";
    EXPECT_EQ(t.wt.StoppeUhr(), 12345) << "stopping again changes nothing";
    EXPECT_EQ(t.feld->Text(), "12345");

    t.wt.StarteUhr();
    EXPECT_TRUE(t.wt.UhrLaeuft());
    // No tick was made since the start, so StarteUhr itself replaced the old "12345".
    EXPECT_EQ(t.feld->Text(), "0000") << "a new start shows 0 at once";
    EXPECT_LE(t.wt.LeseUhr(), 1);
}

TEST(Uhr, StartAheadOfTheWallClockOrAtTheEndsOfItsRangeReadsWithoutOverflow) {
    struct Fall {
        const char* name;
        Wanduhr::time_point start;
    };
    // A start in the future gives a negative time, which reads as 0. From the earliest time point
    // to now is longer than the clock's duration can hold, and that must also give 0 instead of a
    // wrapped number.
    const Fall faelle[] = {
        {"an hour ahead (the wall clock was set back)", Wanduhr::now() + 1h},
        {"the latest time point", Wanduhr::time_point::max()},
        {"the earliest time point", Wanduhr::time_point::min()},
    };
    for (const Fall& f : faelle) {
        Tafel t;
        t.wt.StarteUhr();
        // Set after StarteUhr, which puts its own time into Startzeit.
        t.wt.Startzeit = f.start;
        EXPECT_EQ(t.wt.LeseUhr(), 0) << f.name;
        detail::uhrAnzeigen(t.wt);
        EXPECT_EQ(t.feld->Text(), "0000") << f.name;
    }
    // The zero time point, 1970, is a long way back but well inside the range.
    Tafel t;
    t.wt.StarteUhr();
    t.wt.Startzeit = Wanduhr::time_point{};
    // The time now is taken again for the comparison and may already fall in the next second,
    // hence the 1 taken off.
    EXPECT_GE(t.wt.LeseUhr(),
              std::chrono::duration_cast<std::chrono::seconds>(Wanduhr::now().time_since_epoch())
                      .count() -
                  1);
}

// Here Startzeit is left alone and real time passes. There is no upper limit, since a pause may
// last longer than asked.
TEST(Uhr, CountsRealSecondsFromTheStart) {
    Tafel t;
    t.wt.StarteUhr();
    t.wt.Pause(1100);
    EXPECT_GE(t.wt.LeseUhr(), 1);
    EXPECT_GE(t.wt.StoppeUhr(), 1);
}

// The milliseconds lie between what the test's own steady clock measured around the calls.
TEST(Uhr, MillisecondsFromTheStartOnASteadyClock) {
    using Dauer = std::chrono::steady_clock;
    // Cuts off the fraction of a millisecond.
    const auto ms = [](Dauer::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    Tafel t;
    EXPECT_EQ(t.wt.LeseUhrMillisekunden(), 0) << "never started";

    // One time before the start and one after it enclose the unknown moment of the start.
    // Measuring from the later one gives the least the clock may read, and from the earlier one
    // the most.
    const auto vorDemStart = Dauer::now();
    t.wt.StarteUhr();
    const auto nachDemStart = Dauer::now();
    t.wt.Pause(30);
    // The wall clock's start moved a day back: the milliseconds do not follow it.
    t.wt.Startzeit = Wanduhr::now() - 24h;
    const auto vorDemLesen = Dauer::now();
    const Ganzzahl laufend = t.wt.LeseUhrMillisekunden();
    EXPECT_GE(laufend, 30);
    EXPECT_GE(laufend, ms(vorDemLesen - nachDemStart));
    EXPECT_LE(laufend, ms(Dauer::now() - vorDemStart));

    (void)t.wt.StoppeUhr();
    // Stopping comes after the running reading, so it cannot give less. The upper limit uses a
    // time taken after the stop.
    const Ganzzahl gestoppt = t.wt.LeseUhrMillisekunden();
    const auto nachDemStopp = Dauer::now();
    EXPECT_GE(gestoppt, laufend);
    EXPECT_LE(gestoppt, ms(nachDemStopp - vorDemStart));
    t.wt.Pause(20);
    EXPECT_EQ(t.wt.LeseUhrMillisekunden(), gestoppt) << "a stopped clock keeps its milliseconds";

    // The limit counts from just before the new start. The earlier run of at least 30 ms must not
    // be carried over.
    const auto vorNeustart = Dauer::now();
    t.wt.StarteUhr();
    EXPECT_LE(t.wt.LeseUhrMillisekunden(), ms(Dauer::now() - vorNeustart)) << "a new start";
}

TEST(Pause, SleepsAtLeastTheMillisecondsGivenAndTakesAnyValue) {
    Wirktafel wt;
    // Taken before the pauses that do not sleep. Only the lower limit of 40 ms is checked, as a
    // sleep may run over.
    const auto anfang = std::chrono::steady_clock::now();
    // The ones that do not sleep may take any value, the smallest included.
    for (Ganzzahl ms : {Ganzzahl{0}, Ganzzahl{-1}, std::numeric_limits<Ganzzahl>::min()}) {
        wt.Pause(ms);
    }
    wt.Pause(40);
    EXPECT_GE(std::chrono::steady_clock::now() - anfang, 40ms);
}

}  // namespace
}  // namespace wirktafel
