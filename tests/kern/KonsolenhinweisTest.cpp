// A key pressed on the board while the program waits for the console: the text line says once
// for each wait where the answer goes, the key still reaches the receivers, and the hint is no
// error.
#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/kern/Fehlerausgabe.h"
#include "tests/kern/Knopf.h"
#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using test::Fehlerausgabe;
using testing::ElementsAre;

using test::Knopf;

struct Tastenliste : TastaturInterface {
    void TasteGedrueckt(const std::string& taste) override { gehoert.push_back(taste); }
    std::vector<std::string> gehoert;
};

// A board wired as the window and the check kit wire it, with a key receiver, its error
// listener and standard error watched.
struct Tafel {
    Tafel() {
        struct Raster : RasterAnbindung {
            void Auffrischen() override {}
        };
        struct Fenster : FensterAnbindung {
            void InhaltAuffrischen() override {}
        };
        detail::tafelZusammensetzen(
            wt, {std::make_shared<Raster>(), std::make_shared<Fenster>(), nullptr,
                 std::make_shared<Knopf>(), zeile,
                 [this](const std::string& m) { gehoert.push_back(m); }, nullptr, nullptr});
        wt.NeuerTastaturEmpfaenger(tasten);
    }
    void taste(const std::string& name) {
        wt.Mal->TasteRunter(Tastenereignis{name});
        wt.Mal->TasteHoch(Tastenereignis{name});
    }
    Fehlerausgabe fehler;
    Wirktafel wt;
    std::shared_ptr<Knopf> zeile = std::make_shared<Knopf>();
    std::shared_ptr<Tastenliste> tasten = std::make_shared<Tastenliste>();
    std::vector<std::string> gehoert;  // the error listener's
};

// How a thread waits for the console: as the console reader marks it, or as a read of C's stdin
// that blocks holds stdin's lock, by the program task or by another thread.
enum class Warteart { Konsolenleser, StdinDerProgrammaufgabe, StdinEinesAnderen };

// A thread that waits for the console as art says, from its making until beenden.
class WartendesLesen {
public:
    explicit WartendesLesen(Warteart art) {
        std::promise<void> begonnen;
        auto wartet = begonnen.get_future();
        faden = std::thread([art, &begonnen, ende = ende.get_future()] {
            if (art == Warteart::Konsolenleser) {
                const detail::Konsolenwarten warten;
                begonnen.set_value();
                ende.wait();
                return;
            }
#if defined(__unix__) || defined(__APPLE__)
            if (art == Warteart::StdinDerProgrammaufgabe) detail::programmaufgabeBeginnt();
            flockfile(stdin);
            begonnen.set_value();
            ende.wait();
            funlockfile(stdin);
            if (art == Warteart::StdinDerProgrammaufgabe) detail::programmaufgabeEndet();
#endif
        });
        wartet.wait();
    }
    ~WartendesLesen() {
        beenden();
    }
    WartendesLesen(const WartendesLesen&) = delete;
    WartendesLesen& operator=(const WartendesLesen&) = delete;
    void beenden() {
        if (!faden.joinable()) return;
        ende.set_value();
        faden.join();
    }

private:
    std::promise<void> ende;
    std::thread faden;
};

constexpr const char* hinweis = "Antworte in der Konsole";

TEST(Konsolenhinweis, AKeyDuringAWaitShowsTheHintOncePerWaitAndNeverOutsideOne) {
    struct Fall {
        const char* name;
        Warteart art;
        bool hinweis;  // whether the wait shows the hint at all
    };
    const std::vector<Fall> faelle = {
        {"console reader", Warteart::Konsolenleser, true},
#if defined(__unix__) || defined(__APPLE__)
        {"program task in a read of stdin", Warteart::StdinDerProgrammaufgabe, true},
        {"stdin held by a thread that is not the program task", Warteart::StdinEinesAnderen, false},
#endif
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Tafel t;
        t.taste("A");
        EXPECT_EQ(t.zeile->text, "Wirktafel") << "no wait yet";
        {
            WartendesLesen lesen(f.art);
            t.taste("B");
            EXPECT_EQ(t.zeile->text, f.hinweis ? hinweis : "Wirktafel");
            t.wt.TextZeigen("Wie viele Kreise?");
            t.taste("C");
            t.taste("C");
            EXPECT_EQ(t.zeile->text, "Wie viele Kreise?") << "one hint for each wait, not each key";
            lesen.beenden();
            t.taste("D");
            EXPECT_EQ(t.zeile->text, "Wie viele Kreise?") << "the wait has ended";
        }
        {
            const WartendesLesen zweites(f.art);
            t.taste("E");
            EXPECT_EQ(t.zeile->text, f.hinweis ? hinweis : "Wie viele Kreise?") << "a new wait";
        }
        // The keys go to the receiver and the queue as ever, and a hint is no error.
        EXPECT_THAT(t.tasten->gehoert, ElementsAre("A", "B", "C", "C", "D", "E"));
        std::vector<std::string> geschlangen;
        for (auto e = t.wt.NaechstesEreignis(); e.Art != Ereignis::Keins;
             e = t.wt.NaechstesEreignis()) {
            if (e.Art == Ereignis::TasteGedrueckt) geschlangen.push_back(e.Taste);
        }
        EXPECT_THAT(geschlangen, ElementsAre("A", "B", "C", "C", "D", "E"));
        EXPECT_FALSE(detail::fehlerGezeigt(t.wt));
        EXPECT_TRUE(t.gehoert.empty());
        EXPECT_EQ(t.fehler.text(), "");
    }
}

// Threads that wait at the same time, or a read inside a read (the console reader over the
// check kit's standard input), wait as one: the learner is told once.
TEST(Konsolenhinweis, WaitsThatOverlapAreOneWait) {
    Tafel t;
    auto erstes = std::make_unique<WartendesLesen>(Warteart::Konsolenleser);
    t.taste("A");
    ASSERT_EQ(t.zeile->text, hinweis);
    t.wt.TextZeigen("weiter");
    auto zweites = std::make_unique<WartendesLesen>(Warteart::Konsolenleser);
    t.taste("B");
    erstes.reset();
    t.taste("C");
    EXPECT_EQ(t.zeile->text, "weiter");
    zweites.reset();
    const WartendesLesen drittes(Warteart::Konsolenleser);
    t.taste("D");
    EXPECT_EQ(t.zeile->text, hinweis);
}

// Where the hint shows is the board's: a surface on its own, without a hint display, shows
// nothing and only passes the key on.
TEST(Konsolenhinweis, ASurfaceWithoutAHintDisplayOnlyPassesTheKeyOn) {
    const auto mal = NewMalflaeche();
    auto tasten = std::make_shared<Tastenliste>();
    mal->NeuerTastaturEmpfaenger(tasten);
    std::vector<std::string> gezeigt;
    mal->SetzeFehleranzeige([&](const std::string& m) { gezeigt.push_back(m); });
    const WartendesLesen lesen(Warteart::Konsolenleser);
    mal->TasteRunter(Tastenereignis{"A"});
    EXPECT_THAT(tasten->gehoert, ElementsAre("A"));
    EXPECT_TRUE(gezeigt.empty());
    // The same surface with one shows the hint, for the wait that goes on.
    mal->SetzeHinweisanzeige([&](const std::string& h) { gezeigt.push_back(h); });
    mal->TasteRunter(Tastenereignis{"B"});
    EXPECT_THAT(gezeigt, ElementsAre(hinweis));
}

}  // namespace
}  // namespace wirktafel
