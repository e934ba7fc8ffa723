// The pointer gesture: which handler calls, and so which receiver calls, the window's presses,
// moves and releases on the surface give. Driven as the window drives it, without a window.
#include <gmock/gmock.h>

#include <ostream>

#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Zeigergeste.h"

namespace wirktafel {
namespace {

using test::Kasten;
using test::Log;
using test::Protokollempfaenger;
using testing::ElementsAreArray;

constexpr Zeigerknoepfe primaer = PrimaerKnopf;
constexpr Zeigerknoepfe sekundaer = SekundaerKnopf;
constexpr Zeigerknoepfe mitte = 4;  // another button, as the window gives the middle one

// One pointer event, with the buttons held worked out the way the window does: a press adds its
// button, a release takes it away. A lost release (verloren) takes it away without an event.
struct Zeigerschritt {
    enum Art { Druck, Zug, Los, Verloren } art;
    // Read for Druck, Los and Verloren only. zug sets it to 0, since a move has no button of its
    // own.
    Zeigerknoepfe knopf;
    // Where the pointer is, in surface points. verloren leaves both at 0, and its case in
    // ausfuehren passes no position on.
    float x = 0, y = 0;
};
Zeigerschritt druck(float x, float y, Zeigerknoepfe k = primaer) {
    return {Zeigerschritt::Druck, k, x, y};
}
Zeigerschritt zug(float x, float y) {
    return {Zeigerschritt::Zug, 0, x, y};
}
Zeigerschritt los(float x, float y, Zeigerknoepfe k = primaer) {
    return {Zeigerschritt::Los, k, x, y};
}
Zeigerschritt verloren(Zeigerknoepfe k = primaer) {
    return {Zeigerschritt::Verloren, k};
}

// A surface of 400 by 500 points at zoom 1 with two box elements, A at (100, 100) and B at
// (200, 200), both 20 by 20, whose receivers share one log; and its gesture.
struct Flaeche {
    // Must stand before geste, which is built from it: members are initialized in the order of
    // their declaration.
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    Zeigergeste geste{mal};
    // One log for both receivers, so an expected list also fixes the order of calls between A and
    // B.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Kept here as well as handed to the surface, so that a test can read where a drag has left
    // the box.
    std::shared_ptr<Kasten> a = std::make_shared<Kasten>(100, 100, 20, 20);
    std::shared_ptr<Kasten> b = std::make_shared<Kasten>(200, 200, 20, 20);
    // The buttons down after the last step, as a bit set. It is carried from step to step because
    // each event reports the whole set beside its own button.
    Zeigerknoepfe gehalten = 0;

    Flaeche() {
        mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "A", a);
        mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "B", b);
    }

    // Feeds one step to the gesture. gehalten is updated before the call, so a press reports a set
    // that already contains its button and a release one that no longer does. With primary and
    // secondary down, the release of the secondary thus reports the primary as the only one held.
    void ausfuehren(const Zeigerschritt& s) {
        // The far edges are exclusive: x 399 is on the surface and 400 is not, and likewise 499
        // and 500 for y. Negative coordinates, as in the drag to (-20, -30), are outside too.
        const bool darauf = s.x >= 0 && s.y >= 0 && s.x < 400 && s.y < 500;
        switch (s.art) {
            case Zeigerschritt::Druck:
                gehalten |= s.knopf;
                geste.Gedrueckt({s.knopf, gehalten, darauf, {s.x, s.y}});
                break;
            case Zeigerschritt::Zug:
                geste.Bewegt({0, gehalten, darauf, {s.x, s.y}});
                break;
            case Zeigerschritt::Los:
                gehalten &= ~s.knopf;
                geste.Losgelassen({s.knopf, gehalten, darauf, {s.x, s.y}});
                break;
            case Zeigerschritt::Verloren:
                // The gesture hears nothing at this moment. The loss can show only at the next
                // event, whose held set lacks the button: in the cases below a move to (300, 300)
                // or a press of the secondary button.
                gehalten &= ~s.knopf;
                break;
        }
    }
};

struct Geste {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<Zeigerschritt> schritte;
    // The complete log in order: an extra, missing or swapped call fails the case. An entry is the
    // call, the element's name and the element's place, not the pointer's.
    Log erwartet;
    // A starts at (100, 100), so a case that drags nothing expects 100 and 100.
    Ganzzahl ax, ay;  // where A ends up
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Geste& g, std::ostream* aus) {
    *aus << g.name;
}

class Zeigergesten : public testing::TestWithParam<Geste> {};

// Runs one gesture on a fresh surface. Take druck(105, 105), zug(106, 105), zug(125, 125),
// los(125, 125): the first move grabs A 6 right of and 5 below its corner and gives angeklickt at
// 100 100. The second gives verschoben, still with the old place, and takes A to 125 - 6 = 119 and
// 125 - 5 = 120, where the release gives losgelassen. The expected logs of the drags therefore
// hold one verschoben fewer than the drag has moves.
TEST_P(Zeigergesten, GiveTheReceiverCallsOfTheGestureAndLeaveNothingHeld) {
    const Geste& g = GetParam();
    Flaeche f;
    for (const Zeigerschritt& s : g.schritte) f.ausfuehren(s);

    EXPECT_THAT(*f.log, ElementsAreArray(g.erwartet)) << g.name;
    EXPECT_EQ(f.a->GetX(), g.ax) << g.name;
    EXPECT_EQ(f.a->GetY(), g.ay) << g.name;
    // Dragging is the surface's state and Laeuft the gesture's, so each is checked for itself.
    EXPECT_FALSE(f.mal->Dragging) << g.name << ": every gesture here ends the holding";
    EXPECT_FALSE(f.geste.Laeuft()) << g.name << ": every gesture here is over";
    EXPECT_EQ(f.b->GetX(), 200) << g.name << ": B is never dragged";
}

// What a tap at (210, 210), the middle of B, logs. Cases append it as a probe: after whatever went
// before, it must come through as an ordinary click.
const Log klickAufB{"angeklickt B 200 200", "losgelassen B 200 200"};

// Takes a by value and appends to that copy, so a shared log such as klickAufB is not changed.
Log und(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The window's first move after a press is a point or two away; the surface grabs what lies
// under it.
INSTANTIATE_TEST_SUITE_P(
    Zeigergeste, Zeigergesten,
    testing::Values(
        Geste{"ClickIsATap",
              {druck(110, 110), los(110, 110)},
              {"angeklickt A 100 100", "losgelassen A 100 100"},
              100,
              100},
        // The drag's end comes first: the other way round the tap would end the holding and
        // the release would never be told.
        Geste{"DragReleasedOverTheSurfaceTellsOnePressAndOneRelease",
              {druck(105, 105), zug(106, 105), zug(125, 125), los(125, 125)},
              {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 119 120"},
              119,
              120},
        Geste{"DragReleasedBelowTheSurfaceIsNotHeldSoTheNextClickCounts",
              {druck(105, 105), zug(106, 106), zug(150, 300), zug(200, 520), los(200, 520),
               druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 100", "verschoben A 144 294",
                   "losgelassen A 194 514"},
                  klickAufB),
              194,
              514},
        Geste{"DragOutsideThenADragOnEmptySurfaceMovesNothing",
              {druck(105, 105), zug(106, 106), zug(-20, -30), los(-20, -30), druck(300, 300),
               zug(301, 301), zug(350, 320), los(350, 320), druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A -26 -36"},
                  klickAufB),
              -26,
              -36},
        Geste{"DragWithTheSecondaryButtonEndsWithoutATap",
              {druck(105, 105, sekundaer), zug(106, 105), zug(125, 105), los(125, 105, sekundaer),
               druck(125, 105), los(125, 105)},
              {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 119 100",
               "angeklickt A 119 100", "losgelassen A 119 100"},
              119,
              100},
        Geste{"DragWithAnotherButtonEndsWithoutATap",
              {druck(105, 105, mitte), zug(105, 106), zug(105, 125), los(105, 125, mitte),
               druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 100 119"},
                  klickAufB),
              100,
              119},
        Geste{"SecondaryAndOtherClicksTellNobody",
              {druck(110, 110, sekundaer), los(110, 110, sekundaer), druck(110, 110, mitte),
               los(110, 110, mitte)},
              {},
              100,
              100},
        Geste{"DoubleClickIsTwoTaps",
              {druck(110, 110), los(110, 110), druck(110, 110), los(110, 110)},
              {"angeklickt A 100 100", "losgelassen A 100 100", "angeklickt A 100 100",
               "losgelassen A 100 100"},
              100,
              100},
        Geste{"PrimaryReleaseOutsideAfterAPressWithoutAMoveIsNoTap",
              {druck(110, 110), los(110, 600), druck(210, 210), los(210, 210)},
              klickAufB,
              100,
              100},
        Geste{"AnotherButtonDuringTheDragNeitherEndsItNorStartsAGesture",
              {druck(105, 105), druck(105, 105, sekundaer), zug(106, 105), zug(115, 105),
               los(115, 105, sekundaer), zug(125, 105), los(125, 105)},
              {"angeklickt A 100 100", "verschoben A 100 100", "verschoben A 109 100",
               "losgelassen A 119 100"},
              119,
              100},
        Geste{"ReleaseJustPastTheSurfacesFarEdgeIsOutside",
              {druck(105, 105), zug(106, 105), zug(399, 499), zug(400, 499), los(400, 499),
               druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 100", "verschoben A 393 494",
                   "losgelassen A 394 494"},
                  klickAufB),
              394,
              494},
        // Lost releases: the window never reported the release of the gesture's button.
        Geste{"LostReleaseShowsAtThePressOfTheSameButtonAsADragWithoutATap",
              {druck(112, 105), zug(113, 105), zug(123, 105), druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 110 100"},
                  klickAufB),
              110,
              100},
        Geste{
            "LostReleaseShowsAtThePressOfAnotherButtonOnceTheFirstIsNoLongerHeld",
            {druck(112, 105), zug(113, 105), zug(123, 105), verloren(), druck(210, 210, sekundaer),
             los(210, 210, sekundaer), druck(210, 210), los(210, 210)},
            und({"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 110 100"},
                klickAufB),
            110,
            100},
        Geste{"LostReleaseShowsAtTheNextMoveWhichIsNoDragStep",
              {druck(112, 105), zug(113, 105), zug(123, 105), verloren(), zug(300, 300),
               druck(210, 210), los(210, 210)},
              und({"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 110 100"},
                  klickAufB),
              110,
              100},
        Geste{"LostReleaseOfAPlainPressEndsNothingAndTellsNobody",
              {druck(110, 110), verloren(), zug(150, 150), druck(210, 210), los(210, 210)},
              klickAufB,
              100,
              100}),
    [](const testing::TestParamInfo<Geste>& fall) { return std::string(fall.param.name); });

// Looks at Laeuft and the log between the steps, where the table above checks only the end.
TEST(Zeigergeste, ReleaseOfAnotherButtonThanTheGesturesIsIgnoredAndMovesWithoutAGestureToo) {
    Flaeche f;
    f.ausfuehren(zug(110, 110));  // no press: a plain move
    // The secondary button was never pressed, so gehalten stays empty and there is no gesture for
    // this release to end.
    f.ausfuehren(los(110, 110, sekundaer));
    EXPECT_FALSE(f.geste.Laeuft());
    f.ausfuehren(druck(110, 110));
    EXPECT_TRUE(f.geste.Laeuft());
    // Reports a release while the primary button is still in gehalten. If it ended the gesture,
    // the tap expected below would be lost.
    f.ausfuehren(los(110, 110, sekundaer));
    EXPECT_TRUE(f.geste.Laeuft()) << "the gesture's button is still down";
    // The press alone has told nobody: both entries of a tap come with the release of the
    // gesture's button.
    EXPECT_TRUE(f.log->empty());
    f.ausfuehren(los(110, 110));
    EXPECT_FALSE(f.geste.Laeuft());
    EXPECT_THAT(*f.log, ElementsAreArray(Log{"angeklickt A 100 100", "losgelassen A 100 100"}));
}

// The receiver changes the surface from inside its own call: at losgelassen it wipes away all
// elements, its own included, while the gesture is still handling the release. Afterwards neither
// the gesture nor the surface may hold on to anything.
TEST(Zeigergeste, AReceiverThatWipesTheSurfaceDuringTheReleaseEndsTheGestureCleanly) {
    Flaeche f;
    auto empfaenger = std::make_shared<Protokollempfaenger>(f.log);
    empfaenger->waehrend = [&](const std::string& was) {
        // Only the release wipes, so the press and the drag step before it still find W in place.
        if (was == "losgelassen") f.mal->Abwischen();
    };
    // Lies clear of A and B, so the drag below can grab nothing but W.
    f.mal->NeuesElementHinzu(empfaenger, "W", std::make_shared<Kasten>(300, 300, 20, 20));
    // W is grabbed at (306, 305), 6 and 5 from its corner, so the release finds it at 320 - 6 =
    // 314 and 320 - 5 = 315.
    for (const Zeigerschritt& s : {druck(305, 305), zug(306, 305), zug(320, 320), los(320, 320)})
        f.ausfuehren(s);
    EXPECT_FALSE(f.geste.Laeuft());
    EXPECT_FALSE(f.mal->Dragging);
    EXPECT_TRUE(f.mal->Klickbar.empty());
    // A tap where A stood. Nothing lies there any more, so the log must still end with W's
    // release.
    f.ausfuehren(druck(110, 110));
    f.ausfuehren(los(110, 110));
    EXPECT_EQ(f.log->back(), "losgelassen W 314 315") << "the wiped A is no longer there";
}

}  // namespace
}  // namespace wirktafel
