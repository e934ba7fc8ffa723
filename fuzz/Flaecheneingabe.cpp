// Fuzz target: the surface's input handlers with any sequence of pointer, wheel and key events
// over a few overlapping elements, among them circles of the click-tally program.
//
// The input first builds the surface: circles K0, K1, ... whose receiver is the click-tally
// program's MoveYour, and boxes, rectangles, circles, lines and points with receivers of their
// own, at small places where they overlap or at the ends of the 64-bit range. Every receiver
// counts its calls, answers as the input says and may, as the input says, move a figure, add a
// static figure or a new element, or step the zoom while it is called. The wheel goes through
// the real zoom handler, and keyboard receivers may add further keyboard receivers.
//
// Then come the events, in one of two ways the input chooses:
//   - up to three gestures as the Qt layer makes them (Malflaeche.h describes the sequence): a
//     press, up to three drag steps, a release over the surface or elsewhere with the primary
//     or another button, with wheel and key events at any moment;
//   - up to eight calls of any handler, in any order.
// After every event:
//   - Dragging implies Selektiert, and the held element is one of the surface's;
//   - every receiver call was given the position its element's figure had at that moment;
//   - MoveYour's tally: geklickt counts the presses its receiver got, each press drew one square
//     in its circle's row and each release one stroke;
//   - the zoom lies from 0.1 up to below 30, the board's equal to the surface's;
//   - a keyboard receiver heard every key with a name since it was added, and no other.
// With gestures also: no receiver got more releases than presses, for any element, and every
// finished gesture left nothing held. The tally's rows are counted from the figures added since
// the last event, and from all figures again after every gesture and at the end of the input.
//
// One surface serves all inputs: reset after each, and checked to be as a new one before the
// next.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/Pruefhilfen.h"
#include "klickSpur/MoveYour.h"
#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zeigergeste.h"
#include "wirktafel/Zoomregler.h"

namespace {

using namespace wirktafel;
using detail::Flaechenzugang;

[[noreturn]] void fehler(const std::string& was) {
    std::fprintf(stderr, "Flaecheneingabe: %s\n", was.c_str());
    std::abort();
}

// The text line: keeps the last text.
class Textzeile : public KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override { text = t; }
    [[nodiscard]] std::string Text() const override { return text; }
    std::string text;
};

// The zoom field as the toolkit's entry behaves: a changed text calls the handler at once.
class Zoomfeld : public ZoomfeldAnbindung {
public:
    void SetzeText(const std::string& neu) override {
        if (neu == text) return;
        text = neu;
        handler(neu);
    }
    [[nodiscard]] std::string Text() const override { return text; }
    std::function<void(const std::string&)> handler;
    std::string text;
};

class Fenster : public FensterAnbindung {
public:
    void InhaltAuffrischen() override {}
};

// A box figure: the unit tests' own.
using test::Kasten;

struct Lauf;

// The elements' names: the tally's circles K0 to K2, the other elements E0 to E3 and those that
// receivers add, N0 to N9. Each has a slot of its own in the receivers' counts.
constexpr std::size_t hoechstensKreise = 3, hoechstensAndere = 4, hoechstensNeue = 10;
constexpr std::size_t namensplaetze = hoechstensKreise + hoechstensAndere + hoechstensNeue;

// The slot of an element's name; a name that no element has is a finding.
OHNE_ABDECKUNG std::size_t platz(const std::string& name) {
    const auto keinElement = [&] {
        fehler("a receiver was called for " + name + ", which no element is named");
    };
    if (name.size() < 2 || name.size() > 3 || (name.size() == 3 && name[1] == '0')) keinElement();
    std::size_t nummer = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') keinElement();
        nummer = nummer * 10 + static_cast<std::size_t>(name[i] - '0');
    }
    if (name[0] == 'K' && nummer < hoechstensKreise) return nummer;
    if (name[0] == 'E' && nummer < hoechstensAndere) return hoechstensKreise + nummer;
    if (name[0] == 'N' && nummer < hoechstensNeue)
        return hoechstensKreise + hoechstensAndere + nummer;
    keinElement();
    return 0;
}

// A receiver that counts every call by element name, passes it on to an inner receiver (the
// click-tally program's) if it has one, and then does what the input says.
class Zaehlempfaenger : public MausInterface {
public:
    Zaehlempfaenger(Lauf& l, std::shared_ptr<MoveYour> innen_)
        : innen(std::move(innen_)), lauf(l) {}

    bool MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) override;
    bool MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) override;
    bool MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) override;

    // Presses and releases by the slot of the element's name.
    std::array<long, namensplaetze> druecke{};
    std::array<long, namensplaetze> loslassen{};
    std::shared_ptr<MoveYour> innen;

private:
    Lauf& lauf;
};

class Tastenempfaenger : public TastaturInterface {
public:
    explicit Tastenempfaenger(Lauf& l, long schonGezaehlt) : vorHer(schonGezaehlt), lauf(l) {}
    void TasteGedrueckt(const std::string& taste) override;
    long gehoert = 0;
    const long vorHer;  // keys with a name passed on before this receiver was added

private:
    Lauf& lauf;
};

// The board, its surface and its fields: made once, and after every input reset to the state
// of a new one in everything the surface's handlers and the checks can tell apart. A new
// surface per input would cost most of an input's time: its matrix alone is 200 KB.
struct Aufbau {
    Aufbau() {
        tafel.Mal = NewMalflaeche();
        tafel.LabelText = textzeile;
        auto regler = std::make_shared<Zoomregler>(
            *tafel.Mal, zoomfeld,
            std::shared_ptr<FensterAnbindung>(std::shared_ptr<void>(), &fenster));
        zoomfeld->handler = [regler = regler.get()](const std::string& s) { regler->Aendern(s); };
        tafel.Mal->SetzeZoomfeld(std::move(regler));
        textNeu = textzeile->text;
        zoomtextNeu = zoomfeld->text;
    }

    // What a surface keeps that its handlers never read back is left as it is: where the
    // pointer was last seen (only ZeigerX and ZeigerY tell it), the unknown key names already
    // reported (only TasteGehalten), the count of wipes (compared only across one call) and of
    // errors (the receivers here never throw).
    OHNE_ABDECKUNG void zuruecksetzen() {
        Malflaeche& mal = *tafel.Mal;
        auto sperre = mal.Sperren();
        mal.Abwischen();  // the figures, the elements, the drag state and a blank matrix
        mal.Tasteninteressiert.clear();
        mal.Flaecheninteressiert.clear();
        mal.AlleTastenLos();
        for (const Mausknopf knopf : {Mausknopf::Links, Mausknopf::Rechts, Mausknopf::Mitte})
            mal.ZeigerLosgelassen({0, 0}, knopf);
        while (mal.Ereignisse.Holen()) {
        }
        mal.DragX = 0;
        mal.DragY = 0;
        mal.Zoom = 1;
        textzeile->text = textNeu;
        zoomfeld->text = zoomtextNeu;
    }

    // Whether the surface is as a new one in every field the handlers read: checked before
    // every input, so a reset that leaves something behind shows as a finding.
    OHNE_ABDECKUNG void pruefeWieNeu() const {
        const Malflaeche& mal = *tafel.Mal;
        auto sperre = mal.Sperren();
        if (!mal.Objekte.empty() || !mal.Klickbar.empty() || !mal.Tasteninteressiert.empty() ||
            !mal.Flaecheninteressiert.empty()) {
            fehler("the reset surface still has figures, elements or receivers");
        }
        if (mal.Dragging || mal.Selektiert || mal.DragEv || mal.DragX != 0 || mal.DragY != 0)
            fehler("the reset surface still holds an element");
        if (mal.Zoom != 1 || tafel.Zoom.load() != 1.0f || zoomfeld->text != zoomtextNeu)
            fehler("the reset surface's zoom is not a new one's");
        if (textzeile->text != textNeu) fehler("the reset text line is not a new one's");
        if (mal.Ereignisse.Anzahl() != 0) fehler("the reset surface's queue is not empty");
        for (const Mausknopf knopf :
             {Mausknopf::Keiner, Mausknopf::Links, Mausknopf::Rechts, Mausknopf::Mitte}) {
            if (mal.KnopfGehalten(knopf) != (knopf == Mausknopf::Keiner))
                fehler("the reset surface still holds a button");
        }
        for (const char* name : {"A", "7", "Escape", "Return", "Left", "F1", "Tab"}) {
            if (mal.TasteGehalten(name)) fehler("the reset surface still holds a key");
        }
        if (!pruefhilfen::nurNullen(&mal.Matrix->Punkte, sizeof mal.Matrix->Punkte))
            fehler("the reset surface's matrix is not blank");
        if (Flaechenzugang::Fehlerzahl(mal) != 0) fehler("a receiver's call failed");
    }

    Wirktafel tafel;
    std::shared_ptr<Textzeile> textzeile = std::make_shared<Textzeile>();
    std::shared_ptr<Zoomfeld> zoomfeld = std::make_shared<Zoomfeld>();
    Fenster fenster;
    std::string textNeu, zoomtextNeu;
};

struct Lauf {
    Lauf(FuzzedDataProvider& d, Aufbau& a)
        : eingabe(d), aufbau(a), tafel(a.tafel), textzeile(a.textzeile) {
        aufbau.pruefeWieNeu();
    }
    // The surface holds receivers that refer to this run: they go with it.
    ~Lauf() { aufbau.zuruecksetzen(); }
    Lauf(const Lauf&) = delete;
    Lauf& operator=(const Lauf&) = delete;

    FuzzedDataProvider& eingabe;
    Aufbau& aufbau;
    Wirktafel& tafel;
    const std::shared_ptr<Textzeile>& textzeile;
    std::vector<std::shared_ptr<Zaehlempfaenger>> empfaenger;  // [0] serves the tally's circles
    std::vector<std::shared_ptr<Tastenempfaenger>> tastenempfaenger;
    long tastenMitNamen = 0;  // keys with a name that reached taste so far
    std::size_t neueElemente = 0;
    // The tally's rows as counted so far: squares and strokes of the first gezaehlt figures.
    std::size_t gezaehlt = 0;
    std::array<long, hoechstensKreise> quadrate{}, striche{};

    Malflaeche& mal() { return *tafel.Mal; }

    Ganzzahl koordinate() {
        switch (eingabe.ConsumeIntegralInRange(0, 9)) {
            case 0:
                return std::numeric_limits<Ganzzahl>::max() - eingabe.ConsumeIntegralInRange(0, 50);
            case 1:
                return std::numeric_limits<Ganzzahl>::min() + eingabe.ConsumeIntegralInRange(0, 50);
            case 2:
                return eingabe.ConsumeIntegral<Ganzzahl>();
            default:
                return eingabe.ConsumeIntegralInRange<Ganzzahl>(-20, 120);
        }
    }
    // Sizes stay small: drawing a figure costs time in proportion to its size.
    Ganzzahl groesse() { return eingabe.ConsumeIntegralInRange<Ganzzahl>(-5, 40); }

    float zeigerlage() {
        switch (eingabe.ConsumeIntegralInRange(0, 11)) {
            case 0:
                return std::numeric_limits<float>::quiet_NaN();
            case 1:
                return eingabe.ConsumeBool() ? std::numeric_limits<float>::infinity()
                                             : -std::numeric_limits<float>::infinity();
            case 2:
                return eingabe.ConsumeBool() ? 1e30f : -1e30f;
            case 3:
                return eingabe.ConsumeFloatingPoint<float>();
            default:
                return eingabe.ConsumeFloatingPointInRange<float>(-30, 150);
        }
    }
    Zeigerereignis zeiger() { return {zeigerlage(), zeigerlage()}; }

    std::shared_ptr<Geo> figur() {
        const Ganzzahl x = koordinate(), y = koordinate();
        switch (eingabe.ConsumeIntegralInRange(0, 4)) {
            case 0:
                return NewRechteck(x, y, groesse(), groesse());
            case 1:
                return NewKreis(x, y, groesse());
            case 2:
                return NewLinie(x, y, groesse(), groesse());
            case 3:
                return std::make_shared<Punkt>(x, y);
            default:
                return std::make_shared<Kasten>(x, y, groesse(), groesse());
        }
    }

    // What a receiver does while it is called, as the input says; mostly nothing.
    void waehrendDesAufrufs() {
        if (eingabe.remaining_bytes() == 0) return;
        switch (eingabe.ConsumeIntegralInRange(0, 15)) {
            case 0: {
                // Moves some element's figure, maybe the held one.
                const auto& klickbar = mal().Klickbar;
                const auto i = eingabe.ConsumeIntegralInRange<std::size_t>(0, klickbar.size() - 1);
                klickbar[i]->Objekt->Verschieben(koordinate(), koordinate());
                break;
            }
            case 1:
                mal().Hinzu(std::make_shared<Punkt>(koordinate(), koordinate()));
                break;
            case 2:
                if (neueElemente < hoechstensNeue) {
                    const auto& ohr = empfaenger[eingabe.ConsumeIntegralInRange<std::size_t>(
                        1, empfaenger.size() - 1)];
                    mal().NeuesElementHinzu(ohr, "N" + std::to_string(neueElemente++), figur());
                }
                break;
            case 3:
                mal().Zoomfeld->Aendern(eingabe.ConsumeBool() ? "plus" : "minus");
                break;
            default:
                break;
        }
    }
    bool antwort() {
        return eingabe.remaining_bytes() == 0 || eingabe.ConsumeIntegralInRange(0, 7) != 0;
    }

    // The tally's receiver shows which circle was touched last and where, cut to the text
    // line's length.
    OHNE_ABDECKUNG void textPruefen(const std::string& name, Ganzzahl x, Ganzzahl y) {
        const std::string erwartet =
            ("zuletzt " + name + " an " + std::to_string(x) + " " + std::to_string(y))
                .substr(0, maxLaenge);
        if (textzeile->text != erwartet) fehler("the text line does not show " + name);
    }

    // The element of this name must be at (x, y) as the call begins.
    OHNE_ABDECKUNG void lagePruefen(const char* aufruf, const std::string& name, Ganzzahl x,
                                    Ganzzahl y) {
        for (const auto& element : mal().Klickbar) {
            if (element->Name != name) continue;
            if (element->Objekt->GetX() != x || element->Objekt->GetY() != y) {
                fehler(std::string(aufruf) + " of " + name +
                       " was not given its figure's position");
            }
            return;
        }
        fehler(std::string(aufruf) + " for " + name + ", which is no element");
    }
};

bool Zaehlempfaenger::MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) {
    lauf.lagePruefen("press", name, x, y);
    ++druecke[platz(name)];
    if (innen) {
        innen->MitMausAngeklickt(name, x, y);
        lauf.textPruefen(name, x, y);
    }
    lauf.waehrendDesAufrufs();
    return lauf.antwort();
}

bool Zaehlempfaenger::MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) {
    lauf.lagePruefen("release", name, x, y);
    ++loslassen[platz(name)];
    if (innen) innen->MitMausLosgelassen(name, x, y);
    lauf.waehrendDesAufrufs();
    return lauf.antwort();
}

bool Zaehlempfaenger::MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) {
    lauf.lagePruefen("drag step", name, x, y);
    if (innen) {
        innen->MitMausVerschoben(name, x, y);
        lauf.textPruefen(name, x, y);
    }
    lauf.waehrendDesAufrufs();
    return lauf.antwort();
}

void Tastenempfaenger::TasteGedrueckt(const std::string& taste) {
    if (taste.empty()) fehler("a key without a name was passed on");
    ++gehoert;
    if (lauf.tastenempfaenger.size() < 6 && lauf.eingabe.remaining_bytes() > 0 &&
        lauf.eingabe.ConsumeIntegralInRange(0, 7) == 0) {
        // Hears from the next key on: this one is counted already.
        auto neu = std::make_shared<Tastenempfaenger>(lauf, lauf.tastenMitNamen);
        lauf.tastenempfaenger.push_back(neu);
        lauf.mal().NeuerTastaturEmpfaenger(neu);
    }
}

const char* const tastennamen[] = {"A", "7", "Escape", "Return", "Left", "F1", "Tab", "", "ß"};

// Checks what must hold between any two events.
OHNE_ABDECKUNG void zwischendurchPruefen(Lauf& lauf, bool gesten, bool alleZaehlen = false) {
    Malflaeche& mal = lauf.mal();
    auto sperre = mal.Sperren();
    if (mal.Dragging) {
        if (!mal.Selektiert) fehler("Dragging without Selektiert");
        bool dabei = false;
        for (const auto& element : mal.Klickbar) dabei |= element == mal.Selektiert;
        if (!dabei) fehler("the held element is none of the surface's");
    }

    const float zoom = lauf.tafel.Zoom.load();
    if (!(static_cast<double>(zoom) >= 0.1) || !(static_cast<double>(zoom) < 30)) {
        fehler("the zoom left its range");
    }
    if (zoom != mal.Zoom) fehler("the board's and the surface's zoom differ");

    if (gesten) {
        for (const auto& ohr : lauf.empfaenger) {
            for (std::size_t i = 0; i < namensplaetze; ++i) {
                if (ohr->loslassen[i] > ohr->druecke[i])
                    fehler("an element got more releases than presses");
            }
        }
    }

    // The tally: row i belongs to Ki; a press draws a square there, a release a stroke. The
    // figures are counted once each, as they come: a figure that is not an element's never
    // moves (nothing here moves one), and between two events the list only grows. That it
    // does is checked by counting all of them again after every gesture and every input.
    if (alleZaehlen) {
        lauf.quadrate = {};
        lauf.striche = {};
        lauf.gezaehlt = 0;
    } else if (mal.Objekte.size() < lauf.gezaehlt) {
        fehler("figures vanished from the surface");
    }
    const Zaehlempfaenger& kreise = *lauf.empfaenger[0];
    const MoveYour& tally = *kreise.innen;
    const auto kreisZahl = static_cast<std::size_t>(tally.anzahl);
    for (; lauf.gezaehlt < mal.Objekte.size(); ++lauf.gezaehlt) {
        const Geo* const figur = mal.Objekte[lauf.gezaehlt].get();
        const Ganzzahl y = figur->GetY();
        if (y < 5 || (y - 5) % 7 != 0 || static_cast<std::size_t>((y - 5) / 7) >= kreisZahl)
            continue;
        const auto i = static_cast<std::size_t>((y - 5) / 7);
        if (dynamic_cast<const Rechteck*>(figur)) ++lauf.quadrate[i];
        if (dynamic_cast<const Linie*>(figur)) ++lauf.striche[i];
    }
    for (std::size_t i = 0; i < kreisZahl; ++i) {
        const long gedrueckt = kreise.druecke[i];
        if (tally.geklickt[i] != gedrueckt) fehler("the tally of a circle is not its presses");
        if (lauf.quadrate[i] != gedrueckt) fehler("the squares in a row are not its presses");
        if (lauf.striche[i] != kreise.loslassen[i])
            fehler("the strokes in a row are not its releases");
    }

    for (const auto& ohr : lauf.tastenempfaenger) {
        if (ohr->gehoert != lauf.tastenMitNamen - ohr->vorHer) {
            fehler("a keyboard receiver did not hear exactly the keys since it was added");
        }
    }
}

void tasteDruecken(Lauf& lauf) {
    std::string name = lauf.eingabe.ConsumeBool() ? lauf.eingabe.PickValueInArray(tastennamen)
                                                  : lauf.eingabe.ConsumeRandomLengthString(6);
    if (!name.empty()) ++lauf.tastenMitNamen;
    lauf.mal().TasteRunter(Tastenereignis{std::move(name)});
}

void radDrehen(Lauf& lauf) {
    lauf.mal().Gescrollt(Radereignis{lauf.zeigerlage(), lauf.zeigerlage()});
}

// One whole gesture as the window reports it, through the surface's Zeigergeste, with wheel
// and key events among its steps. Now and then its release is lost and shows at the next press.
void geste(Lauf& lauf) {
    FuzzedDataProvider& d = lauf.eingabe;
    Zeigergeste geste(lauf.tafel.Mal);
    const Zeigerknoepfe knopf = d.ConsumeIntegralInRange(0, 3) != 0 ? PrimaerKnopf
                                : d.ConsumeBool()                   ? SekundaerKnopf
                                                                    : Zeigerknoepfe{4};
    geste.Gedrueckt({knopf, knopf, true, lauf.zeiger()});
    // Up to three steps: the first moves the held element from its grab, the next ones from a
    // place it was moved to, the third after a step that may have been a shortcut. Longer drags
    // only repeat these.
    const int schritte = d.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < schritte; ++i) {
        switch (d.ConsumeIntegralInRange(0, 9)) {
            case 0:
                radDrehen(lauf);
                break;
            case 1:
                tasteDruecken(lauf);
                break;
            default:
                geste.Bewegt({0, knopf, d.ConsumeBool(), lauf.zeiger()});
                break;
        }
        zwischendurchPruefen(lauf, true);
    }
    const bool darauf = d.ConsumeIntegralInRange(0, 3) != 0;
    if (d.ConsumeIntegralInRange(0, 7) == 0) {
        // The release never came; the next press of the button shows it, and its release ends
        // that gesture in turn.
        geste.Gedrueckt({knopf, knopf, true, lauf.zeiger()});
        zwischendurchPruefen(lauf, true);
    }
    geste.Losgelassen({knopf, 0, darauf, lauf.zeiger()});
    zwischendurchPruefen(lauf, true, true);
    if (geste.Laeuft()) fehler("a released gesture goes on");
    if (lauf.mal().Dragging) fehler("a finished gesture left an element held");
}

// Any handler of the surface.
void beliebigesEreignis(Lauf& lauf) {
    Malflaeche& mal = lauf.mal();
    FuzzedDataProvider& d = lauf.eingabe;
    switch (d.ConsumeIntegralInRange(0, 8)) {
        case 0:
            mal.Angetippt(lauf.zeiger());
            break;
        case 1:
        case 2:
        case 3:
            mal.Gezogen(lauf.zeiger());
            break;
        case 4:
            mal.ZiehenBeendet();
            break;
        case 5:
            mal.ZiehenAbgebrochen();
            break;
        case 6:
            radDrehen(lauf);
            break;
        case 7:
            tasteDruecken(lauf);
            break;
        default:
            mal.TasteHoch(Tastenereignis{d.ConsumeRandomLengthString(6)});
            break;
    }
    zwischendurchPruefen(lauf, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    static Aufbau aufbau;
    FuzzedDataProvider eingabe(daten, groesse);
    Lauf lauf(eingabe, aufbau);
    const bool gesten = eingabe.ConsumeBool();

    // The tally's circles, as the program places them but at places from the input.
    const auto kreise = eingabe.ConsumeIntegralInRange<Ganzzahl>(1, hoechstensKreise);
    auto tally = std::make_shared<MoveYour>(lauf.tafel, kreise);
    lauf.empfaenger.push_back(std::make_shared<Zaehlempfaenger>(lauf, tally));
    lauf.empfaenger.push_back(std::make_shared<Zaehlempfaenger>(lauf, nullptr));
    lauf.empfaenger.push_back(std::make_shared<Zaehlempfaenger>(lauf, nullptr));
    for (Ganzzahl i = 0; i < kreise; ++i) {
        const Ganzzahl x = lauf.koordinate(), y = lauf.koordinate();
        lauf.tafel.NeuerKreisInteraktiv(lauf.empfaenger[0], kreisName(i), x, y,
                                        eingabe.ConsumeIntegralInRange<Ganzzahl>(0, 25));
    }
    // Other elements, each with one of the other receivers.
    const auto andere = eingabe.ConsumeIntegralInRange<std::size_t>(0, hoechstensAndere);
    for (std::size_t i = 0; i < andere; ++i) {
        const auto& ohr = lauf.empfaenger[1 + static_cast<std::size_t>(eingabe.ConsumeBool())];
        lauf.mal().NeuesElementHinzu(ohr, "E" + std::to_string(i), lauf.figur());
    }
    const int tastaturen = eingabe.ConsumeIntegralInRange(0, 2);
    for (int i = 0; i < tastaturen; ++i) {
        auto ohr = std::make_shared<Tastenempfaenger>(lauf, 0);
        lauf.tastenempfaenger.push_back(ohr);
        lauf.tafel.NeuerTastaturEmpfaenger(ohr);
    }

    // At most this many gestures or events per input: a longer sequence is as well reached
    // from one that leaves the surface in the same state, and each costs redraws. A gesture is
    // up to six handler calls and a grab with its redraws, an event one call.
    const int hoechstensSchritte = gesten ? 3 : 8;
    for (int schritt = 0; schritt < hoechstensSchritte && eingabe.remaining_bytes() > 0;
         ++schritt) {
        if (gesten) {
            switch (eingabe.ConsumeIntegralInRange(0, 5)) {
                case 0:
                    radDrehen(lauf);
                    zwischendurchPruefen(lauf, true);
                    break;
                case 1:
                    tasteDruecken(lauf);
                    zwischendurchPruefen(lauf, true);
                    break;
                default:
                    geste(lauf);
                    break;
            }
        } else {
            beliebigesEreignis(lauf);
        }
    }
    zwischendurchPruefen(lauf, gesten, true);
    return 0;
}
