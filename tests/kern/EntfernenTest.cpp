// Taking one figure off the surface: the picture is what a fresh drawing of the figures left
// gives, whichever way the surface gets there (taking the figure back from a counted matrix,
// or a full redraw); a drag of the figure ends; a figure not there, or null, changes nothing.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/kern/Eingabeprotokoll.h"
#include "tests/kern/Punktmengen.h"
#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using detail::Flaechenzugang;
using test::Einverstanden;
using test::Kasten;
using test::Log;
using test::Protokollempfaenger;
using testing::ElementsAre;

// Records the boxes the surface asks to refresh; a whole refresh is the whole matrix.
class Kastenraster : public RasterAnbindung {
public:
    // Both corners of a box are included, so the far corner is one less than the size; the
    // point-by-point check in the first test compares with <= to match.
    void Auffrischen() override { kaesten.push_back({0, 0, MatrixBreite - 1, MatrixHoehe - 1}); }
    // The parameter type is written with its namespace because a bare Kasten in this class is the
    // nested struct below, not the box the surface passes.
    void AuffrischenIn(wirktafel::Kasten k) override { kaesten.push_back({k.x0, k.y0, k.x1, k.y1}); }
    struct Kasten {
        Ganzzahl x0, y0, x1, y1;
    };
    // Refreshes asked for while a surface is being built land here too, so a test clears the list
    // just before the call it measures.
    std::vector<Kasten> kaesten;
};

// A fresh drawing of the surface's lists as they are: a blank matrix, every figure drawn.
std::unique_ptr<Matrix> frischGezeichnet(const Malflaeche& mal) {
    // The reference picture comes from the two lists alone, so points left in the surface's own
    // matrix by a removed or moved figure show up as a difference. A figure that stands in both
    // lists is drawn once per entry.
    auto m = NewMatrix();
    for (const auto& figur : mal.Objekte) figur->Zeichnen(*m);
    for (const auto& element : mal.Klickbar) element->Objekt->Zeichnen(*m);
    return std::make_unique<Matrix>(*m);
}

// A surface with its recorder and an agreeing receiver, built anew for each case so that no
// matrix, list or counter carries over. The raster is attached in the constructor, before a test
// can add a figure, and the shared pointer kept here lets the test read the recorded boxes.
struct Aufbau {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    std::shared_ptr<Kastenraster> raster = std::make_shared<Kastenraster>();
    std::shared_ptr<Einverstanden> empfaenger = std::make_shared<Einverstanden>();
    Aufbau() { mal->SetzeRaster(raster); }
};

// Runs one sequence over a table of surfaces: build, keep the old points and the redraw counter,
// remove, then compare the lists, the picture, the way taken and the refreshed boxes. A new case
// needs only a table entry, but its expected way must be right, since a correct picture reached
// the other way fails as well.
TEST(Entfernen, LeavesWhatAFreshDrawingOfTheFiguresLeftGivesAndRefreshesWhatChanged) {
    struct Fall {
        const char* name;
        // Builds the surface and gives the figure to take off.
        std::function<std::shared_ptr<Geo>(Aufbau&)> bauen;
        // Whether the surface takes the figure back without a full redraw.
        bool zuruecknehmen;
        // Counts entries in both lists, static figures and elements together, so one figure can
        // account for several.
        std::size_t weg;  // how many entries go
    };
    const Fall faelle[] = {
        {"a circle in the middle of crossing figures",
         [](Aufbau& a) {
             // Figures are added before and after the circle, so it is taken from the middle of
             // the list and the points where the others cross it have to survive.
             a.mal->NeuesRechteck(50, 50, 200, 100);
             auto k = NewKreis(100, 60, 60);
             a.mal->Hinzu(k);
             a.mal->NeueLinie(0, 0, 399, 499);
             a.mal->NeuerKreis(120, 80, 40);
             return k;
         },
         true, 1},
        {"the first of figures lying on top of each other",
         [](Aufbau& a) {
             // Every point of r is also drawn by its copy, so a removal that simply blanked r's
             // points would tear holes in the figure that stays.
             auto r = NewRechteck(10, 10, 100, 100);
             a.mal->Hinzu(r);
             a.mal->NeuesRechteck(10, 10, 100, 100);  // the same points once more
             a.mal->NeuesRechteck(10, 10, 50, 50);
             return r;
         },
         true, 1},
        {"the last figure, a line across a movable circle",
         [](Aufbau& a) {
             // The circle is an element and the line a static figure, so the points they share
             // belong to entries of different lists.
             a.mal->NeuerKreisInteraktiv(a.empfaenger, "K", 150, 150, 50);
             auto l = NewLinie(100, 200, 200, 0);
             a.mal->Hinzu(l);
             return l;
         },
         true, 1},
        {"a movable element among static figures",
         [](Aufbau& a) {
             // The removal is asked for by the figure, although the list of elements holds it
             // wrapped together with a name and a receiver.
             a.mal->NeuesRechteck(0, 0, 399, 499);
             auto k = NewKreis(180, 230, 20);
             a.mal->NeuesElementHinzu(a.empfaenger, "Ball", k);
             a.mal->NeueLinie(0, 250, 399, 250);
             return k;
         },
         true, 1},
        {"a figure added twice, and once as an element too",
         [](Aufbau& a) {
             // The same pointer enters the static list twice and the elements once, which gives
             // the expected 2 + 1 = 3 entries. Taking back too few of its drawings would leave the
             // circle visible, too many would damage the rectangle that crosses it.
             auto k = NewKreis(30, 30, 25);
             a.mal->Hinzu(k);
             a.mal->NeuesRechteck(20, 20, 40, 40);
             a.mal->Hinzu(k);
             a.mal->NeuesElementHinzu(a.empfaenger, "K", k);
             return k;
         },
         true, 3},
        {"after a full redraw, which counts nothing",
         [](Aufbau& a) {
             a.mal->NeuesRechteck(50, 50, 100, 100);
             auto k = NewKreis(60, 60, 50);
             a.mal->Hinzu(k);
             // This redraw leaves a matrix without counts, so the removal cannot tell which points
             // other figures share and has to redraw in full.
             a.mal->NeuZeichen();
             return k;
         },
         false, 1},
        {"a static figure moved since it was drawn: a full redraw shows it at its new place",
         [](Aufbau& a) {
             auto weg = NewKreis(200, 200, 30);
             auto bewegt = NewRechteck(10, 10, 30, 30);
             a.mal->Hinzu(bewegt);
             a.mal->Hinzu(weg);
             // Moves the rectangle without telling the surface, so the matrix still shows the old
             // place. Taking back just the circle would keep that stale outline, while the
             // reference drawing has the rectangle at its new place.
             bewegt->Verschieben(100, 100);
             return weg;
         },
         false, 1},
        {"next to a figure of a program's own kind",
         [](Aufbau& a) {
             // The Kasten sets (10, 10), (110, 10), (10, 110) and (110, 110), and these have to be
             // set after the rectangle is gone. One such figure among those that stay is enough to
             // require the full redraw, even though the removed one is a built-in kind.
             a.mal->Hinzu(std::make_shared<Kasten>(10, 10, 100, 100));
             auto r = NewRechteck(10, 10, 100, 100);
             a.mal->Hinzu(r);
             return r;
         },
         false, 1},
        {"a figure of a program's own kind",
         [](Aufbau& a) {
             // The reverse of the case before: here the figure taken off is itself the one of the
             // program's own kind.
             a.mal->NeuesRechteck(10, 10, 100, 100);
             auto k = std::make_shared<Kasten>(10, 10, 100, 100);
             a.mal->Hinzu(k);
             return k;
         },
         false, 1},
        {"a point written into the matrix by hand",
         [](Aufbau& a) {
             auto k = NewKreis(10, 10, 20);
             a.mal->Hinzu(k);
             // This point belongs to no figure, so the reference drawing lacks it. The full redraw
             // has to drop it, and the refresh has to cover (300, 300) as well as the circle.
             a.mal->Matrix->setzePunkt(300, 300);
             return k;
         },
         false, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufbau a;
        const auto figur = f.bauen(a);
        // A copy of the points, not of the pointer, because the removal changes the surface's
        // picture and the old state is needed for the comparison below.
        const Matrix vorher = *a.mal->Matrix;
        const auto voll = Flaechenzugang::VolleNeuzeichnungen(*a.mal);
        // Drops the boxes recorded while building; otherwise an earlier refresh could hide one
        // that the removal failed to ask for.
        a.raster->kaesten.clear();

        EXPECT_EQ(a.mal->Entfernen(figur), f.weg);

        for (const auto& o : a.mal->Objekte) EXPECT_NE(o, figur) << "still a static figure";
        for (const auto& e : a.mal->Klickbar) EXPECT_NE(e->Objekt, figur) << "still an element";
        const auto soll = frischGezeichnet(*a.mal);
        EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*soll));
        // The comparison is true when the counter stood still. A case with false therefore demands
        // that a full redraw happened, rather than merely allowing it.
        EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*a.mal) == voll, f.zuruecknehmen)
            << "taken back without a full redraw, or not";
        // Every point that changed lies in a box asked to be refreshed.
        ASSERT_FALSE(a.raster->kaesten.empty()) << "nothing refreshed";
        // Looks at every point but tests one direction only: a changed point must lie in some box,
        // while a box larger than needed passes. A full redraw that refreshes the whole matrix
        // therefore meets this for any change.
        for (Ganzzahl x = 0; x < MatrixBreite; ++x) {
            for (Ganzzahl y = 0; y < MatrixHoehe; ++y) {
                if (vorher.IstGesetzt(x, y) == a.mal->Matrix->IstGesetzt(x, y)) continue;
                bool drin = false;
                for (const auto& k : a.raster->kaesten)
                    drin = drin || (x >= k.x0 && x <= k.x1 && y >= k.y0 && y <= k.y1);
                ASSERT_TRUE(drin) << "(" << x << ", " << y << ") changed outside the refresh";
            }
        }
        // Figures added after the removal draw on top of the right picture, the quick way or not.
        a.mal->NeuesRechteck(5, 5, 390, 490);
        EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*frischGezeichnet(*a.mal)));
    }
}

TEST(Entfernen, ARemovalAfterAFullRedrawMakesTheNextOneOneFiguresWork) {
    Aufbau a;
    std::vector<std::shared_ptr<Geo>> baelle;
    // The circles lie along a diagonal, ten points apart each way and large enough to cross their
    // neighbours, so nearly every removal has shared points to preserve.
    for (Ganzzahl i = 0; i < 30; ++i) {
        baelle.push_back(NewKreis(10 * i, 10 * i, 15));
        a.mal->Hinzu(baelle.back());
    }
    a.mal->NeuZeichen();  // counts nothing: the first removal redraws, counting
    // Read after the explicit redraw, so that one is not part of the count checked at the end.
    const auto voll = Flaechenzugang::VolleNeuzeichnungen(*a.mal);
    for (const auto& ball : baelle) {
        ASSERT_EQ(a.mal->Entfernen(ball), 1u);
        ASSERT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*frischGezeichnet(*a.mal)));
    }
    // Thirty removals may cost one full redraw together: the first makes it and leaves a counted
    // matrix, and the other 29 take their circle back from that.
    EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*a.mal), voll + 1);
    EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), Lagen{});
}

TEST(Entfernen, WhatIsNotThereOrNullChangesNothing) {
    Aufbau a;
    auto k = NewKreis(50, 50, 20);
    a.mal->Hinzu(k);
    a.mal->NeuerKreisInteraktiv(a.empfaenger, "K0", 200, 200, 20);
    ASSERT_EQ(a.mal->Entfernen(k), 1u);
    // Keeps the pointer, and the next line a copy of the points. The checks below can then tell
    // apart a replaced matrix and one that was changed in place.
    const auto matrix = a.mal->Matrix;
    const Matrix punkte = *matrix;
    const auto voll = Flaechenzugang::VolleNeuzeichnungen(*a.mal);
    a.raster->kaesten.clear();

    EXPECT_EQ(a.mal->Entfernen(k), 0u) << "taken off already";
    EXPECT_EQ(a.mal->Entfernen(std::shared_ptr<Geo>()), 0u);
    // The new circle has the same numbers as the element K0, but figures are matched by identity,
    // so K0 must stay.
    EXPECT_EQ(a.mal->Entfernen(NewKreis(200, 200, 20)), 0u) << "a figure alike is another one";
    EXPECT_EQ(a.mal->Entfernen("K1"), 0u);
    EXPECT_EQ(a.mal->Entfernen(""), 0u);

    EXPECT_EQ(a.mal->Matrix, matrix);
    EXPECT_EQ(gesetzteLagen(*matrix), gesetzteLagen(punkte));
    EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*a.mal), voll);
    EXPECT_TRUE(a.raster->kaesten.empty()) << "nothing to refresh";
    EXPECT_EQ(a.mal->Klickbar.size(), 1u);
    // And the board passes each on, also without a surface.
    Wirktafel wt;
    wt.Entfernen(k);
    wt.Entfernen(nullptr);
    wt.Entfernen("K0");
    // From here the calls reach the surface: the null figure again changes nothing, and the name
    // then takes off K0, the last element left.
    wt.Mal = a.mal;
    wt.Entfernen(std::shared_ptr<Geo>());
    wt.Entfernen("K0");
    EXPECT_TRUE(a.mal->Klickbar.empty());
}

TEST(Entfernen, ByNameTakesEveryElementOfThatNameAndNoStaticFigure) {
    Aufbau a;
    // The two elements named K0 stand on either side of K1, so the search has to go on after its
    // first hit and must not skip an entry as the list shrinks.
    a.mal->NeuerKreisInteraktiv(a.empfaenger, "K0", 10, 10, 20);
    a.mal->NeuerKreisInteraktiv(a.empfaenger, "K1", 100, 100, 20);
    a.mal->NeuerKreisInteraktiv(a.empfaenger, "K0", 200, 200, 20);
    a.mal->NeuesRechteck(0, 0, 50, 50);
    const auto voll = Flaechenzugang::VolleNeuzeichnungen(*a.mal);

    EXPECT_EQ(a.mal->Entfernen("K0"), 2u);

    ASSERT_EQ(a.mal->Klickbar.size(), 1u);
    EXPECT_EQ(a.mal->Klickbar[0]->Name, "K1");
    EXPECT_EQ(a.mal->Objekte.size(), 1u);
    EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*frischGezeichnet(*a.mal)));
    EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*a.mal), voll)
        << "two figures taken back, no full redraw";
    // The elements left are hit where they are, and only they.
    a.mal->Gezogen({30, 30});
    EXPECT_FALSE(a.mal->Dragging) << "K0 is gone";
    a.mal->Gezogen({120, 120});
    EXPECT_TRUE(a.mal->Dragging);
    EXPECT_EQ(a.mal->Selektiert, a.mal->Klickbar[0]);
}

TEST(Entfernen, TheElementBeingDraggedIsLetGoAndTheNextDragGrabsAfresh) {
    Aufbau a;
    auto log = std::make_shared<Log>();
    auto ohr = std::make_shared<Protokollempfaenger>(log);
    auto ball = NewKreis(100, 100, 20);
    a.mal->NeuesElementHinzu(ohr, "Ball", ball);
    a.mal->NeuerKreisInteraktiv(ohr, "Unten", 100, 300, 20);
    a.mal->Gezogen({110, 110});  // grabs Ball
    a.mal->Gezogen({130, 130});
    ASSERT_TRUE(a.mal->Dragging);
    // The first call only grabs; the second moves the ball by the pointer's way, 130 - 110 = 20,
    // so X goes from 100 to 120.
    ASSERT_EQ(ball->GetX(), 120);

    a.mal->Entfernen(ball);

    EXPECT_FALSE(a.mal->Dragging);
    EXPECT_EQ(a.mal->Selektiert, nullptr);
    EXPECT_FALSE(a.mal->DragEv.has_value());
    EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*frischGezeichnet(*a.mal)));
    // The rest of the user's drag finds nothing held: the release asks nobody, the move that
    // follows grabs what lies under the pointer now (nothing), and the ball stays where it was.
    log->clear();
    a.mal->ZiehenBeendet();
    a.mal->Angetippt({130, 130});
    a.mal->Gezogen({140, 140});
    EXPECT_THAT(*log, ElementsAre());
    EXPECT_EQ(ball->GetX(), 120);
    // A drag that begins on the other circle grabs it.
    a.mal->Gezogen({110, 310});
    EXPECT_TRUE(a.mal->Dragging);
    // The receiver is given the figure's position, 100 300, not the pointer's 110 310. The grab
    // asks for the press alone, so no drag step is logged.
    EXPECT_THAT(*log, ElementsAre("angeklickt Unten 100 300"));
}

TEST(Entfernen, AReceiverThatTakesItsElementOffEndsTheGrabOrTheDrag) {
    struct Fall {
        const char* name;
        const char* wann;  // the receiver call that takes the element off
    };
    for (const Fall f : {Fall{"at the press", "angeklickt"}, Fall{"at a drag step", "verschoben"},
                         Fall{"at the release", "losgelassen"}}) {
        SCOPED_TRACE(f.name);
        Aufbau a;
        auto log = std::make_shared<Log>();
        auto ohr = std::make_shared<Protokollempfaenger>(log);
        auto ball = NewKreis(100, 100, 20);
        a.mal->NeuesElementHinzu(ohr, "Ball", ball);
        a.mal->NeuesRechteck(90, 90, 60, 60);
        auto malRef = a.mal;
        // Runs inside the receiver's call, so the element disappears while the surface is still
        // handling that very press, step or release. The receiver still answers true afterwards,
        // so what ends the drag is the removal and not a refusal.
        ohr->waehrend = [&](const std::string& was) {
            if (was == f.wann) malRef->Entfernen(ball);
        };
        // The same gesture is played in each case: grab, a step of 40 points each way, then the
        // end of the drag. Calls after the removal have to cope with an element that is gone.
        a.mal->Gezogen({110, 110});
        a.mal->Gezogen({150, 150});
        a.mal->ZiehenBeendet();
        a.mal->Angetippt({150, 150});
        EXPECT_FALSE(a.mal->Dragging);
        EXPECT_TRUE(a.mal->Klickbar.empty());
        EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*frischGezeichnet(*a.mal)));
        // Taken off at the press, it was never held; at a step, it stopped where it was.
        const Ganzzahl erwartetX = std::string(f.wann) == "angeklickt"   ? 100
                                   : std::string(f.wann) == "verschoben" ? 100
                                                                         : 140;
        // The receiver is asked before the step is carried out, so a removal during "verschoben"
        // leaves X at 100. At the release the step has been made, which gives 100 + (150 - 110) =
        // 140.
        EXPECT_EQ(ball->GetX(), erwartetX);
    }
}

TEST(Entfernen, AReceiverThatTakesAnotherFigureOffKeepsItsDragGoing) {
    Aufbau a;
    auto log = std::make_shared<Log>();
    auto ohr = std::make_shared<Protokollempfaenger>(log);
    auto ball = NewKreis(100, 100, 20);
    auto anderer = NewKreis(300, 300, 20);
    a.mal->NeuesElementHinzu(ohr, "Ball", ball);
    a.mal->NeuesElementHinzu(ohr, "Anderer", anderer);
    auto malRef = a.mal;
    ohr->waehrend = [&](const std::string& was) {
        // Shortens the element list in the middle of the press on Ball, so the grab must hold on
        // to its own element whatever happens to the others.
        if (was == "angeklickt") malRef->Entfernen(anderer);
    };
    a.mal->Gezogen({110, 110});
    a.mal->Gezogen({160, 130});
    EXPECT_TRUE(a.mal->Dragging);
    // The pointer went from (110, 110) to (160, 130), that is 50 across and 20 down, which takes
    // the ball from (100, 100) to (150, 120).
    EXPECT_EQ(ball->GetX(), 150);
    EXPECT_EQ(ball->GetY(), 120);
    EXPECT_EQ(gesetzteLagen(*a.mal->Matrix), gesetzteLagen(*frischGezeichnet(*a.mal)));
}

}  // namespace
}  // namespace wirktafel
