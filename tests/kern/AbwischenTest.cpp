// Wiping the surface: every figure and element goes, a drag ends, the matrix is blank; also when
// a receiver wipes the surface from inside the call that a press, drag step or release made.
#include <gmock/gmock.h>

#include "tests/kern/Eingabeprotokoll.h"
#include "tests/kern/Punktmengen.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using test::Kasten;
using test::Log;
using test::Protokollempfaenger;
using test::Tastenprotokoll;
using test::Zaehlraster;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(Abwischen, RemovesEveryFigureAndElementEndsTheDragAndLeavesABlankSurface) {
    auto mal = NewMalflaeche();
    auto raster = std::make_shared<Zaehlraster>();
    mal->SetzeRaster(raster);
    auto log = std::make_shared<Log>();
    auto ohr = std::make_shared<Protokollempfaenger>(log);
    mal->NeuesRechteck(5, 5, 50, 50);
    mal->NeuerPunkt(300, 400);
    mal->NeuesElementHinzu(ohr, "A", std::make_shared<Kasten>(100, 100, 20, 20));
    mal->NeuerTastaturEmpfaenger(std::make_shared<Tastenprotokoll>(log, "T"));
    mal->Zoom = 2;
    mal->Gezogen({210, 210});  // grabs A at the point (105, 105)
    ASSERT_TRUE(mal->Dragging);
    ASSERT_GT(gesetztePunkte(*mal->Matrix), 0u);
    const int vorher = raster->auffrischungen;

    mal->Abwischen();

    EXPECT_TRUE(mal->Objekte.empty());
    EXPECT_TRUE(mal->Klickbar.empty());
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(mal->Selektiert, nullptr);
    EXPECT_FALSE(mal->DragEv.has_value());
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 0u);
    EXPECT_EQ(raster->auffrischungen, vorher + 1) << "one refresh shows the blank surface";
    EXPECT_EQ(mal->Tasteninteressiert.size(), 1u) << "keyboard receivers stay";
    EXPECT_EQ(mal->Zoom, 2.0f) << "the zoom stays";

    // The rest of the gesture finds nothing to hold or to tap.
    mal->Gezogen({230, 210});
    mal->ZiehenBeendet();
    mal->Angetippt({230, 210});
    EXPECT_THAT(*log, ElementsAre("angeklickt A 100 100"));
    mal->taste({"X"});
    EXPECT_EQ(log->back(), "T:X");

    // The surface takes new figures as before.
    mal->NeuesElementHinzu(ohr, "B", std::make_shared<Kasten>(10, 10, 4, 4));
    mal->NeuerPunkt(1, 2);
    EXPECT_EQ(mal->Klickbar.size(), 1u);
    EXPECT_EQ(mal->Objekte.size(), 1u);
    EXPECT_TRUE(mal->Matrix->IstGesetzt(14, 14));
    EXPECT_TRUE(mal->Matrix->IstGesetzt(1, 2));
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 5u);
}

// A receiver that wipes the surface when it is told of one kind of call.
struct Wischfall {
    const char* name;
    const char* wischtBei;  // the call during which the receiver wipes
    bool ziehen;            // a drag of two steps and its release; otherwise a tap
    Log erwartet;           // the receiver's calls, in order
    Ganzzahl endX;          // where the element's figure ends up (y stays 100)
};

void PrintTo(const Wischfall& f, std::ostream* aus) {
    *aus << f.name;
}

class WischenImEmpfaenger : public testing::TestWithParam<Wischfall> {};

TEST_P(WischenImEmpfaenger, EndsTheGestureWithoutTouchingTheWipedElement) {
    const Wischfall& f = GetParam();
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    auto ohr = std::make_shared<Protokollempfaenger>(log);
    auto figur = std::make_shared<Kasten>(100, 100, 20, 20);
    mal->NeuesElementHinzu(ohr, "A", figur);
    ohr->waehrend = [&](const std::string& was) {
        if (was == f.wischtBei) mal->Abwischen();
    };

    if (f.ziehen) {
        mal->Gezogen({105, 105});
        mal->Gezogen({115, 105});
        mal->ZiehenBeendet();
        mal->Angetippt({115, 105});
    } else {
        mal->Angetippt({105, 105});
    }

    EXPECT_THAT(*log, ElementsAreArray(f.erwartet));
    EXPECT_EQ(figur->GetX(), f.endX);
    EXPECT_EQ(figur->GetY(), 100);
    EXPECT_FALSE(mal->Dragging);
    EXPECT_EQ(mal->Selektiert, nullptr);
    EXPECT_TRUE(mal->Klickbar.empty());
    EXPECT_EQ(gesetztePunkte(*mal->Matrix), 0u) << "the wiped element is not drawn again";
}

INSTANTIATE_TEST_SUITE_P(
    Abwischen, WischenImEmpfaenger,
    testing::Values(Wischfall{"AtTheGrab", "angeklickt", true, {"angeklickt A 100 100"}, 100},
                    Wischfall{"AtADragStep",
                              "verschoben",
                              true,
                              {"angeklickt A 100 100", "verschoben A 100 100"},
                              100},
                    Wischfall{
                        "AtTheDrop",
                        "losgelassen",
                        true,
                        {"angeklickt A 100 100", "verschoben A 100 100", "losgelassen A 110 100"},
                        110},
                    Wischfall{"AtTheTapsPress",
                              "angeklickt",
                              false,
                              {"angeklickt A 100 100", "losgelassen A 100 100"},
                              100}),
    [](const testing::TestParamInfo<Wischfall>& fall) { return std::string(fall.param.name); });

TEST(Abwischen, BoardWipesItsSurfaceAndWithoutOneDoesNothing) {
    Wirktafel wt;
    wt.Abwischen();  // no surface yet
    wt.Mal = NewMalflaeche();
    wt.NeuesRechteck(1, 1, 10, 10);
    wt.NeuerKreis(50, 50, 10);
    wt.Abwischen();
    EXPECT_TRUE(wt.Mal->Objekte.empty());
    EXPECT_EQ(gesetztePunkte(*wt.Mal->Matrix), 0u);
}

}  // namespace
}  // namespace wirktafel
