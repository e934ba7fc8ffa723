// Keys held and released: the names, the receivers' releases, the query, and what reaches the
// event queue.
#include <gmock/gmock.h>

#include <iostream>
#include <sstream>
#include <thread>

#include "tests/kern/Eingabeprotokoll.h"
#include "tests/kern/Fehlerausgabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using test::Fehlerausgabe;
using test::Log;
using testing::ElementsAre;
using testing::IsEmpty;

// Logs presses as "T:Left" and releases as "T:Left hoch".
class Hochprotokoll : public test::Tastenprotokoll {
public:
    // The base is initialised before the members, so it is passed ziel and name unmoved; only the
    // members may move from them.
    Hochprotokoll(std::shared_ptr<Log> ziel, std::string name)
        : Tastenprotokoll(ziel, name), log(std::move(ziel)), kennung(std::move(name)) {}
    // Writes to the same log as the presses, so the tests can check the order of presses and
    // releases across receivers.
    void TasteLosgelassen(const std::string& taste) override {
        log->push_back(kennung + ":" + taste + " hoch");
    }

private:
    std::shared_ptr<Log> log;
    std::string kennung;
};

TEST(Tasten, NamesAreThoseOfTheKeys) {
    for (const std::string_view name : Tasten::Benannte) {
        EXPECT_TRUE(Tasten::IstTastenname(name)) << name;
        // Named keys have more than one character and so cannot collide with keys named by their
        // single character, such as "A".
        EXPECT_GT(name.size(), 1u) << name;
    }
    const std::string_view einzelne[] = {
        Tasten::A, Tasten::Z, Tasten::Ziffer0, Tasten::Ziffer9, "-", ".", "/", ";", "=", "!",
        "~",       "["};
    for (const std::string_view name : einzelne) EXPECT_TRUE(Tasten::IstTastenname(name)) << name;
    // Near misses: case matters, blanks are not trimmed, the function keys stop short of F13, and
    // single bytes or characters outside printable ASCII are no names.
    const std::string_view keine[] = {"",    " ",  "a",  "z",     "left", "Links",   "LEFT",
                                      "F13", "F0", "AB", "Left ", "\x7f", "\xc3\xbc"};
    for (const std::string_view name : keine) EXPECT_FALSE(Tasten::IstTastenname(name)) << name;
    EXPECT_EQ(Tasten::Left, "Left");
    EXPECT_EQ(Tasten::Prior, "Prior");
    EXPECT_EQ(Tasten::Next, "Next");
    EXPECT_EQ(Tasten::Ziffer7, "7");
}

TEST(Tasten, KeyIsHeldFromItsPressToItsReleaseAndReceiversHearBoth) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    // The order of registration shows in the log: for each press H is told before T.
    wt.NeuerTastaturEmpfaenger(std::make_shared<Hochprotokoll>(log, "H"));
    // A receiver that knows nothing of releases still compiles and hears the presses.
    wt.NeuerTastaturEmpfaenger(std::make_shared<test::Tastenprotokoll>(log, "T"));
    Malflaeche& mal = *wt.Mal;

    EXPECT_FALSE(wt.TasteGehalten(Tasten::Left));
    mal.TasteRunter({"Left"});
    EXPECT_TRUE(wt.TasteGehalten(Tasten::Left));
    EXPECT_FALSE(wt.TasteGehalten(Tasten::Right));
    // Receivers hear the repeat as another press, although the key is already held; the queue test
    // further down expects the opposite for events.
    mal.taste({"Left"});  // the window's hook: a repeat of the held key
    mal.taste({"Space"});
    EXPECT_TRUE(wt.TasteGehalten(Tasten::Space));
    mal.TasteHoch({"Left"});
    EXPECT_FALSE(wt.TasteGehalten(Tasten::Left));
    EXPECT_TRUE(wt.TasteGehalten(Tasten::Space));
    mal.TasteHoch({"Left"});  // a second release: the key was not held any more
    mal.TasteHoch({"Up"});    // pressed where the board did not see it
    mal.TasteHoch({""});
    // Three presses reach two receivers, which makes six entries, and the one real release adds
    // the seventh. The three releases of keys not held leave no trace.
    EXPECT_THAT(*log, ElementsAre("H:Left", "T:Left", "H:Left", "T:Left", "H:Space", "T:Space",
                                  "H:Left hoch"));
}

TEST(Tasten, LosingTheKeyboardReleasesEveryHeldKey) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    mal->NeuerTastaturEmpfaenger(std::make_shared<Hochprotokoll>(log, "H"));
    mal->TasteRunter({"Space"});
    mal->TasteRunter({"A"});
    mal->AlleTastenLos();
    // The second call finds no key held and must not report any release again.
    mal->AlleTastenLos();
    EXPECT_FALSE(mal->TasteGehalten(Tasten::A));
    EXPECT_FALSE(mal->TasteGehalten(Tasten::Space));
    // A is released before Space although Space was pressed first, so the expected order is not
    // that of the presses; a change in how held keys are stored or walked may show here.
    EXPECT_THAT(*log, ElementsAre("H:Space", "H:A", "H:A hoch", "H:Space hoch"));
}

TEST(Tasten, UnknownNameIsFalseAndReportedOnceOnStandardError) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    wt.Mal->TasteRunter({"Left"});
    // Set up before the first query, so that the first report is already part of the text read
    // below.
    Fehlerausgabe fehler;
    EXPECT_FALSE(wt.TasteGehalten("left"));
    EXPECT_FALSE(wt.TasteGehalten("left"));
    EXPECT_FALSE(wt.TasteGehalten("Links"));
    EXPECT_TRUE(wt.TasteGehalten("Left"));
    // Asked again after another unknown name and a known one: remembering just the last reported
    // name would not be enough to keep this quiet.
    EXPECT_FALSE(wt.TasteGehalten("left"));
    const std::string text = fehler.text();
    const auto zaehlen = [&](const std::string& teil) {
        std::size_t n = 0;
        for (auto pos = text.find(teil); pos != std::string::npos; pos = text.find(teil, pos + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(zaehlen("TasteGehalten(\"left\")"), 1u) << text;
    EXPECT_EQ(zaehlen("TasteGehalten(\"Links\")"), 1u) << text;
    EXPECT_EQ(zaehlen("\n"), 2u) << "one line each, nothing for known names: " << text;
    EXPECT_NE(text.find("wirktafel/Tasten.h"), std::string::npos) << text;
}

// Three presses of Left without a release between them make one event, and the second TasteHoch
// makes none. AlleTastenLos puts a release for the still held A into the queue, just as TasteHoch
// does for a single key.
TEST(Tasten, QueueGetsEachPressOnceAndEachRelease) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    Malflaeche& mal = *wt.Mal;
    mal.TasteRunter({"Left"});
    mal.taste({"Left"});  // repeats through the window's hook
    mal.taste({"Left"});
    mal.TasteHoch({"Left"});
    mal.TasteHoch({"Left"});
    mal.taste({"A"});
    mal.AlleTastenLos();
    struct Erwartet {
        Ereignis::Arten art;
        const char* taste;
    };
    // The closing Keins shows that the queue is empty after the four real events.
    const Erwartet folge[] = {
        {Ereignis::TasteGedrueckt, "Left"},
        {Ereignis::TasteLosgelassen, "Left"},
        {Ereignis::TasteGedrueckt, "A"},
        {Ereignis::TasteLosgelassen, "A"},
        {Ereignis::Keins, ""},
    };
    for (std::size_t i = 0; i < std::size(folge); ++i) {
        const Ereignis e = wt.NaechstesEreignis();
        EXPECT_EQ(e.Art, folge[i].art) << "event " << i;
        EXPECT_EQ(e.Taste, folge[i].taste) << "event " << i;
    }
}

TEST(Tasten, BoardWithoutSurfaceHoldsNoKeyAndGetsNoEvents) {
    Wirktafel wt;
    EXPECT_FALSE(wt.TasteGehalten(Tasten::Left));
    EXPECT_EQ(wt.NaechstesEreignis().Art, Ereignis::Keins);
    // With no surface, no event could ever arrive, so even the call without a time limit has to
    // return at once.
    EXPECT_EQ(wt.WarteAufEreignis().Art, Ereignis::Keins) << "no surface: no waiting for ever";
    EXPECT_EQ(wt.WarteAufEreignis(10).Art, Ereignis::Keins);
}

// A counter shared by the program task and a keyboard receiver, used only under the board's lock:
// no step is lost. Run under ThreadSanitizer too, which reports a race if the lock does not cover
// the receiver.
TEST(Tasten, BoardsLockGuardsAVariableSharedWithAReceiver) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    Ganzzahl zaehler = 0;  // a plain variable, as a learner writes it
    // Refers to the test's own variable and takes no lock itself: ++z relies on TasteRunter
    // calling receivers with the board's lock held.
    struct Zaehlen : TastaturInterface {
        Ganzzahl& z;
        explicit Zaehlen(Ganzzahl& zaehler) : z(zaehler) {}
        void TasteGedrueckt(const std::string&) override { ++z; }
    };
    wt.NeuerTastaturEmpfaenger(std::make_shared<Zaehlen>(zaehler));
    constexpr int runden = 2000;
    // Plays the window's part on a second thread. Each round adds 1 through the press; the release
    // adds nothing, since Zaehlen overrides only TasteGedrueckt.
    std::thread fenster([&] {
        for (int i = 0; i < runden; ++i) {
            wt.Mal->TasteRunter({"A"});
            wt.Mal->TasteHoch({"A"});
        }
    });
    for (int i = 0; i < runden; ++i) {
        // Released at the end of each round, which lets the other thread in between the additions.
        auto lock = wt.Sperren();
        zaehler += 10;
    }
    // Joined before the lock is taken again: holding it here would block the other thread's key
    // calls, and join would never return.
    fenster.join();
    auto lock = wt.Sperren();
    // Each of the 2000 rounds adds 1 on one thread and 10 on the other, 22000 in all; a lost step
    // would leave less.
    EXPECT_EQ(zaehler, runden * 11);

    // Sperren must return a lock that is really held even when no surface is set.
    Wirktafel ohneFlaeche;
    auto eigene = ohneFlaeche.Sperren();
    EXPECT_TRUE(eigene.owns_lock());
}

}  // namespace
}  // namespace wirktafel
