// Adding a movable element skips the full redraw while nothing has moved; these tests run the
// same steps on a surface that always redraws in full, and compare the matrices after each one.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "Eingabeprotokoll.h"
#include "tests/kern/Punktmengen.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"

namespace wirktafel {
namespace {

using Stumm = test::Einverstanden;

// Two surfaces with figures of their own at the same places: one adds elements the quick way,
// the other exactly as a full redraw after every add is defined.
struct Paar {
    std::shared_ptr<Malflaeche> schnell = NewMalflaeche();
    std::shared_ptr<Malflaeche> voll = NewMalflaeche();
    std::shared_ptr<Stumm> empfaenger = std::make_shared<Stumm>();
    std::vector<std::pair<std::shared_ptr<Geo>, std::shared_ptr<Geo>>> figuren;

    void element(const std::function<std::shared_ptr<Geo>()>& neu) {
        auto a = neu(), b = neu();
        schnell->NeuesElementHinzu(empfaenger, "E", a);
        voll->Klickbar.push_back(NewVerschiebbar(b, "E", empfaenger));
        voll->NeuZeichen();
        figuren.emplace_back(a, b);
    }
    void statisch(const std::function<std::shared_ptr<Geo>()>& neu) {
        auto a = neu(), b = neu();
        schnell->Hinzu(a);
        voll->Hinzu(b);
        figuren.emplace_back(a, b);
    }
    // The program's figures stay in figuren, so that a test can still move them afterwards.
    void abwischen() {
        schnell->Abwischen();
        voll->Objekte.clear();
        voll->Klickbar.clear();
        voll->NeuZeichen();
    }
    void bewegen(std::size_t i, Ganzzahl x, Ganzzahl y) {
        figuren[i].first->SetX(x);
        figuren[i].first->SetY(y);
        figuren[i].second->SetX(x);
        figuren[i].second->SetY(y);
    }
    void ziehen(const Zeigerereignis& von, const Zeigerereignis& nach) {
        for (auto& mal : {schnell, voll}) {
            mal->Gezogen(von);
            mal->Gezogen(nach);
            mal->ZiehenBeendet();
            mal->Angetippt(nach);
        }
    }
    [[nodiscard]] bool gleich() const {
        return std::memcmp(&schnell->Matrix->Punkte, &voll->Matrix->Punkte,
                           sizeof(Matrix::Punkte)) == 0;
    }
};

TEST(Neuzeichnen, AddingElementsGivesWhatAFullRedrawAfterEachAddGives) {
    Paar paar;
    const std::function<void(Paar&)> schritte[] = {
        [](Paar& p) { p.element([] { return NewKreis(10, 10, 20); }); },
        [](Paar& p) { p.element([] { return NewKreis(30, 15, 20); }); },
        [](Paar& p) { p.statisch([] { return NewRechteck(5, 5, 100, 40); }); },
        [](Paar& p) { p.element([] { return NewLinie(0, 0, 399, 499); }); },
        // A static figure moved by the program: Hinzu leaves it at its old place, the next
        // element's add redraws it at the new one.
        [](Paar& p) { p.bewegen(2, 200, 300); },
        [](Paar& p) { p.statisch([] { return NewKreis(300, 300, 10); }); },
        [](Paar& p) { p.element([] { return NewKreis(100, 100, 5); }); },
        // An element moved by the program, then two adds in a row.
        [](Paar& p) { p.bewegen(0, 250, 50); },
        [](Paar& p) { p.element([] { return NewKreis(350, 450, 30); }); },
        [](Paar& p) { p.element([] { return NewRechteck(390, 490, 20, 20); }); },
        // A drag moves an element with full redraws; adds after it are quick again.
        [](Paar& p) {
            p.ziehen({35, 40}, {135, 240});
        },
        [](Paar& p) { p.element([] { return NewKreis(-10, -10, 15); }); },
        [](Paar& p) { p.element([] { return NewKreis(60, 400, 25); }); },
        // Points and circles added by the surface's own operations are static figures.
        [](Paar& p) {
            p.schnell->NeuerPunkt(7, 8);
            p.voll->Hinzu(std::make_shared<Punkt>(7, 8));
        },
        [](Paar& p) {
            p.schnell->NeuerKreis(150, 20, 12);
            p.voll->Hinzu(NewKreis(150, 20, 12));
        },
        [](Paar& p) { p.element([] { return NewKreis(20, 250, 8); }); },
        // Wiping, then adds on the blank; a wiped figure that the program still moves changes
        // nothing but makes the next add redraw in full.
        [](Paar& p) { p.abwischen(); },
        [](Paar& p) { p.element([] { return NewKreis(200, 200, 30); }); },
        [](Paar& p) { p.statisch([] { return NewRechteck(10, 300, 30, 30); }); },
        [](Paar& p) { p.bewegen(0, 20, 20); },
        [](Paar& p) { p.element([] { return NewLinie(399, 0, -399, 499); }); },
        // Wiping in the middle of a drag: the rest of the gesture finds nothing.
        [](Paar& p) {
            for (auto& mal : {p.schnell, p.voll}) mal->Gezogen({210, 230});
        },
        [](Paar& p) { p.abwischen(); },
        [](Paar& p) {
            p.ziehen({215, 230}, {300, 300});
        },
        [](Paar& p) { p.element([] { return NewKreis(5, 5, 5); }); },
    };
    for (std::size_t i = 0; i < std::size(schritte); ++i) {
        schritte[i](paar);
        ASSERT_TRUE(paar.gleich()) << "after step " << i;
    }
    // The last element is all that the last wipe left, so the matrix holds its points only.
    EXPECT_EQ(gesetzteLagen(*paar.schnell->Matrix), gezeichnet(*NewKreis(5, 5, 5)));
}

TEST(Neuzeichnen, AFigureMovedThroughItsFieldsCountsAsMoved) {
    Paar paar;
    paar.element([] { return NewKreis(10, 10, 20); });
    auto* a = dynamic_cast<Kreis*>(paar.figuren[0].first.get());
    auto* b = dynamic_cast<Kreis*>(paar.figuren[0].second.get());
    a->X = 200;
    b->X = 200;
    paar.element([] { return NewKreis(50, 300, 10); });
    EXPECT_TRUE(paar.gleich());
    a->Verschieben(5, 5);
    b->Verschieben(5, 5);
    paar.element([] { return NewKreis(50, 350, 10); });
    EXPECT_TRUE(paar.gleich());
    EXPECT_FALSE(paar.schnell->Matrix->IstGesetzt(30, 10)) << "the circle's old top is gone";
}

}  // namespace
}  // namespace wirktafel
