// The raster of the movable elements names the element that asking every one names, for every
// figure kind of the board's and every point of the matrix, also after the surface moved one.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "Eingabeprotokoll.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"
#include "wirktafel/Trefferraster.h"

namespace wirktafel {
namespace {

using Liste = std::vector<std::shared_ptr<Verschiebbar>>;

// The slow answer the raster is measured against. With zuerst the first hit ends the loop; without
// it later hits overwrite earlier ones and the highest index remains. If elements 0 and 1 both
// contain the point, the answers are 0 and 1. An empty list or a miss gives nullopt.
std::optional<std::size_t> jedesGefragt(const Liste& liste, Ganzzahl x, Ganzzahl y, bool zuerst) {
    std::optional<std::size_t> bester;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (!liste[i]->Objekt->IstEnthalten(x, y)) continue;
        bester = i;
        if (zuerst) break;
    }
    return bester;
}

// Every point on and around the matrix near the figures (and every fifth one elsewhere), and
// points far off it.
std::string vergleichen(Trefferraster& raster, const Liste& liste) {
    // Returns "" when raster and list agree, else the first point where they differ, so a failed
    // EXPECT_EQ prints the place. Two empty optionals compare equal, so a miss must be a miss for
    // both.
    const Ganzzahl weit = Trefferraster::Reichweite;
    for (const auto& [x, y] : {std::pair<Ganzzahl, Ganzzahl>{-weit, -weit},
                               {weit, weit},
                               {-weit, 250},
                               {200, weit},
                               {-1000000, 5},
                               {5, 2000000}}) {
        for (const bool zuerst : {true, false}) {
            if (raster.treffer(liste, x, y, zuerst) != jedesGefragt(liste, x, y, zuerst))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    for (Ganzzahl x = -60; x < MatrixBreite + 60; ++x) {
        for (Ganzzahl y = -60; y < MatrixHoehe + 60; ++y) {
            // One point in five along each row and column, in diagonals. The remainder is 0 for
            // negative multiples of 5 as well, so the strip left of and above the matrix is
            // thinned out the same way.
            bool nahe = (x + y) % 5 == 0;
            for (const auto& e : liste) {
                // The window runs from 49 before the figure's corner to 119 after it: for a corner
                // at x 100, from 51 to 219. Some corners lie at the ends of the range, where a
                // plain fx + 120 would overflow, hence differenz and summe.
                const Ganzzahl fx = e->Objekt->GetX(), fy = e->Objekt->GetY();
                nahe = nahe || (x > differenz(fx, 50) && x < summe(fx, 120) &&
                                y > differenz(fy, 50) && y < summe(fy, 120));
            }
            if (!nahe) continue;
            for (const bool zuerst : {true, false}) {
                const auto soll = jedesGefragt(liste, x, y, zuerst);
                const auto ist = raster.treffer(liste, x, y, zuerst);
                if (ist != soll) {
                    return "at (" + std::to_string(x) + ", " + std::to_string(y) + "), " +
                           (zuerst ? "first" : "last") + ": " +
                           (ist ? std::to_string(*ist) : "none") + " instead of " +
                           (soll ? std::to_string(*soll) : "none");
                }
            }
        }
    }
    return "";
}

// Both ways of filling a raster are tried on the same lists: built in one go, and grown by one
// element at a time.
TEST(Trefferraster, NamesTheElementThatAskingEveryOneNames) {
    constexpr Ganzzahl gross = std::numeric_limits<Ganzzahl>::max();
    constexpr Ganzzahl klein = std::numeric_limits<Ganzzahl>::min();
    struct Fall {
        const char* was;
        std::vector<std::shared_ptr<Geo>> figuren;
    };
    // Several cases overlap on purpose, as only there do the first and the last hit differ. In the
    // first case the circles have their centres at (120, 120) and (115, 115), so at (115, 115) the
    // first hit is 0 and the last is 1. The radius 1 << 32 squares to 2^64, more than 64 bits
    // hold.
    const Fall faelle[] = {
        {"a circle and a smaller one inside", {NewKreis(100, 100, 20), NewKreis(110, 110, 5)}},
        {"a circle of radius 0 and one of radius -1 (hits by its formula)",
         {NewKreis(50, 60, 0), NewKreis(200, 210, -1), NewKreis(300, 300, -9)}},
        {"circles reaching off the matrix", {NewKreis(-15, -15, 20), NewKreis(380, 480, 30)}},
        {"a circle as large as the matrix", {NewKreis(-100, -100, 400), NewKreis(150, 150, 10)}},
        {"circles whose test wraps around",
         {NewKreis(gross - 10, 5, 20), NewKreis(5, 5, Ganzzahl{1} << 32),
          NewKreis(-(Ganzzahl{1} << 31), 0, Ganzzahl{1} << 31), NewKreis(100, 100, 3)}},
        {"rectangles with negative and zero sizes",
         {NewRechteck(40, 40, 30, 0), NewRechteck(80, 40, -10, 20), NewRechteck(120, 40, 10, -3),
          NewRechteck(160, 40, 0, 0), NewRechteck(30, 30, 200, 200)}},
        {"rectangles reaching off the matrix and wrapping around",
         {NewRechteck(-5, 490, 20, 20), NewRechteck(gross - 3, 10, 10, 10),
          NewRechteck(390, 100, gross, 5)}},
        {"lines in every direction, steep and flat",
         {NewLinie(100, 100, 60, 7), NewLinie(100, 100, -60, 7), NewLinie(100, 100, 7, -60),
          NewLinie(100, 100, -7, -60), NewLinie(200, 200, 0, 0), NewLinie(250, 20, 40, 40)}},
        {"lines just off the matrix, hit from beside it",
         {NewLinie(-1, 50, 0, 100), NewLinie(10, 500, 100, 0), NewLinie(400, 30, 0, 30),
          NewLinie(-1, -1, 0, 0)}},
        {"long lines, walked and clipped",
         {NewLinie(0, 0, 399, 499), NewLinie(-3000, 250, 6000, 1), NewLinie(200, -5000, 3, 10000)}},
        {"lines at the ends of the range",
         {NewLinie(gross - 5, 5, 10, 10), NewLinie(5, 5, klein, 3), NewLinie(klein, 0, gross, 400),
          NewLinie(30, 30, 10, 10)}},
        {"points on and off the matrix",
         {std::make_shared<Punkt>(0, 0), std::make_shared<Punkt>(399, 499),
          std::make_shared<Punkt>(-1, 5), std::make_shared<Punkt>(17, 33),
          std::make_shared<Punkt>(-1000000, 5), std::make_shared<Punkt>(450, 520)}},
        {"texts, one over another, empty and of line breaks only",
         {NewText(100, 100, "Hallo\nWelt"), NewText(110, 105, "x"), NewText(50, 50, ""),
          NewText(60, 60, "\n\n"), NewText(395, 495, "\xC3\x84rger")}},
        {"texts at the ends of the range and longer than the matrix",
         {NewText(gross - 20, gross - 20, "Ende"), NewText(klein, klein, "Anfang"),
          NewText(-3000, 200, std::string(1000, 'w')), NewText(gross - 3, 40, "ab"),
          NewText(200, 300, "Mitte")}},
        {"figures wholly off the matrix",
         {NewKreis(-50, 100, 10), NewRechteck(420, -40, 20, 20), NewLinie(100, 530, 50, 5),
          NewKreis(100, 100, 20), NewKreis(-(Ganzzahl{1} << 28), 5, 30)}},
    };
    auto empfaenger = std::make_shared<test::Einverstanden>();
    for (const Fall& f : faelle) {
        Liste liste;
        // Keeps the order of figuren, so an index in a failure message is the figure's place in
        // the case.
        for (const auto& g : f.figuren) liste.push_back(NewVerschiebbar(g, "E", empfaenger));
        Trefferraster raster;
        ASSERT_TRUE(raster.aufbauen(liste)) << f.was;
        EXPECT_EQ(vergleichen(raster, liste), "") << f.was << ", built at once";
        // Listed one by one, as the surface's adds do.
        Trefferraster nachUndNach;
        Liste wachsend;
        // The element goes into the list first and is reported after that, so angehaengt finds the
        // new one at the list's end.
        for (const auto& e : liste) {
            wachsend.push_back(e);
            nachUndNach.angehaengt(wachsend);
        }
        // Asked before the comparison, as answers count only while the raster holds for this very
        // list.
        ASSERT_TRUE(nachUndNach.gilt(wachsend)) << f.was;
        EXPECT_EQ(vergleichen(nachUndNach, wachsend), "") << f.was << ", added one by one";
    }
}

// Goes through the ways a raster falls out of date. gilt tells whether it still stands for the
// list, zuegeFolgen catches up with moves where it can, and aufbauen starts afresh. The steps
// build on one another, so their order matters.
TEST(Trefferraster, HoldsWhileItFollowsEveryMoveOfItsSurfacesFigures) {
    auto empfaenger = std::make_shared<test::Einverstanden>();
    auto kreis = NewKreis(100, 100, 10);
    Liste liste{NewVerschiebbar(kreis, "K", empfaenger)};
    Trefferraster raster;
    ASSERT_TRUE(raster.aufbauen(liste));
    kreis->SetX(200);
    EXPECT_FALSE(raster.gilt(liste)) << "a figure moved that it did not follow";
    // The circle's entry for a surface, as that surface's add makes it: once, element 0.
    const std::uint64_t flaeche = detail::neueFlaechenkennung();
    const detail::Figurform& form = *detail::formVon(*kreis);
    form.aufgenommen(flaeche);
    form.klickstelleSetzen(1);
    // Built anew because the move to 200 was not followed. From here on the circle also has its
    // entry for flaeche, which the following below relies on.
    ASSERT_TRUE(raster.aufbauen(liste));
    // Two moves before a single zuegeFolgen: one call has to catch up with both.
    kreis->SetX(300);
    kreis->SetY(300);
    raster.zuegeFolgen(flaeche);
    ASSERT_TRUE(raster.gilt(liste)) << "the moves followed";
    // The corner is at (300, 300) and the radius is 10, so (310, 310) is the centre. (210, 110)
    // was the centre when the raster was built and must no longer hit, which shows that the old
    // listing is gone.
    EXPECT_EQ(raster.treffer(liste, 310, 310, true), std::optional<std::size_t>(0));
    EXPECT_EQ(raster.treffer(liste, 210, 110, true), std::nullopt);
    // A figure on no surface of the raster's moves: nothing to list again.
    auto fremder = NewKreis(0, 0, 3);
    fremder->X += 7;
    // A move by a figure that is not in the list also makes gilt false. It takes a call of
    // zuegeFolgen to find out that nothing listed has changed.
    EXPECT_FALSE(raster.gilt(liste));
    raster.zuegeFolgen(flaeche);
    EXPECT_TRUE(raster.gilt(liste)) << "another figure's move";
    // More moves than the journal keeps, one of the circle's among them.
    kreis->SetX(20);
    // The circle's move comes first and as many others as the journal has places follow it, one
    // more in total than fits. The lost move is therefore the circle's own.
    for (std::size_t i = 0; i < detail::Zugbuch::Plaetze; ++i) ++fremder->X;
    raster.zuegeFolgen(flaeche);
    // Following must leave the raster out of date here, since claiming to hold would let it answer
    // with the circle's old place. Building again is the way back.
    EXPECT_FALSE(raster.gilt(liste)) << "moves lost: it cannot tell which figures moved";
    // The circle put on a second surface: its entry no longer tells where it is.
    ASSERT_TRUE(raster.aufbauen(liste));
    form.aufgenommen(detail::neueFlaechenkennung());
    // Moved after joining the second surface, so this is the move that cannot be followed. The
    // corner is now (20, 20).
    kreis->SetY(20);
    raster.zuegeFolgen(flaeche);
    EXPECT_FALSE(raster.gilt(liste)) << "a figure on several surfaces";
    // A full build takes the figures from the list itself, so it succeeds even with a figure on
    // several surfaces. The centre is (30, 30), and (25, 25) lies about 7 from it, within the
    // radius of 10.
    ASSERT_TRUE(raster.aufbauen(liste));
    EXPECT_EQ(raster.treffer(liste, 25, 25, false), std::optional<std::size_t>(0));
    liste.push_back(NewVerschiebbar(NewKreis(0, 0, 3), "N", empfaenger));
    // A second circle is accepted, which sets up the contrast with the next element: there it is
    // the kind of figure that is refused, not the longer list.
    ASSERT_TRUE(raster.aufbauen(liste));
    liste.push_back(NewVerschiebbar(std::make_shared<test::Kasten>(0, 0, 5, 5), "X", empfaenger));
    raster.angehaengt(liste);
    EXPECT_FALSE(raster.gilt(liste)) << "a figure of a program's own kind";
    // One such figure makes the build fail for the whole list, so a caller has to check the result
    // and ask the elements themselves when it is false.
    EXPECT_FALSE(raster.aufbauen(liste));
}

TEST(Trefferraster, ElementsDraggedIntoOneCellAreFoundThereByTapAndGrab) {
    // Forty elements, each dragged from its own place into the same cell, more than one cell
    // lists besides its own, then tapped and grabbed there one by one.
    auto mal = NewMalflaeche();
    auto log = std::make_shared<test::Log>();
    auto empfaenger = std::make_shared<test::Protokollempfaenger>(log);
    // Two rows of twenty, ten points apart: element 0 at (5, 5), 19 at (195, 5), 20 at (5, 25) and
    // 39 at (195, 25).
    for (int i = 0; i < 40; ++i) {
        mal->NeuesElementHinzu(empfaenger, "E" + std::to_string(i),
                               std::make_shared<Punkt>(10 * (i % 20) + 5, 20 * (i / 20) + 5));
    }
    // The targets differ for all forty, eight to a row: element 0 goes to (330, 450), 8 to (330,
    // 451) and 39 to (337, 454). An answer can thus be told from its neighbours'.
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(10 * (i % 20) + 5);
        const float y = static_cast<float>(20 * (i / 20) + 5);
        // The first Gezogen takes hold of the element under the pointer and the second carries it
        // off. Without the check between them, a missed grab would show up only in the later loop.
        mal->Gezogen({x, y});
        ASSERT_TRUE(mal->Dragging) << i;
        mal->Gezogen({static_cast<float>(330 + i % 8), static_cast<float>(450 + i / 8)});
        mal->ZiehenBeendet();
        // No element stands at (0, 0). This tap means that the first one checked below does not
        // come directly after a drag.
        mal->Angetippt({0, 0});
    }
    for (int i = 0; i < 40; ++i) {
        const Zeigerereignis dort{static_cast<float>(330 + i % 8), static_cast<float>(450 + i / 8)};
        // Emptied so that the comparison sees this tap alone. The whole log is compared, so a
        // second element answering at the same point would fail it too.
        log->clear();
        mal->Angetippt(dort);
        const std::string ort = std::to_string(330 + i % 8) + " " + std::to_string(450 + i / 8);
        ASSERT_EQ(*log, (test::Log{"angeklickt E" + std::to_string(i) + " " + ort,
                                   "losgelassen E" + std::to_string(i) + " " + ort}))
            << "tapped where element " << i << " went";
        // Grabbing is checked apart from tapping. It is called off before a second Gezogen, so the
        // element is not carried anywhere.
        mal->Gezogen(dort);
        ASSERT_TRUE(mal->Dragging);
        EXPECT_EQ(mal->Selektiert->Name, "E" + std::to_string(i));
        mal->ZiehenAbgebrochen();
        log->clear();
        // By now all forty have left their starting places, so a hit here could come only from a
        // stale listing.
        mal->Angetippt(
            {static_cast<float>(10 * (i % 20) + 5), static_cast<float>(20 * (i / 20) + 5)});
        EXPECT_TRUE(log->empty()) << "element " << i << " still hit where it was";
    }
}

}  // namespace
}  // namespace wirktafel
