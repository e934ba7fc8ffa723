// Exceptions from a receiver or from the program function: shown, and the surface goes on.
#include <gmock/gmock.h>
#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "tests/kern/Eingabeprotokoll.h"
#include "tests/kern/Fehlerausgabe.h"
#include "tests/kern/Knopf.h"
#include "tests/kern/Punktmengen.h"
#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using detail::Flaechenzugang;
using test::Fehlerausgabe;
using test::Kasten;
using test::Log;
using test::Protokollempfaenger;
using testing::ElementsAre;
using testing::HasSubstr;

// An error's text as the board shows it: with the exception's type in parentheses at its end
// where the C++ runtime names the type being handled (wirktafel/Portabel.h), without elsewhere.
std::string erwartet(std::string text) {
    if (!WIRKTAFEL_AUSNAHMETYP && !text.empty() && text.back() == ')') {
        text.erase(text.rfind(" ("));
    }
    return text;
}

using test::Knopf;

// A board with a surface whose errors it shows, a text line, and one box element A at
// (100, 100) whose receiver logs and throws at the call named in wirft.
struct Tafel {
    Wirktafel wt;
    std::shared_ptr<Knopf> textzeile = std::make_shared<Knopf>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Kasten> kasten = std::make_shared<Kasten>(100, 100, 20, 20);
    // Compared afresh at every receiver call, so a test can switch the throwing on or off in
    // mid-gesture. Empty matches no call, as the receiver reports only the three words angeklickt,
    // losgelassen and verschoben.
    std::string wirft;
    Tafel() {
        wt.Mal = NewMalflaeche();
        wt.LabelText = textzeile;
        detail::flaecheVerbinden(wt);
        auto empfaenger = std::make_shared<Protokollempfaenger>(log);
        // Captures this, so a Tafel has to stay where it was built while its receiver can still be
        // called; a copy's receiver would go on reading the original's wirft.
        empfaenger->waehrend = [this](const std::string& was) {
            if (was == wirft) throw std::runtime_error("kaputt bei " + was);
        };
        wt.Mal->NeuesElementHinzu(empfaenger, "A", kasten);
    }
    // The surface's matrix equals a full redraw of its figures where they are now.
    [[nodiscard]] bool stimmig() {
        // The state found is read before the redraw, since afterwards the matrix would only be
        // compared with itself. The check leaves a freshly drawn matrix behind, so a later call
        // can't reveal an error that was there before this one.
        auto lock = wt.Mal->Sperren();
        const Lagen jetzt = gesetzteLagen(*wt.Mal->Matrix);
        wt.Mal->NeuZeichen();
        return jetzt == gesetzteLagen(*wt.Mal->Matrix);
    }
};

TEST(Fehler, ReceiverThatThrowsMidDragEndsOnlyThatStep) {
    Tafel t;
    Fehlerausgabe fehler;
    Malflaeche& mal = *t.wt.Mal;
    mal.Gezogen({105, 105});  // the grab, offset (5, 5)
    mal.Gezogen({150, 150});  // a step that is taken
    t.wirft = "verschoben";
    mal.Gezogen({200, 200});  // this step throws
    EXPECT_TRUE(mal.Dragging) << "still held";
    EXPECT_EQ(mal.Selektiert, mal.Klickbar[0]);
    EXPECT_EQ(t.kasten->GetX(), 145) << "the figure stays where the last good step put it";
    EXPECT_EQ(t.kasten->GetY(), 145);
    EXPECT_TRUE(t.stimmig());
    EXPECT_EQ(t.textzeile->text, "Fehler: kaputt bei vers") << "cut to 23 bytes";
    EXPECT_THAT(fehler.text(), HasSubstr("Fehler: kaputt bei verschoben\n"));
    EXPECT_EQ(Flaechenzugang::Fehlerzahl(mal), 1);
    EXPECT_TRUE(detail::fehlerGezeigt(t.wt));

    t.wirft.clear();
    mal.Gezogen({250, 260});  // the drag goes on
    mal.ZiehenBeendet();
    mal.Angetippt({250, 260});
    EXPECT_FALSE(mal.Dragging);
    EXPECT_EQ(t.kasten->GetX(), 245);
    EXPECT_EQ(t.kasten->GetY(), 255);
    EXPECT_TRUE(t.stimmig());
    EXPECT_THAT(*t.log,
                ElementsAre("angeklickt A 100 100", "verschoben A 100 100", "verschoben A 145 145",
                            "verschoben A 145 145", "losgelassen A 245 255"));
}

TEST(Fehler, ThrowingCallCountsAsARefusal) {
    struct Fall {
        const char* wirft;
        Log erwartet;
        bool haeltNoch;  // Dragging after the gesture but before its tap
        Ganzzahl x;      // where A ends up
    };
    // A press at (105, 105), steps to (150, 150) and (160, 170), the release there.
    const Fall faelle[] = {
        // No grab; the later steps are beside the box, so nothing else is asked.
        {"angeklickt", {"angeklickt A 100 100"}, false, 100},
        {"losgelassen",
         {"angeklickt A 100 100", "verschoben A 100 100", "verschoben A 145 145",
          "losgelassen A 155 165"},
         true,
         155},
    };
    for (const Fall& f : faelle) {
        Tafel t;
        Fehlerausgabe fehler;
        t.wirft = f.wirft;
        Malflaeche& mal = *t.wt.Mal;
        mal.Gezogen({105, 105});
        mal.Gezogen({150, 150});
        mal.Gezogen({160, 170});
        mal.ZiehenBeendet();
        EXPECT_EQ(mal.Dragging, f.haeltNoch) << f.wirft;
        EXPECT_EQ(t.kasten->GetX(), f.x) << f.wirft;
        EXPECT_TRUE(t.stimmig()) << f.wirft;
        EXPECT_EQ(*t.log, f.erwartet) << f.wirft;
        EXPECT_EQ(Flaechenzugang::Fehlerzahl(mal), 1) << f.wirft;
        EXPECT_EQ(t.textzeile->text.rfind("Fehler: kaputt bei ", 0), 0u) << f.wirft;
    }
}

TEST(Fehler, ClickStillTellsTheReleaseWhenThePressThrew) {
    Tafel t;
    Fehlerausgabe fehler;
    t.wirft = "angeklickt";
    t.wt.Mal->Angetippt({110, 110});
    EXPECT_THAT(*t.log, ElementsAre("angeklickt A 100 100", "losgelassen A 100 100"));
    EXPECT_EQ(Flaechenzugang::Fehlerzahl(*t.wt.Mal), 1);
}

// One object serves as both keyboard and surface receiver, throwing a different kind of exception
// in each role. It logs before it throws, so the log proves that the call arrived.
class Werfer : public TastaturInterface, public FlaechenInterface {
public:
    explicit Werfer(std::shared_ptr<Log> ziel) : log(std::move(ziel)) {}
    void TasteGedrueckt(const std::string& taste) override {
        log->push_back("werfer " + taste);
        throw 42;  // not even a std::exception
    }
    void MausGedrueckt(Ganzzahl, Ganzzahl, Mausknopf) override {
        log->push_back("werfer gedrueckt");
        throw std::logic_error("Maus");
    }

private:
    std::shared_ptr<Log> log;
};

TEST(Fehler, OneReceiversExceptionLeavesTheOthersTheirCalls) {
    Tafel t;
    Fehlerausgabe fehler;
    auto werfer = std::make_shared<Werfer>(t.log);
    t.wt.NeuerTastaturEmpfaenger(werfer);
    t.wt.NeuerTastaturEmpfaenger(std::make_shared<test::Tastenprotokoll>(t.log, "T"));
    t.wt.NeuerFlaechenEmpfaenger(werfer);
    t.wt.Mal->TasteRunter({"Left"});
    EXPECT_EQ(t.textzeile->text, "Fehler: eine unbekannte");
    t.wt.Mal->ZeigerGedrueckt({1, 1}, Mausknopf::Links);
    EXPECT_EQ(t.textzeile->text, "Fehler: Maus");
    EXPECT_TRUE(t.wt.TasteGehalten(Tasten::Left));
    EXPECT_TRUE(t.wt.MausknopfGehalten(Mausknopf::Links));
    EXPECT_THAT(*t.log, ElementsAre("werfer Left", "T:Left", "werfer gedrueckt"));
    EXPECT_EQ(Flaechenzugang::Fehlerzahl(*t.wt.Mal), 2);
    EXPECT_THAT(fehler.text(),
                HasSubstr(erwartet("Fehler: eine unbekannte Ausnahme (int)") + "\n"));
    EXPECT_THAT(fehler.text(), HasSubstr("Fehler: Maus\n"));
}

TEST(Fehler, SurfaceOfItsOwnWritesStandardErrorOnly) {
    auto mal = NewMalflaeche();
    auto werfer = std::make_shared<Werfer>(std::make_shared<Log>());
    mal->NeuerTastaturEmpfaenger(werfer);
    Fehlerausgabe fehler;
    mal->TasteRunter({"A"});
    EXPECT_EQ(fehler.text(), erwartet("Fehler: eine unbekannte Ausnahme (int)") + "\n");
    EXPECT_EQ(Flaechenzugang::Fehlerzahl(*mal), 1);
}

TEST(Fehler, ProgramFunctionsExceptionIsShownAndRemembered) {
    struct Fall {
        const char* name;
        Programmfunktion f;
        // nullptr leaves the exact text unchecked, for the row whose message comes from the
        // standard library.
        const char* textzeile;
        // The expected start of the error output; an empty string means that no error is expected
        // at all.
        const char* konsole;
    };
    const Fall faelle[] = {
        {"runtime_error", [](Wirktafel&) { throw std::runtime_error("Division durch null"); },
         "Fehler: Division durch ", "Fehler: Division durch null\n"},
        {"std::string", [](Wirktafel&) { throw std::string("so nicht"); }, "Fehler: so nicht",
         "Fehler: so nicht\n"},
        {"out_of_range", [](Wirktafel&) { (void)std::string("ab").at(5); }, nullptr, "Fehler: "},
        {"no exception", [](Wirktafel& wt) { wt.TextZeigen("fertig"); }, "fertig", ""},
        {"no function", nullptr, "Wirktafel", ""},
    };
    for (const Fall& f : faelle) {
        // A new board for every row, so that an error remembered from one program can't show up in
        // the next.
        Wirktafel wt;
        auto textzeile = std::make_shared<Knopf>();
        wt.LabelText = textzeile;
        Fehlerausgabe fehler;
        detail::programmAusfuehren(wt, f.f);
        const bool sollFehler = std::string(f.konsole) != "";
        EXPECT_EQ(detail::fehlerGezeigt(wt), sollFehler) << f.name;
        if (f.textzeile) {
            // For the row without a function this is the text line's initial "Wirktafel", which
            // shows that nothing was written.
            EXPECT_EQ(textzeile->text, f.textzeile) << f.name;
        }
        if (sollFehler) {
            EXPECT_EQ(fehler.text().rfind(f.konsole, 0), 0u) << f.name << ": " << fehler.text();
            EXPECT_EQ(textzeile->text.rfind("Fehler: ", 0), 0u) << f.name;
        } else {
            EXPECT_EQ(fehler.text(), "") << f.name;
        }
    }
}

// The one place that wires a board: every part where the board's operations look for it, and
// both kinds of error (the program function's, a receiver's) shown in the text line and told to
// the front end's listener whole.
TEST(Fehler, TheAssembledBoardShowsEveryErrorAndTellsItsListener) {
    struct Raster : RasterAnbindung {
        void Auffrischen() override {}
    };
    struct Fenster : FensterAnbindung {
        void InhaltAuffrischen() override {}
    };
    struct Feld : ZoomfeldAnbindung {
        void SetzeText(const std::string& t) override { text = t; }
        [[nodiscard]] std::string Text() const override { return text; }
        std::string text;
    };
    Wirktafel wt;
    Fehlerausgabe fehler;
    auto uhr = std::make_shared<Knopf>();
    auto zeile = std::make_shared<Knopf>();
    auto feld = std::make_shared<Feld>();
    auto fenster = std::make_shared<Fenster>();
    std::vector<std::string> gehoert;
    detail::tafelZusammensetzen(
        wt, {std::make_shared<Raster>(), fenster, feld, uhr, zeile,
             [&](const std::string& m) { gehoert.push_back(m); }, nullptr, nullptr});
    ASSERT_TRUE(wt.Mal);
    EXPECT_EQ(wt.Fenster, fenster);
    EXPECT_EQ(wt.LabelTime, uhr);
    EXPECT_EQ(wt.LabelText, zeile);
    ASSERT_TRUE(wt.Mal->Zoomfeld);
    EXPECT_EQ(&wt.Mal->Zoomfeld->Feld(), feld.get());
    EXPECT_FLOAT_EQ(wt.Zoom, 1);
    EXPECT_FALSE(wt.UhrLaeuft());

    auto log = std::make_shared<Log>();
    auto empfaenger = std::make_shared<Protokollempfaenger>(log);
    empfaenger->waehrend = [](const std::string& was) {
        if (was == "angeklickt") throw std::runtime_error("ein sehr langer Fehler beim Klicken");
    };
    wt.Mal->NeuesElementHinzu(empfaenger, "A", std::make_shared<Kasten>(100, 100, 20, 20));
    wt.Mal->Gezogen({105, 105});
    EXPECT_EQ(zeile->text, "Fehler: ein sehr langer") << "cut as every text";
    detail::programmAusfuehren(wt, [](Wirktafel&) { throw std::runtime_error("im Programm"); });
    EXPECT_EQ(zeile->text, "Fehler: im Programm");
    EXPECT_THAT(gehoert,
                ElementsAre("Fehler: ein sehr langer Fehler beim Klicken", "Fehler: im Programm"));
    EXPECT_TRUE(detail::fehlerGezeigt(wt));
}

// Exceptions of every kind: what the error line says for each.
struct OhneText : std::exception {
    [[nodiscard]] const char* what() const noexcept override { return nullptr; }
};
struct Eigenes {};

TEST(Fehler, EveryKindOfExceptionIsShownWithWhatItSays) {
    struct Fall {
        const char* name;
        std::exception_ptr fehler;
        const char* text;
    };
    const char* ohneZeiger = nullptr;
    const Fall faelle[] = {
        {"runtime_error", std::make_exception_ptr(std::runtime_error("kaputt")), "Fehler: kaputt"},
        {"what() gives null", std::make_exception_ptr(OhneText{}),
         "Fehler: eine Ausnahme ohne Text (wirktafel::(anonymous namespace)::OhneText)"},
        {"a null C string", std::make_exception_ptr(ohneZeiger),
         "Fehler: eine Ausnahme ohne Text (char const*)"},
        {"a C string", std::make_exception_ptr("so nicht"), "Fehler: so nicht"},
        {"an int", std::make_exception_ptr(42), "Fehler: eine unbekannte Ausnahme (int)"},
        {"a type of its own", std::make_exception_ptr(Eigenes{}),
         "Fehler: eine unbekannte Ausnahme (wirktafel::(anonymous namespace)::Eigenes)"},
        {"nothing", nullptr, "Fehler: eine unbekannte Ausnahme"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(detail::fehlertext(f.fehler), erwartet(f.text)) << f.name;
}

// A figure of a program's own kind that throws from the call named in wirft: a box as Kasten,
// the surface asks it everything itself, as it does every kind but its own.
class Wackelkasten : public Kasten {
public:
    Wackelkasten() : Kasten(100, 100, 20, 20) {}
    std::string wirft;
    [[nodiscard]] Ganzzahl GetX() const override {
        werfen("GetX");
        return Kasten::GetX();
    }
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override {
        werfen("IstEnthalten");
        return Kasten::IstEnthalten(x, y);
    }
    void SetX(Ganzzahl x) override {
        werfen("SetX");
        Kasten::SetX(x);
    }
    void Zeichnen(Matrix& punkte) const override {
        Kasten::Zeichnen(punkte);
        werfen("Zeichnen");
    }

private:
    void werfen(const std::string& aufruf) const {
        if (aufruf != wirft) return;
        // Not a std::exception, and one whose what() gives null, in turn.
        if (aufruf == "SetX" || aufruf == "GetX") throw OhneText{};
        throw 7;
    }
};

TEST(Fehler, FigureOfAProgramsOwnKindThatThrowsIsShownInEveryCallOfTheSurface) {
    // The call that throws, and what the gesture below leaves: the element's x at the end and
    // whether it was held at all.
    struct Fall {
        const char* wirft;
        const char* text;
        Ganzzahl x;
        bool gegriffen;
    };
    const Fall faelle[] = {
        // Every redraw draws the box and then throws: it moves all the same.
        {"Zeichnen", "Fehler: eine unbekannte Ausnahme (int)", 145, true},
        // Every hit test throws, so the box is never hit.
        {"IstEnthalten", "Fehler: eine unbekannte Ausnahme (int)", 100, false},
        // The moves throw before they take effect.
        {"SetX", "Fehler: eine Ausnahme ohne Text (wirktafel::(anonymous namespace)::OhneText)",
         100, true},
        // The receiver's own calls pass GetX; the grab cannot take it.
        {"GetX", "Fehler: eine Ausnahme ohne Text (wirktafel::(anonymous namespace)::OhneText)",
         100, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wirft);
        Wirktafel wt;
        wt.Mal = NewMalflaeche();
        auto textzeile = std::make_shared<Knopf>();
        wt.LabelText = textzeile;
        detail::flaecheVerbinden(wt);
        auto log = std::make_shared<Log>();
        auto figur = std::make_shared<Wackelkasten>();
        Fehlerausgabe fehler;
        wt.NeuesRechteck(10, 10, 30, 30);
        wt.NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "A", figur);
        figur->wirft = f.wirft;
        Malflaeche& mal = *wt.Mal;
        // A grab, two steps, the release and its tap; then a tap on the box, a redraw and an add.
        EXPECT_NO_THROW({
            mal.Gezogen({105, 105});
            mal.Gezogen({130, 130});
            mal.Gezogen({150, 150});
            mal.ZiehenBeendet();
            mal.Angetippt({150, 150});
            mal.Angetippt({110, 110});
            wt.NeuZeichen();
            wt.Hinzu(figur);
        });
        EXPECT_FALSE(mal.Dragging);
        EXPECT_GT(Flaechenzugang::Fehlerzahl(mal), 0);
        EXPECT_TRUE(detail::fehlerGezeigt(wt));
        EXPECT_THAT(fehler.text(), HasSubstr(erwartet(f.text) + "\n"));
        figur->wirft.clear();
        EXPECT_EQ(figur->GetX(), f.x);
        EXPECT_EQ(!log->empty() && log->front() == "angeklickt A 100 100", f.gegriffen)
            << testing::PrintToString(*log);
        // The board's own rectangle is drawn by every redraw, whatever the box did.
        wt.NeuZeichen();
        EXPECT_TRUE(mal.Matrix->IstGesetzt(10, 10));
        EXPECT_TRUE(mal.Matrix->IstGesetzt(f.x, f.x));
    }
}

TEST(Fehler, UnknownKeyNamesAreReportedOnceEachUpToABoundThenInOneLine) {
    auto mal = NewMalflaeche();
    Fehlerausgabe fehler;
    const auto zeilen = [&] {
        const std::string text = fehler.text();
        return std::count(text.begin(), text.end(), '\n');
    };
    for (int runde = 0; runde < 3; ++runde) {
        for (int i = 0; i < 1000; ++i)
            EXPECT_FALSE(mal->TasteGehalten("Taste" + std::to_string(i)));
    }
    EXPECT_EQ(zeilen(), static_cast<long>(Malflaeche::GemeldeteTastennamen) + 1);
    EXPECT_THAT(fehler.text(), HasSubstr("TasteGehalten(\"Taste0\"): keine Taste"));
    EXPECT_THAT(fehler.text(), HasSubstr("weitere unbekannte Tastennamen werden nicht gemeldet"));
    // Names told apart by their first bytes: a huge name is kept and shown cut.
    auto andere = NewMalflaeche();
    Fehlerausgabe zweite;
    const std::string lang(100000, 'x');
    EXPECT_FALSE(andere->TasteGehalten(lang));
    EXPECT_FALSE(andere->TasteGehalten(lang + "y"));
    EXPECT_EQ(zweite.text(), "Wirktafel: TasteGehalten(\"" +
                                 lang.substr(0, Malflaeche::GemeldeteTastennamenLaenge) +
                                 "...\"): keine Taste hat diesen Namen. Die Namen stehen in "
                                 "wirktafel/Tasten.h, etwa Tasten::Left oder Tasten::A.\n");
}

#if defined(__unix__) || defined(__APPLE__)
// The board's lines on a standard error that is a pipe without reader, with SIGPIPE at its
// default action: they are dropped and the program goes on, its own std::cerr as before.
TEST(FehlerDeathTest, LinesOnAClosedStandardErrorDoNotEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int rohr[2];
            if (::pipe(rohr) != 0) std::_Exit(3);
            ::close(rohr[0]);
            ::dup2(rohr[1], 2);
            std::signal(SIGPIPE, SIG_DFL);
            Wirktafel wt;
            wt.Mal = NewMalflaeche();
            detail::flaecheVerbinden(wt);
            auto werfer = std::make_shared<Werfer>(std::make_shared<Log>());
            wt.NeuerTastaturEmpfaenger(werfer);
            wt.Mal->TasteRunter({"A"});       // an error of a receiver
            (void)wt.TasteGehalten("Keine");  // a note about a name
            detail::programmAusfuehren(wt, [](Wirktafel&) { throw std::runtime_error("x"); });
            std::_Exit(std::cerr.good() && detail::fehlerGezeigt(wt) ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace wirktafel
