// The surface's pointer, wheel and key handlers, driven with the sequences the window's Qt layer
// produces for each gesture.
#include <gmock/gmock.h>

#include <atomic>
#include <limits>
#include <optional>
#include <ostream>
#include <thread>

#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zeigergeste.h"

namespace wirktafel {
namespace {

using detail::Flaechenzugang;
using test::Kasten;
using test::Log;
using test::Protokollempfaenger;
using test::Protokollzoomfeld;
using test::Tastenprotokoll;
using test::Zaehlraster;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Pointer positions beyond the range of Ganzzahl are expected to end at these two limits, so 1e30
// becomes groesste and -1e30 becomes kleinste. A NaN is expected to become 0 instead.
constexpr Ganzzahl groesste = std::numeric_limits<Ganzzahl>::max();
constexpr Ganzzahl kleinste = std::numeric_limits<Ganzzahl>::min();
const float nan = std::numeric_limits<float>::quiet_NaN();
const float unendlich = std::numeric_limits<float>::infinity();

// One handler call of a gesture, as the Qt layer makes it.
struct Schritt {
    // Four of these map to one handler call and Zoom writes the surface's zoom directly. Sekundaer
    // is the exception: it goes through a Zeigergeste, because the handlers below that layer take
    // no button.
    enum Art { Ziehen, Ende, Tipp, Sekundaer, Abbruch, Zoom } art;
    float x = 0;
    float y = 0;  // for Zoom, x is the new factor
};
Schritt ziehen(float x, float y) {
    return {Schritt::Ziehen, x, y};
}
Schritt tipp(float x, float y) {
    return {Schritt::Tipp, x, y};
}
Schritt sekundaer(float x, float y) {
    return {Schritt::Sekundaer, x, y};
}
// The factor travels in x and y stays 0, so a zoom step must not be read as a position.
Schritt zoom(float faktor) {
    return {Schritt::Zoom, faktor};
}
// The drag's end and its cancelling take no position, so both steps leave x and y at 0 and one
// constant serves every table row.
const Schritt ende{Schritt::Ende};
const Schritt abbruch{Schritt::Abbruch};

// A box element and how its receiver answers.
struct Element {
    const char* name;
    Ganzzahl x, y, b, h;
    // The answers the element's receiver gives to a press or grab, to a drag step and to a
    // release. By default it agrees to everything, so a row spells out refusals alone.
    bool angeklickt = true;
    bool verschoben = true;
    bool losgelassen = true;
};

// A figure's position. The comparison lets the matchers check whole lists of positions, and the
// output operator makes a mismatch print as coordinates.
struct Lage {
    Ganzzahl x, y;
    friend bool operator==(const Lage&, const Lage&) = default;
    friend std::ostream& operator<<(std::ostream& aus, const Lage& l) {
        return aus << "(" << l.x << ", " << l.y << ")";
    }
};

struct Ablauf {
    const char* name;
    std::vector<Element> elemente;
    std::vector<Schritt> schritte;
    Log erwartet;             // the receivers' calls, in order
    // Same order and same length as elemente, since it is compared with the positions of all
    // figures at once.
    std::vector<Lage> lagen;  // where each element ends up
    // An accepted ZiehenBeendet still leaves Dragging true. The tap that follows, or
    // ZiehenAbgebrochen, clears it, so a row that stops after the end step expects true.
    bool haeltNoch;           // Dragging at the end
    int neuZeichnungen;       // full redraws made by the handlers
};

// GoogleTest finds this through the type's namespace when it prints the parameter. Without it the
// failure text would show the struct's raw bytes.
void PrintTo(const Ablauf& a, std::ostream* aus) {
    *aus << a.name;
}

// A surface with the elements added in order; counts only the refreshes made after that.
struct Aufbau {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    std::shared_ptr<Zaehlraster> raster = std::make_shared<Zaehlraster>();
    // One log shared by all receivers, so the expected list also fixes the order of calls across
    // different elements.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Parallel to the elements passed in: figuren[i] and empfaenger[i] belong to elemente[i],
    // which lets a test change one figure or one receiver's answers in mid-gesture.
    std::vector<std::shared_ptr<Kasten>> figuren;
    std::vector<std::shared_ptr<Protokollempfaenger>> empfaenger;

    explicit Aufbau(const std::vector<Element>& elemente) {
        for (const Element& e : elemente) {
            auto figur = std::make_shared<Kasten>(e.x, e.y, e.b, e.h);
            auto ohr = std::make_shared<Protokollempfaenger>(log);
            ohr->erlaubtAngeklickt = e.angeklickt;
            ohr->erlaubtVerschoben = e.verschoben;
            ohr->erlaubtLosgelassen = e.losgelassen;
            mal->NeuesElementHinzu(ohr, e.name, figur);
            figuren.push_back(figur);
            empfaenger.push_back(ohr);
        }
        // Has to come after the loop: the expected count is 0 for a plain tap, so a refresh caused
        // by adding an element must not reach the counter.
        mal->SetzeRaster(raster);
    }

    // Plays one step against the surface on the calling thread. For a Zoom step ev carries the
    // factor as its X, which does no harm because that case does not use ev.
    void ausfuehren(const Schritt& s) {
        const Zeigerereignis ev{s.x, s.y};
        switch (s.art) {
            case Schritt::Ziehen:
                mal->Gezogen(ev);
                break;
            case Schritt::Ende:
                mal->ZiehenBeendet();
                break;
            case Schritt::Tipp:
                mal->Angetippt(ev);
                break;
            case Schritt::Sekundaer: {
                // A tap with the secondary button, as the window gives it.
                Zeigergeste geste(mal);
                // The gesture object is made anew for this step, so press and release form a
                // complete tap and nothing of it carries over to the next step.
                geste.Gedrueckt({SekundaerKnopf, SekundaerKnopf, true, ev});
                geste.Losgelassen({SekundaerKnopf, 0, true, ev});
                break;
            }
            case Schritt::Abbruch:
                mal->ZiehenAbgebrochen();
                break;
            case Schritt::Zoom:
                // Written past the handlers, so it adds no refresh of its own and leaves a running
                // drag in place. That is how a row changes the scale between a drag step and the
                // drag's end.
                mal->Zoom = s.x;
                break;
        }
    }

    // Reads the figures themselves, not the log, so it shows where they are now. The log shows
    // where they were when a receiver was called.
    std::vector<Lage> lagen() const {
        std::vector<Lage> l;
        for (const auto& f : figuren) l.push_back({f->GetX(), f->GetY()});
        return l;
    }
};

class Zeigerablauf : public testing::TestWithParam<Ablauf> {};

// The redraw counts in the table add up from one each for an accepted grab, an accepted step and
// an accepted end; taps, misses and refusals cost none. A grab, two steps and an end give 4, and
// the same grab with one step and a refused end gives 2.
TEST_P(Zeigerablauf, TellsTheReceiversMovesTheFiguresAndRedrawsAsTheDragStateSays) {
    const Ablauf& a = GetParam();
    Aufbau t(a.elemente);
    for (const Schritt& s : a.schritte) t.ausfuehren(s);

    EXPECT_THAT(*t.log, ElementsAreArray(a.erwartet)) << a.name;
    EXPECT_THAT(t.lagen(), ElementsAreArray(a.lagen)) << a.name;
    EXPECT_EQ(t.mal->Dragging, a.haeltNoch) << a.name;
    EXPECT_EQ(t.raster->auffrischungen, a.neuZeichnungen) << a.name;
}

// Covers 100 to 120 in both directions. A tap at x = 121 is therefore the nearest miss on the
// right.
const Element A{"A", 100, 100, 20, 20};
const Element B{"B", 110, 110, 20, 20};  // overlaps A from (110, 110) to (120, 120)
// Shares no point with A or B, so a call to its receiver after a drag of A shows that A is no
// longer held.
const Element fern{"F", 200, 200, 20, 20};

// Works on a copy of the element, so the shared constants keep their agreeing answers for the
// other rows.
Element mit(Element e, bool angeklickt, bool verschoben, bool losgelassen) {
    e.angeklickt = angeklickt;
    e.verschoben = verschoben;
    e.losgelassen = losgelassen;
    return e;
}

// Positions follow from the grab's offset in surface points. With a grab at (105, 105) the offset
// is (5, 5), and an end after zoom 2 with the last step at (125, 125) gives 125 / 2 = 62, less 5,
// so 57. The log still says 120 there, because the receiver is asked before the figure is set. The
// row with P uses a box of size 0, which contains just its own corner: (21, 9) halves to (10, 4)
// and hits, while (22, 9) gives 11 and (21, 10) gives 5, both misses.
INSTANTIATE_TEST_SUITE_P(
    Malflaeche, Zeigerablauf,
    testing::Values(
        Ablauf{"KlickMeldetDrueckenUndLoslassenMitDerFigurenlage",
               {A},
               {tipp(117.9f, 103.2f)},
               {"angeklickt A 100 100", "losgelassen A 100 100"},
               {{100, 100}},
               false,
               0},
        Ablauf{"KlickDanebenMeldetNichts", {A}, {tipp(121, 110)}, {}, {{100, 100}}, false, 0},
        Ablauf{"ZiehenUndLoslassenUeberDerFlaecheMeldetEinDrueckenUndEinLoslassen",
               {A},
               {ziehen(105, 108), ziehen(115, 110), ziehen(135, 150), ende, tipp(135, 150)},
               // Each step tells the position before it; the figure keeps the grab's offset.
               {"angeklickt A 100 100", "verschoben A 100 100", "verschoben A 110 102",
                "losgelassen A 130 142"},
               {{130, 142}},
               false,
               4},
        Ablauf{"UeberlappendeElementeTippTrifftDasZuletztHinzugefuegte",
               {A, B},
               {tipp(115, 115)},
               {"angeklickt B 110 110", "losgelassen B 110 110"},
               {{100, 100}, {110, 110}},
               false,
               0},
        Ablauf{"UeberlappendeElementeZiehenGreiftDasZuerstHinzugefuegte",
               {A, B},
               {ziehen(115, 115), ziehen(125, 125), ende, tipp(125, 125)},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 110 110"},
               {{110, 110}, {110, 110}},
               false,
               3},
        Ablauf{"AbgelehntesGreifenFragtBeiJedemSchrittNeuUndDerTippZaehltAlsKlick",
               {mit(A, false, true, true)},
               {ziehen(105, 105), ziehen(106, 106), ende, tipp(106, 106)},
               {"angeklickt A 100 100", "angeklickt A 100 100", "angeklickt A 100 100",
                "losgelassen A 100 100"},
               {{100, 100}},
               false,
               0},
        Ablauf{"AbgelehnterSchrittLaesstDieFigurStehenUndDasEndeSetztSieAufDenGriff",
               {mit(A, true, false, true)},
               {ziehen(105, 105), ziehen(125, 125), ende, tipp(125, 125)},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 100 100"},
               {{100, 100}},
               false,
               2},
        Ablauf{"AbgelehntesLoslassenLaesstDieFigurOhneNeuzeichnungUndHaeltBisZumTipp",
               {mit(A, true, true, false)},
               {ziehen(105, 105), ziehen(125, 105), ende},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 120 100"},
               {{120, 100}},
               true,
               2},
        Ablauf{"TippNachDemZiehenBeendetNurDasHalten",
               {A},
               {ziehen(105, 105), ende, tipp(105, 105), tipp(105, 105)},
               {"angeklickt A 100 100", "losgelassen A 100 100", "angeklickt A 100 100",
                "losgelassen A 100 100"},
               {{100, 100}},
               false,
               2},
        Ablauf{"ZiehenVonLeererFlaecheGreiftBeimErstenSchrittUeberDemElement",
               {A},
               {ziehen(50, 50), ziehen(90, 105), ziehen(102, 106), ziehen(112, 116), ende,
                tipp(112, 116)},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 110 110"},
               {{110, 110}},
               false,
               3},
        Ablauf{"ZiehenOhneTrefferUndLoslassenUeberDemElementIstEinKlick",
               {A},
               {ziehen(50, 50), ziehen(60, 60), ende, tipp(110, 110)},
               {"angeklickt A 100 100", "losgelassen A 100 100"},
               {{100, 100}},
               false,
               0},
        Ablauf{"AusserhalbLosgelassenHaeltNichtFest",
               {A, fern},
               // Released outside: no tap, so the drag's end gives up the holding. The next
               // click is a click, and a drag on empty surface moves nothing.
               {ziehen(105, 105), ziehen(-50, 600), ende, abbruch, tipp(210, 210), ziehen(300, 300),
                ziehen(350, 350), ende, abbruch},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A -55 595",
                "angeklickt F 200 200", "losgelassen F 200 200"},
               {{-55, 595}, {200, 200}},
               false,
               3},
        Ablauf{"MitAndererTasteGezogenHaeltNichtFestUndDerNaechsteZugGreiftNeu",
               {A, fern},
               {ziehen(105, 105), ziehen(125, 125), ende, abbruch, ziehen(205, 205),
                ziehen(215, 205), ende, tipp(215, 205)},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 120 120",
                "angeklickt F 200 200", "verschoben F 200 200", "losgelassen F 210 200"},
               {{120, 120}, {210, 200}},
               false,
               6},
        Ablauf{"AbbruchOhneGehaltenesElementUndEndeOhneGriffBewirkenNichts",
               {A},
               {ende, abbruch, ziehen(50, 50), ende, abbruch},
               {},
               {{100, 100}},
               false,
               0},
        Ablauf{"SekundaererTippBewirktNichts",
               {A},
               {sekundaer(110, 110), ziehen(105, 105), sekundaer(105, 105)},
               {"angeklickt A 100 100"},
               {{100, 100}},
               true,
               1},
        Ablauf{"DasEndeSetztDieFigurAufDenLetztenSchrittBeimJetzigenZoom",
               {A},
               {ziehen(105, 105), ziehen(125, 125), zoom(2), ende},
               {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 120 120"},
               {{57, 57}},
               true,
               3},
        Ablauf{"BeiZoomZweiIstDerZeigerBei21Und9DerPunkt10Und4",
               {Element{"P", 10, 4, 0, 0}},
               {zoom(2), tipp(21, 9), tipp(22, 9), tipp(21, 10)},
               {"angeklickt P 10 4", "losgelassen P 10 4"},
               {{10, 4}},
               false,
               0}),
    [](const testing::TestParamInfo<Ablauf>& fall) { return std::string(fall.param.name); });

// Answers false to IstEnthalten and remembers the point it was asked about.
class Sonde : public Punkt {
public:
    // Refusing the hit keeps the handlers from going on to the receiver, so a call leaves nothing
    // behind but the point. The field is mutable because the hit test is const.
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override {
        gefragt = Lage{x, y};
        return false;
    }
    // Empty until the surface asks. An empty value compares unequal to any Lage, so a handler that
    // asks about no point fails the test as well.
    mutable std::optional<Lage> gefragt;
};

TEST(Malflaeche, PointUnderThePointerIsThePositionDividedByTheZoomInFloatTruncatedTowardZero) {
    struct Fall {
        float zoom, x, y;
        Lage punkt;
    };
    // Truncation toward zero is what separates -1.5 to -1 from rounding down to -2, and 2.9 / 1.5
    // = 1.93 to 1 from rounding to 2. The row at 29.9 gives -13.4 and 13.4, which become -13 and
    // 13.
    const Fall faelle[] = {
        {2, 21, 9, {10, 4}},
        {1, -0.5f, -1.5f, {0, -1}},
        {1, 0.99f, -0.99f, {0, 0}},
        {1.5f, 2.9f, 1.4f, {1, 0}},
        // In float 11 / 1.1 is 10 and 1 / 0.1 is 10; in double both fall just below.
        {1.1f, 11, 22, {10, 20}},
        {0.1f, 1, -2, {10, -20}},
        {29.9f, -400, 400, {-13, 13}},
        {1, nan, unendlich, {0, groesste}},
        {1, -1e30f, 1e30f, {kleinste, groesste}},
        {0.1f, -unendlich, nan, {kleinste, 0}},
    };
    for (const Fall& f : faelle) {
        auto mal = NewMalflaeche();
        auto sonde = std::make_shared<Sonde>();
        mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(std::make_shared<Log>()), "S",
                               sonde);
        mal->Zoom = f.zoom;
        mal->Angetippt({f.x, f.y});
        EXPECT_EQ(sonde->gefragt, f.punkt)
            << "tap at zoom " << f.zoom << ", (" << f.x << ", " << f.y << ")";
        // Without the reset, a drag step that asked nothing would pass on the point left over from
        // the tap.
        sonde->gefragt.reset();
        mal->Gezogen({f.x, f.y});
        EXPECT_EQ(sonde->gefragt, f.punkt)
            << "drag step at zoom " << f.zoom << ", (" << f.x << ", " << f.y << ")";
    }
}

TEST(Malflaeche, AfterAnAcceptedDragStepTheElementShowsOnlyAtItsNewPlace) {
    Aufbau t({A});
    // A static point on one of A's old corners stays, as it is drawn again at every redraw.
    t.mal->Hinzu(std::make_shared<Punkt>(120, 120));
    t.mal->Gezogen({105, 105});
    // The grab at (105, 105) leaves an offset of (5, 5), so this step puts the box at (150, 130)
    // and its far corner at (170, 150).
    t.mal->Gezogen({155, 135});
    const auto& m = *t.mal->Matrix;
    // Three corners, not four: the fourth, (120, 120), is where the static point lies, and that
    // one has to stay set.
    for (const Lage alt : {Lage{100, 100}, Lage{120, 100}, Lage{100, 120}}) {
        EXPECT_FALSE(m.IstGesetzt(alt.x, alt.y)) << "old corner " << alt;
    }
    EXPECT_TRUE(m.IstGesetzt(120, 120)) << "the static point";
    for (const Lage neu : {Lage{150, 130}, Lage{170, 130}, Lage{150, 150}, Lage{170, 150}}) {
        EXPECT_TRUE(m.IstGesetzt(neu.x, neu.y)) << "new corner " << neu;
    }
}

TEST(Malflaeche, TapNeitherRedrawsNorReplacesTheMatrix) {
    Aufbau t({A});
    const auto vorher = t.mal->Matrix;
    t.mal->Angetippt({110, 110});
    // Compares the pointers and not the pixels, so a redraw that put an identical picture into a
    // new matrix would be noticed too.
    EXPECT_EQ(t.mal->Matrix, vorher);
    EXPECT_EQ(t.raster->auffrischungen, 0);
    EXPECT_THAT(*t.log, ElementsAre("angeklickt A 100 100", "losgelassen A 100 100"));
}

TEST(Malflaeche, GrabRecordsTheHeldElementItsOffsetAndTheEvent) {
    Aufbau t({A, B});
    // The point lies in A and in B, and a drag takes the element added first. The offset is the
    // point less A's corner: 113 - 100 = 13 and 117 - 100 = 17.
    t.mal->Gezogen({113, 117});
    EXPECT_TRUE(t.mal->Dragging);
    ASSERT_NE(t.mal->Selektiert, nullptr);
    EXPECT_EQ(t.mal->Selektiert->Name, "A");
    EXPECT_EQ(t.mal->DragX, 13);
    EXPECT_EQ(t.mal->DragY, 17);
    ASSERT_TRUE(t.mal->DragEv.has_value());
    EXPECT_EQ(t.mal->DragEv->X, 113);
    EXPECT_EQ(t.mal->DragEv->Y, 117);

    // A refused step keeps the event of the grab; an accepted one replaces it.
    t.empfaenger[0]->erlaubtVerschoben = false;
    t.mal->Gezogen({150, 150});
    EXPECT_EQ(t.mal->DragEv->X, 113);
    t.empfaenger[0]->erlaubtVerschoben = true;
    t.mal->Gezogen({160, 150});
    EXPECT_EQ(t.mal->DragEv->X, 160);

    // The drag's end without a tap gives up the holding but keeps the rest for inspection.
    t.mal->ZiehenBeendet();
    // ZiehenBeendet alone leaves Dragging set for the tap that may follow, so this second call is
    // what clears it.
    t.mal->ZiehenAbgebrochen();
    EXPECT_FALSE(t.mal->Dragging);
    EXPECT_EQ(t.mal->Selektiert->Name, "A");
    EXPECT_EQ(t.mal->DragX, 13);
}

// A gesture's first step, with the press it began with: the press decides what is grabbed,
// however far the step went, and the element goes at once to the step less the offset from the
// press. Only a press on no element lets the step's own point decide.
TEST(Malflaeche, AFirstStepFromAPressGrabsWhatLiesUnderThePressAndPutsItUnderTheStep) {
    struct Fall {
        const char* name;
        std::vector<Element> elemente;
        // Listed in the order they happen, press first. Gezogen takes them the other way round,
        // step first and press second.
        Zeigerereignis druck, ev;
        Log erwartet;
        std::vector<Lage> lagen;
        bool haelt;
    };
    // Refuses the grab and would agree to the rest.
    const Element abweisend{"A", 100, 100, 20, 20, false};
    // In the first row the press is 5 right of and 5 below A's corner, so the step (180, 140) puts
    // A at (175, 135). In the overlap row the offset is 15, and 300 - 15 = 285. In the third row
    // (125, 125) lies past A's edge at 120 and inside B, so B is grabbed with offset 15 at the
    // step itself and does not move. In the fourth B also lies under the step, yet its receiver
    // must not be asked, since the press did hit an element.
    const std::vector<Fall> faelle{
        {"PressOnAStepFarOff",
         {A},
         {105, 105},
         {180, 140},
         {"angeklickt A 100 100"},
         {{175, 135}},
         true},
        {"PressWhereAAndBOverlapTakesAAddedFirst",
         {A, B},
         {115, 115},
         {300, 300},
         {"angeklickt A 100 100"},
         {{285, 285}, {110, 110}},
         true},
        {"PressOnEmptySurfaceStepOnBTakesBWhereTheStepIs",
         {A, B},
         {50, 50},
         {125, 125},
         {"angeklickt B 110 110"},
         {{100, 100}, {110, 110}},
         true},
        {"PressOnARefusingElementIsNotMadeUpForAtTheStep",
         {abweisend, B},
         {105, 105},
         {125, 125},
         {"angeklickt A 100 100"},
         {{100, 100}, {110, 110}},
         false},
        {"PressAndStepOnEmptySurface", {A}, {50, 50}, {300, 300}, {}, {{100, 100}}, false},
    };
    for (const Fall& f : faelle) {
        Aufbau t(f.elemente);
        // Taken after the elements are in place, so the difference below counts the redraws of
        // this one step.
        const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*t.mal);
        t.mal->Gezogen(f.ev, f.druck);
        EXPECT_THAT(*t.log, ElementsAreArray(f.erwartet)) << f.name;
        EXPECT_EQ(t.lagen(), f.lagen) << f.name;
        EXPECT_EQ(t.mal->Dragging, f.haelt) << f.name;
        EXPECT_LE(Flaechenzugang::VolleNeuzeichnungen(*t.mal) - vorher, 1u)
            << f.name << ": a grab costs one full redraw at most, its jump included";
        // The remaining checks read DragEv and end the drag, which makes sense only if something
        // is held.
        if (!f.haelt) continue;
        ASSERT_TRUE(t.mal->DragEv.has_value()) << f.name;
        EXPECT_EQ(t.mal->DragEv->X, f.ev.X) << f.name << ": the step is the last accepted one";
        // The drag's end puts the element where the step already put it.
        t.mal->ZiehenBeendet();
        EXPECT_EQ(t.lagen(), f.lagen) << f.name << ", after the drag's end";
        const auto& m = *t.mal->Matrix;
        // Each position is the figure's own corner, which a box draws. Finding it set shows that
        // the single redraw came after the jump and not before it.
        for (const Lage l : f.lagen)
            EXPECT_TRUE(m.IstGesetzt(l.x, l.y)) << f.name << ": a corner at " << l;
    }

    // While an element is held the press plays no part: the step is an ordinary one.
    Aufbau t({A});
    t.mal->Gezogen({105, 105});
    // The offset is still (5, 5) from the grab, so the element goes to 150 - 5 = 145. Had the
    // press at (300, 300) counted, the position would differ.
    t.mal->Gezogen({150, 150}, {300, 300});
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{145, 145}}));
    EXPECT_THAT(*t.log, ElementsAre("angeklickt A 100 100", "verschoben A 100 100"));

    // A receiver that moves its figure while asked about the grab: the offset is taken from the
    // press after it answered.
    Aufbau r({A});
    // Reacts to the grab alone. The press has already hit A at its old place when x changes to 40,
    // so the offset becomes 105 - 40 = 65 across and stays 5 down.
    r.empfaenger[0]->waehrend = [&](const std::string& was) {
        if (was == "angeklickt") r.figuren[0]->SetX(40);
    };
    r.mal->Gezogen({180, 140}, {105, 105});
    EXPECT_EQ(r.mal->DragX, 105 - 40);
    EXPECT_EQ(r.lagen(), (std::vector<Lage>{{180 - 65, 140 - 5}}));
}

TEST(Malflaeche, OffsetAtTheGrabIsTakenAfterTheReceiverHasAnswered) {
    // The receiver changes the zoom and moves the figure while it is asked about the grab.
    Aufbau t({A});
    // The early return matters: on the later drag step the receiver must leave zoom and figure
    // alone, or the result would no longer show the offset taken at the grab.
    t.empfaenger[0]->waehrend = [&](const std::string& was) {
        if (was != "angeklickt") return;
        t.mal->Zoom = 2;
        t.figuren[0]->SetX(40);
    };
    t.mal->Gezogen({110, 110});
    // The event is converted again with the new zoom: 110 / 2 = 55, less the new x of 40, gives
    // 15. Downwards 55 - 100 gives -45, so a negative offset is legal when the figure ends up
    // beyond the pointer.
    EXPECT_EQ(t.mal->DragX, 55 - 40);
    EXPECT_EQ(t.mal->DragY, 55 - 100);
    t.mal->Gezogen({130, 130});
    // At zoom 2 the step (130, 130) is the point (65, 65). Less the offset (15, -45) that is (50,
    // 110).
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{65 - 15, 65 + 45}}));
}

TEST(Malflaeche, TapReadsTheFigurePositionAgainBeforeTheRelease) {
    Aufbau t({A});
    t.empfaenger[0]->waehrend = [&](const std::string& was) {
        // Moves the figure between the two calls of one tap. The release must report 100 + 3 and
        // 100 - 4, not the position read for the press.
        if (was == "angeklickt") t.figuren[0]->Verschieben(3, -4);
    };
    t.mal->Angetippt({110, 110});
    EXPECT_THAT(*t.log, ElementsAre("angeklickt A 100 100", "losgelassen A 103 96"));
}

TEST(Malflaeche, PointerFarOutsideMovesTheFigureWithWrapAroundAndNoOverflow) {
    Aufbau t({Element{"A", 0, 0, 10, 10}});
    t.mal->Gezogen({5, 5});
    t.mal->Gezogen({1e30f, -1e30f});
    // The pointer is first limited to (groesste, kleinste), then the offset of 5 is taken off.
    // kleinste - 5 wraps to groesste - 4, which is the value the log expects further down. Written
    // as a plain signed subtraction it would be undefined behaviour, hence differenz.
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{groesste - 5, differenz(kleinste, 5)}}));
    t.mal->Gezogen({nan, unendlich});
    // NaN counts as 0, so x becomes 0 - 5, while the infinite y ends at the limit before the
    // offset is taken off.
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{-5, groesste - 5}}));
    t.mal->ZiehenBeendet();
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{-5, groesste - 5}}));
    // A figure out at the very end of the range is hit and grabbed like any other.
    t.mal->ZiehenAbgebrochen();
    t.figuren[0]->SetX(groesste - 5);
    t.mal->Zoom = 0.1f;
    // Asks about the point (kleinste, groesste). The expected log has no entry for this step: a
    // box that starts 5 before the upper limit must not be found at the lower one, although it is
    // 10 wide.
    t.mal->Gezogen({-unendlich, unendlich});
    t.figuren[0]->SetY(kleinste);
    // Asks about (groesste, kleinste), which is inside: x lies 5 right of the box's left edge and
    // y is exactly its upper edge.
    t.mal->Angetippt({unendlich, -unendlich});
    const std::string weit = std::to_string(groesste - 5);
    const std::string tief = std::to_string(kleinste);
    EXPECT_THAT(*t.log, ElementsAre("angeklickt A 0 0", "verschoben A 0 0",
                                    "verschoben A " + weit + " " + std::to_string(groesste - 4),
                                    "losgelassen A -5 " + weit, "angeklickt A " + weit + " " + tief,
                                    "losgelassen A " + weit + " " + tief));
}

// Receivers that add figures and elements, and ask the surface, while they are called.
TEST(Malflaeche, ReceiverMayAddFiguresAndElementsFromInsideItsCalls) {
    Aufbau t({A, B});
    int aufrufe = 0;
    for (const auto& ohr : t.empfaenger) {
        // The callback is stored in the receiver itself. A shared pointer captured there would
        // make the receiver own itself and never be freed.
        std::weak_ptr<Protokollempfaenger> selbst = ohr;
        ohr->waehrend = [&, selbst](const std::string&) {
            ++aufrufe;
            // The height follows the call count, so the fifth and last call draws its rectangle at
            // y = 50, the pixel checked at the end.
            t.mal->NeuesRechteck(300, 10 * aufrufe, 5, 5);
            // Large enough to lie under every pointer position used below. A search that went on
            // into elements added during its own calls would hit one and add an extra entry to the
            // log.
            t.mal->NeuesElementHinzu(selbst.lock(), "neu",
                                     std::make_shared<Kasten>(0, 0, 500, 500));
            // Each call adds one element to the two from the start, and it has to be in the list
            // already while the receiver is still running.
            EXPECT_EQ(t.mal->Klickbar.size(), static_cast<std::size_t>(2 + aufrufe));
        };
    }
    t.mal->Angetippt({115, 115});  // B, added last of the two, then the search stops
    t.mal->Gezogen({115, 115});    // grabs A: the new elements came after it
    t.mal->Gezogen({125, 115});
    t.mal->ZiehenBeendet();
    // Ends the holding and tells nobody. The five calls are press and release of B, then grab,
    // step and release of A.
    t.mal->Angetippt({125, 115});

    EXPECT_THAT(*t.log,
                ElementsAre("angeklickt B 110 110", "losgelassen B 110 110", "angeklickt A 100 100",
                            "verschoben A 100 100", "losgelassen A 110 100"));
    // Five calls leave 2 + 5 = 7 elements and 5 static rectangles.
    EXPECT_EQ(aufrufe, 5);
    EXPECT_EQ(t.mal->Klickbar.size(), 7u);
    EXPECT_EQ(t.mal->Objekte.size(), 5u);
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{110, 100}, {110, 110}}));
    EXPECT_TRUE(t.mal->Matrix->IstGesetzt(300, 50)) << "the last rectangle is drawn";
}

TEST(Malflaeche, ElementsAddedWhileTheUserDragsAllArriveAndTheDragGoesOn) {
    Aufbau t({A});
    auto log = std::make_shared<Log>();
    constexpr int anzahl = 200;
    // Holds the program thread back until this one is ready to drag, so that the additions and the
    // drag overlap as far as possible.
    std::atomic<bool> los = false;
    std::thread programm([&] {
        while (!los.load()) std::this_thread::yield();
        auto ohr = std::make_shared<Protokollempfaenger>(log);
        for (int i = 0; i < anzahl; ++i) {
            // Single points in column 300, while the drag stays between x = 105 and x = 154. None
            // of them can be hit, so the receiver P has no reason to be called.
            t.mal->NeuesElementHinzu(ohr, "P", std::make_shared<Kasten>(300, i, 0, 0));
            t.mal->NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "T"));
        }
    });
    los = true;
    t.mal->Gezogen({105, 105});
    for (int i = 1; i <= anzahl; ++i) {
        // The offset is wherever i % 50 puts the pointer. At the last step i is 200 and the
        // remainder 0, so the pointer is back at (105, 105) and A ends where it began, at (100,
        // 100).
        t.mal->Gezogen({105.0f + static_cast<float>(i % 50), 105});
        t.mal->taste({"X"});
    }
    t.mal->ZiehenBeendet();
    t.mal->Angetippt({105, 105});
    programm.join();

    // Taken after the join, when all additions are in. It is held to the end of the test while the
    // surface's lists and drag state are read.
    auto lock = t.mal->Sperren();
    EXPECT_EQ(t.mal->Klickbar.size(), 1u + anzahl);
    EXPECT_EQ(t.mal->Tasteninteressiert.size(), static_cast<std::size_t>(anzahl));
    EXPECT_EQ(t.lagen(), (std::vector<Lage>{{100, 100}}));
    EXPECT_FALSE(t.mal->Dragging);
    // The drag only ever told A's receiver.
    EXPECT_EQ(t.log->front(), "angeklickt A 100 100");
    EXPECT_EQ(t.log->back(), "losgelassen A 100 100");
}

// The wheel.

TEST(Malflaeche, WheelAwayFromTheUserZoomsOutAndEverythingElseZoomsInOneStepAtATime) {
    struct Fall {
        const char* name;
        float dx, dy;
        const char* text;
    };
    // The expected rule is a positive dy for minus and everything else for plus. A comparison with
    // NaN is false, so it falls to plus, and dx plays no part even when dy is 0.
    const Fall faelle[] = {
        {"one notch away", 0, 10, "minus"},
        {"one notch towards", 0, -10, "plus"},
        {"three notches away", 0, 30, "minus"},
        {"a fraction of a notch away", 0, 1e-6f, "minus"},
        {"with Shift, reported sideways", 10, 0, "plus"},
        {"with Shift the other way", -10, 0, "plus"},
        {"no vertical turn", 0, 0, "plus"},
        {"not a number", 0, nan, "plus"},
        {"infinitely far away", 0, unendlich, "minus"},
    };
    for (const Fall& f : faelle) {
        Aufbau t({A});
        auto feld = std::make_shared<Protokollzoomfeld>();
        test::zoomreglerEinsetzen(*t.mal, feld);
        t.mal->Gescrollt({f.dx, f.dy});
        // One step of 0.1 from 1, whatever the size of the turn; the field shows the zoom, not
        // the wheel's word.
        const float zoom = test::zoomNachRad(f.text);
        EXPECT_EQ(t.mal->Zoom, zoom) << f.name;
        // Each also holds for an empty list, so the field's text is checked separately afterwards.
        EXPECT_THAT(feld->geschrieben, Each(zoomText(zoom))) << f.name;
        EXPECT_EQ(feld->Text(), zoomText(zoom)) << f.name;
    }
}

TEST(Malflaeche, WheelLeavesTheDragStateAlone) {
    Aufbau t({A});
    // The zoom's owner writes the surface's zoom, under the lock the wheel already holds.
    test::zoomreglerEinsetzen(*t.mal, std::make_shared<Protokollzoomfeld>());
    // The offset (5, 6) is kept in surface points. The wheel must not convert it to the new scale,
    // nor touch the stored event.
    t.mal->Gezogen({105, 106});
    t.mal->Gescrollt({0, 10});
    EXPECT_EQ(t.mal->Zoom, 0.9f);
    EXPECT_TRUE(t.mal->Dragging);
    EXPECT_EQ(t.mal->Selektiert->Name, "A");
    EXPECT_EQ(t.mal->DragX, 5);
    EXPECT_EQ(t.mal->DragY, 6);
    EXPECT_EQ(t.mal->DragEv->X, 105);
}

TEST(Malflaeche, WheelWithoutAZoomFieldChangesNothing) {
    Aufbau t({A});
    // No field has been installed here, unlike in the tests above. Both directions are tried
    // because they take different ways to a new zoom.
    t.mal->Gescrollt({0, 10});
    t.mal->Gescrollt({0, -10});
    EXPECT_EQ(t.mal->Zoom, 1.0f);
    EXPECT_THAT(*t.log, IsEmpty());
}

// Keys.

TEST(Malflaeche, KeyDownAndTasteTellEveryKeyboardReceiverInTheOrderAdded) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    mal->taste({"Q"});  // nobody listens yet
    mal->TasteRunter({"W"});
    mal->NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "1"));
    // A null receiver is dropped and not stored, which the size of 2 at the end confirms.
    mal->NeuerTastaturEmpfaenger(nullptr);
    mal->NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "2"));
    mal->TasteRunter({"A"});
    mal->taste({"Escape"});
    mal->taste({""});  // a key without a name
    EXPECT_THAT(*log, ElementsAre("1:A", "2:A", "1:Escape", "2:Escape"));
    EXPECT_EQ(mal->Tasteninteressiert.size(), 2u);
}

TEST(Malflaeche, KeyUpOfAKeyNotHeldPassesNothingOn) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    mal->NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "1"));
    mal->TasteHoch({"A"});
    // Shows that the receiver is registered and can be reached, so the missing entry for A comes
    // from the key-up call and not from a receiver nobody calls.
    mal->taste({"Z"});
    EXPECT_THAT(*log, ElementsAre("1:Z")) << "only taste reached the receiver";
}

TEST(Malflaeche, KeyboardReceiverAddedDuringAKeyHearsFromTheNextKeyOn) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    auto erster = std::make_shared<Tastenprotokoll>(log, "1");
    // Adds to the list of receivers while the surface is passing a key on to it. The test for A
    // also keeps the B that follows from adding a third receiver.
    erster->waehrend = [&](const std::string& taste) {
        if (taste == "A") mal->NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "2"));
    };
    mal->NeuerTastaturEmpfaenger(erster);
    mal->taste({"A"});
    mal->taste({"B"});
    // The missing 2:A is the point: the new receiver must not hear the key during which it was
    // added.
    EXPECT_THAT(*log, ElementsAre("1:A", "1:B", "2:B"));
}

TEST(Wirktafel, KeyboardReceiverRegisteredOnTheBoardHearsTheSurfacesKeys) {
    Wirktafel tafel;
    // The board passes its receivers to this surface, so it has to be set before the first
    // registration.
    tafel.Mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    std::thread programm(
        [&] { tafel.NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "P")); });
    // Joined before the key is sent, so the registration from the other thread is complete and the
    // receiver certain to be in the list.
    programm.join();
    tafel.NeuerTastaturEmpfaenger(nullptr);
    tafel.Mal->TasteRunter({"Left"});
    EXPECT_THAT(*log, ElementsAre("P:Left"));
    // The null registered through the board must not arrive in the surface's list either.
    EXPECT_EQ(tafel.Mal->Tasteninteressiert.size(), 1u);
}

}  // namespace
}  // namespace wirktafel
