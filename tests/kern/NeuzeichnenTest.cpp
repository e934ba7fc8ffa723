// The surface's shortcuts give the matrix that the full redraw gives, whatever happened before:
// figures of a program's own kinds, figures moved behind the surface's back, points written into
// the matrix by hand. The tests run the same steps on a surface that always redraws in full, or
// against a full redraw made here from the surface's lists, and compare the matrices.
#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Eingabeprotokoll.h"
#include "tests/kern/Punktmengen.h"
#include "wirktafel/Flaechenzugang.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"

namespace wirktafel {
namespace {

using detail::Flaechenzugang;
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
    // Every receiver agrees, so every step is a full redraw; the full surface makes one more
    // after each, to be one whatever its handlers do.
    void ziehen(const Zeigerereignis& von, const Zeigerereignis& nach) {
        for (auto& mal : {schnell, voll}) {
            mal->Gezogen(von);
            if (mal == voll) mal->NeuZeichen();
            mal->Gezogen(nach);
            if (mal == voll) mal->NeuZeichen();
            mal->ZiehenBeendet();
            if (mal == voll) mal->NeuZeichen();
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

// A figure kind of a program's own: a cross of arm points each way from (x, y). Its fields are
// plain, so it moves and changes its size without telling anyone.
class Kreuz : public Geo {
public:
    Kreuz(Ganzzahl x0, Ganzzahl y0, Ganzzahl a) : x(x0), y(y0), arm(a) {}
    [[nodiscard]] Ganzzahl GetX() const override { return x; }
    [[nodiscard]] Ganzzahl GetY() const override { return y; }
    [[nodiscard]] bool IstEnthalten(Ganzzahl px, Ganzzahl py) const override {
        return betrag(differenz(px, x)) <= arm && betrag(differenz(py, y)) <= arm;
    }
    void SetX(Ganzzahl neu) override { x = neu; }
    void SetY(Ganzzahl neu) override { y = neu; }
    void Verschieben(Ganzzahl dx, Ganzzahl dy) override {
        x = summe(x, dx);
        y = summe(y, dy);
    }
    void Zeichnen(Matrix& punkte) const override {
        for (Ganzzahl d = -arm; d <= arm; ++d) {
            punkte.setzePunkt(summe(x, d), y);
            punkte.setzePunkt(x, summe(y, d));
        }
    }
    Ganzzahl x, y, arm;
};

// Another kind of a program's own, built on Punkt, so that its moves are counted like ours; but
// it draws a 3 by 3 block, and writes the points into Punkte by hand.
class Klecks : public Punkt {
public:
    using Punkt::Punkt;
    [[nodiscard]] bool IstEnthalten(Ganzzahl px, Ganzzahl py) const override {
        return betrag(differenz(px, GetX())) <= 1 && betrag(differenz(py, GetY())) <= 1;
    }
    void Zeichnen(Matrix& punkte) const override {
        for (Ganzzahl dx = -1; dx <= 1; ++dx) {
            for (Ganzzahl dy = -1; dy <= 1; ++dy) {
                const Ganzzahl px = summe(GetX(), dx), py = summe(GetY(), dy);
                if (px >= 0 && px < MatrixBreite && py >= 0 && py < MatrixHoehe) {
                    punkte.Punkte[static_cast<std::size_t>(px)][static_cast<std::size_t>(py)] =
                        true;
                }
            }
        }
    }
};

// What a full redraw gives, by its definition, for the surface's lists as they are now: a blank
// matrix, every static figure, every element. Made here, not by the surface.
std::unique_ptr<Matrix> vollGezeichnet(const Malflaeche& mal) {
    auto m = std::make_unique<Matrix>(basis);
    for (const auto& figur : mal.Objekte) figur->Zeichnen(*m);
    for (const auto& element : mal.Klickbar) element->Objekt->Zeichnen(*m);
    return m;
}

bool gleichePunkte(const Matrix& a, const Matrix& b) {
    return std::memcmp(&a.Punkte, &b.Punkte, sizeof(Matrix::Punkte)) == 0;
}

// What the full redraw would have left at (x, y), for a failure message.
std::string unterschied(const Matrix& ist, const Matrix& soll) {
    for (Ganzzahl x = 0; x < MatrixBreite; ++x) {
        for (Ganzzahl y = 0; y < MatrixHoehe; ++y) {
            if (ist.IstGesetzt(x, y) != soll.IstGesetzt(x, y)) {
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       (ist.IstGesetzt(x, y) ? "set" : "clear") + ", a full redraw leaves it " +
                       (soll.IstGesetzt(x, y) ? "set" : "clear");
            }
        }
    }
    return "no difference";
}

TEST(Neuzeichnen, AddingAnElementGivesAFullRedrawWhateverHappenedBefore) {
    struct Fall {
        const char* was;
        // Runs on a surface that holds a circle K (an element) and a rectangle (a static
        // figure), and if mitKreuz a cross of the program's own kind as another element, after
        // a full redraw; the next add must show what it did.
        std::function<void(Malflaeche&, Kreis& k, Kreuz& kreuz)> vorher;
        std::shared_ptr<Geo> neu;
        bool mitKreuz = false;
    };
    const Fall faelle[] = {
        {"nothing", [](Malflaeche&, Kreis&, Kreuz&) {}, NewKreis(300, 300, 10)},
        {"the program's own figure moved",
         [](Malflaeche&, Kreis&, Kreuz& kreuz) {
             kreuz.x = 200;
             kreuz.y = 250;
         },
         NewKreis(300, 300, 10), true},
        {"the program's own figure grew", [](Malflaeche&, Kreis&, Kreuz& kreuz) { kreuz.arm = 9; },
         NewKreis(300, 300, 10), true},
        {"a circle moved", [](Malflaeche&, Kreis& k, Kreuz&) { k.Verschieben(3, 4); },
         NewKreis(300, 300, 10)},
        {"a point set by setzePunkt",
         [](Malflaeche& mal, Kreis&, Kreuz&) { mal.Matrix->setzePunkt(50, 60); },
         NewKreis(300, 300, 10)},
        {"a point set in Punkte",
         [](Malflaeche& mal, Kreis&, Kreuz&) { mal.Matrix->Punkte[50][60] = true; },
         NewKreis(300, 300, 10)},
        {"a circle's point cleared in Punkte",
         [](Malflaeche& mal, Kreis&, Kreuz&) { mal.Matrix->Punkte[30][10] = false; },
         NewKreis(300, 300, 10)},
        {"a whole column copied into Punkte",
         [](Malflaeche& mal, Kreis&, Kreuz&) {
             Matrix voll;
             for (Ganzzahl y = 0; y < MatrixHoehe; ++y) voll.setzePunkt(77, y);
             mal.Matrix->Punkte[77] = voll.Punkte[77];
         },
         NewKreis(300, 300, 10)},
        {"the matrix replaced by the program's own",
         [](Malflaeche& mal, Kreis&, Kreuz&) {
             static std::shared_ptr<Matrix> eigene;  // kept, as the program may keep it
             eigene = NewMatrix();
             eigene->setzePunkt(5, 5);
             mal.Matrix = eigene;
         },
         NewKreis(300, 300, 10)},
        {"a static figure added to the list by hand",
         [](Malflaeche& mal, Kreis&, Kreuz&) { mal.Objekte.push_back(NewRechteck(1, 1, 9, 9)); },
         NewKreis(300, 300, 10)},
        {"nothing, but the new element is of the program's own kind",
         [](Malflaeche&, Kreis&, Kreuz&) {}, std::make_shared<Klecks>(100, 100)},
    };
    for (const Fall& f : faelle) {
        auto mal = NewMalflaeche();
        auto k = NewKreis(10, 10, 20);
        auto kreuz = std::make_shared<Kreuz>(100, 400, 5);
        mal->NeuesElementHinzu(std::make_shared<Stumm>(), "K", k);
        mal->NeuesRechteck(20, 20, 30, 30);
        if (f.mitKreuz) mal->NeuesElementHinzu(std::make_shared<Stumm>(), "X", kreuz);
        mal->NeuZeichen();
        f.vorher(*mal, *k, *kreuz);
        mal->NeuesElementHinzu(std::make_shared<Stumm>(), "N", f.neu);
        const auto soll = vollGezeichnet(*mal);
        EXPECT_TRUE(gleichePunkte(*mal->Matrix, *soll))
            << f.was << ": " << unterschied(*mal->Matrix, *soll);
    }
}

TEST(Neuzeichnen, AMatrixTheProgramKeepsIsReplacedNotWrittenInto) {
    auto mal = NewMalflaeche();
    mal->NeuesElementHinzu(std::make_shared<Stumm>(), "K", NewKreis(10, 10, 20));
    const std::shared_ptr<const Matrix> alt = mal->Matrix;
    const Matrix altePunkte = *alt;
    mal->NeuesElementHinzu(std::make_shared<Stumm>(), "N", NewKreis(300, 300, 10));
    EXPECT_NE(mal->Matrix, alt) << "a full redraw replaces the matrix";
    EXPECT_TRUE(gleichePunkte(*alt, altePunkte)) << "the matrix the program kept changed";
    EXPECT_TRUE(gleichePunkte(*mal->Matrix, *vollGezeichnet(*mal)));
}

TEST(Neuzeichnen, ManyElementsInARowCostOneFigureEachAndGiveAFullRedraw) {
    // The shortcut is taken: the matrix stays the same object from the second add on, as no one
    // but the surface holds it. And it is exact. Drawing on top needs no cover counts, so it is
    // taken also after a full redraw that left them off.
    for (const bool zaehlerAus : {false, true}) {
        SCOPED_TRACE(zaehlerAus ? "after a full redraw without counts" : "on a new surface");
        auto mal = NewMalflaeche();
        auto empfaenger = std::make_shared<Stumm>();
        mal->NeuesElementHinzu(empfaenger, "K0", NewKreis(0, 0, 20));
        if (zaehlerAus) {
            mal->Matrix->Punkte[399][499] = true;  // by hand: NeuZeichen redraws in full
            mal->NeuZeichen();
            mal->NeuesElementHinzu(empfaenger, "K1", NewKreis(3, 4, 20));
            ASSERT_FALSE(mal->Matrix->zaehltGenau()) << "the case needs a matrix without counts";
        }
        const auto volle = Flaechenzugang::VolleNeuzeichnungen(*mal);
        for (int i = 1; i < 50; ++i) {
            mal->NeuesElementHinzu(empfaenger, "K", NewKreis(7 * i, 9 * i, 20));
            mal->NeuesRechteck(i, 2 * i, 5, 5);
        }
        EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*mal), volle) << "some add redrew in full";
        EXPECT_TRUE(gleichePunkte(*mal->Matrix, *vollGezeichnet(*mal)));
    }
}

// A raster that keeps the boxes it is asked to refresh, and counts whole refreshes.
class Kastenraster : public RasterAnbindung {
public:
    void Auffrischen() override { ++ganze; }
    void AuffrischenIn(Kasten k) override { kaesten.push_back({k.x0, k.y0, k.x1, k.y1}); }
    int ganze = 0;
    std::vector<std::array<Ganzzahl, 4>> kaesten;
};

TEST(Neuzeichnen, ADragStepRefreshesABoxThatHoldsEveryPointItChanged) {
    struct Fall {
        const char* was;
        std::shared_ptr<Geo> figur;
        Zeigerereignis griff;  // where it is grabbed
    };
    const Fall faelle[] = {
        {"circle", NewKreis(100, 100, 10), {110, 110}},
        {"circle reaching off the matrix", NewKreis(-5, 480, 12), {7, 492}},
        {"rectangle", NewRechteck(50, 300, 40, 20), {50, 300}},
        {"rectangle reaching off the matrix", NewRechteck(380, 20, 40, 20), {385, 25}},
        {"line", NewLinie(200, 50, -60, 90), {200, 50}},
        {"point", std::make_shared<Punkt>(300, 200), {300, 200}},
    };
    for (const Fall& f : faelle) {
        auto mal = NewMalflaeche();
        auto raster = std::make_shared<Kastenraster>();
        mal->SetzeRaster(raster);
        mal->NeuesRechteck(60, 60, 300, 300);  // crossed by every figure's path
        mal->NeuesElementHinzu(std::make_shared<Stumm>(), "F", f.figur);
        mal->Gezogen(f.griff);
        ASSERT_TRUE(mal->Dragging) << f.was;
        for (int schritt = 1; schritt <= 12; ++schritt) {
            const Matrix vorher = *mal->Matrix;
            const int ganzeVorher = raster->ganze;
            raster->kaesten.clear();
            mal->Gezogen({f.griff.X + 7.0f * static_cast<float>(schritt),
                          f.griff.Y - 3.0f * static_cast<float>(schritt)});
            EXPECT_EQ(raster->ganze, ganzeVorher) << f.was << ", step " << schritt;
            // No box when nothing on the matrix can have changed: then nothing may change.
            ASSERT_LE(raster->kaesten.size(), 1u) << f.was << ", step " << schritt;
            const auto [x0, y0, x1, y1] =
                raster->kaesten.empty() ? std::array<Ganzzahl, 4>{1, 1, 0, 0} : raster->kaesten[0];
            EXPECT_LT((x1 - x0 + 1) * (y1 - y0 + 1), MatrixBreite * MatrixHoehe / 4)
                << f.was << ", step " << schritt << ": a box, not the whole surface";
            for (Ganzzahl x = 0; x < MatrixBreite; ++x) {
                for (Ganzzahl y = 0; y < MatrixHoehe; ++y) {
                    if (vorher.IstGesetzt(x, y) == mal->Matrix->IstGesetzt(x, y)) continue;
                    ASSERT_TRUE(x0 <= x && x <= x1 && y0 <= y && y <= y1)
                        << f.was << ", step " << schritt << ": (" << x << ", " << y
                        << ") changed outside the box";
                }
            }
            const auto soll = vollGezeichnet(*mal);
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *soll))
                << f.was << ", step " << schritt << ": " << unterschied(*mal->Matrix, *soll);
        }
    }
}

TEST(Neuzeichnen, DragStepsAmongOverlappingFiguresGiveAFullRedrawAndCostOnlyTheHeldOne) {
    // Static and movable figures of every kind of ours cross the dragged circle's path, and a
    // static rectangle shares points with it at the start. With a figure of a program's own
    // kind on the surface too, the steps are full redraws, and just as exact.
    for (const bool mitEigener : {false, true}) {
        auto mal = NewMalflaeche();
        auto empfaenger = std::make_shared<Stumm>();
        mal->NeuesRechteck(90, 90, 20, 20);
        mal->NeueLinie(0, 130, 399, 130);
        mal->NeuerPunkt(150, 120);
        mal->NeuesElementHinzu(empfaenger, "K", NewKreis(140, 100, 25));
        auto gezogener = NewKreis(100, 100, 10);
        mal->NeuesElementHinzu(empfaenger, "Z", gezogener);
        mal->NeuesElementHinzu(empfaenger, "R", NewRechteck(200, 80, 30, 60));
        if (mitEigener) mal->Hinzu(std::make_shared<Kreuz>(160, 110, 8));
        mal->Gezogen({110, 110});  // grabs Z at its centre
        ASSERT_TRUE(mal->Dragging);
        ASSERT_EQ(mal->Selektiert->Objekt, gezogener);
        const auto volle = Flaechenzugang::VolleNeuzeichnungen(*mal);
        Ganzzahl x = 110;
        for (int schritt = 0; schritt < 40; ++schritt) {
            x += 5;
            mal->Gezogen({static_cast<float>(x), static_cast<float>(110 + schritt % 7)});
            const auto soll = vollGezeichnet(*mal);
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *soll))
                << (mitEigener ? "with" : "without") << " a figure of the program's own, step "
                << schritt << ": " << unterschied(*mal->Matrix, *soll);
            if (schritt == 20) mal->NeuesRechteck(x - 20, 100, 40, 5);  // a receiver would
        }
        mal->ZiehenBeendet();
        EXPECT_TRUE(gleichePunkte(*mal->Matrix, *vollGezeichnet(*mal)));
        EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*mal) == volle, !mitEigener)
            << (mitEigener ? "with" : "without")
            << " a figure of the program's own: the steps redraw only the held circle if and "
               "only if the surface can vouch for the rest";
    }
}

TEST(Neuzeichnen, TheFirstGrabAfterASetUpOrAWipeRedrawsNothing) {
    // Circles added one by one to a new or a wiped surface keep the matrix's cover counts, so
    // the grab and the drag steps after it draw only the held circle; so does NeuZeichen when
    // it finds nothing or only circles moved since, and the grab after it. A full redraw
    // leaves the counts off, and the grab after it makes them with one full redraw.
    struct Fall {
        const char* name;
        bool wischen;
        bool neuZeichnen;
        bool vonHand;  // a point written by hand before NeuZeichen, which then redraws in full
        bool bewegen;  // circles moved by the program before NeuZeichen
        std::uint64_t redrawsOfTheGrab;
    };
    for (const Fall& fall :
         {Fall{"new surface", false, false, false, false, 0},
          Fall{"wiped", true, false, false, false, 0},
          Fall{"NeuZeichen with nothing moved", false, true, false, false, 0},
          Fall{"NeuZeichen after moves", false, true, false, true, 0},
          Fall{"moved, no NeuZeichen", false, false, false, true, 0},
          Fall{"redrawn in full", false, true, true, false, 1}}) {
        SCOPED_TRACE(fall.name);
        auto mal = NewMalflaeche();
        auto empfaenger = std::make_shared<Stumm>();
        if (fall.wischen) {
            mal->NeuesElementHinzu(empfaenger, "alt", NewKreis(10, 10, 5));
            mal->Abwischen();
        }
        for (Ganzzahl i = 0; i < 50; ++i) {
            mal->NeuesElementHinzu(empfaenger, "K" + std::to_string(i),
                                   NewKreis(30 + 5 * i, 40 + 3 * i, 20));
        }
        mal->NeuesRechteck(60, 60, 100, 30);
        const auto vorAllem = Flaechenzugang::VolleNeuzeichnungen(*mal);
        if (fall.bewegen) {
            // K0 and two others, as a program that keeps them moves them.
            for (const std::size_t i : {0, 7, 49}) mal->Klickbar[i]->Objekt->Verschieben(3, -2);
        }
        if (fall.vonHand) mal->Matrix->Punkte[0][0] = false;
        if (fall.neuZeichnen) mal->NeuZeichen();
        EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*mal) - vorAllem, fall.vonHand ? 1u : 0u);
        if (fall.neuZeichnen) {
            const auto soll = vollGezeichnet(*mal);
            EXPECT_TRUE(gleichePunkte(*mal->Matrix, *soll)) << unterschied(*mal->Matrix, *soll);
        }
        const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
        // K0's centre, where it is now.
        const auto& k0 = *mal->Klickbar[0]->Objekt;
        mal->Gezogen({static_cast<float>(k0.GetX() + 20), static_cast<float>(k0.GetY() + 20)});
        ASSERT_TRUE(mal->Dragging);
        ASSERT_EQ(mal->Selektiert, mal->Klickbar[0]);
        for (int schritt = 1; schritt <= 5; ++schritt) {
            mal->Gezogen({50.0F + 7 * schritt, 60.0F + 4 * schritt});
        }
        mal->ZiehenBeendet();
        EXPECT_EQ(Flaechenzugang::VolleNeuzeichnungen(*mal) - vorher, fall.redrawsOfTheGrab);
        const auto soll = vollGezeichnet(*mal);
        EXPECT_TRUE(gleichePunkte(*mal->Matrix, *soll)) << unterschied(*mal->Matrix, *soll);
    }
}

// A receiver that answers at random and remembers whether it agreed since it was last asked.
class Wuerfelempfaenger : public MausInterface {
public:
    explicit Wuerfelempfaenger(std::mt19937_64& z) : zufall(z) {}
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override { return antwort(); }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return antwort(); }
    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return antwort(); }
    bool zugestimmt = false;

private:
    bool antwort() {
        const bool ja = zufall() % 4 != 0;
        zugestimmt = zugestimmt || ja;
        return ja;
    }
    std::mt19937_64& zufall;
};

TEST(Neuzeichnen, RandomStepsGiveWhatEachOperationIsDefinedToGive) {
    // Random runs of every kind of step a program and the user can take. After each step the
    // matrix must be what the operation is defined to leave: a full redraw after an element's
    // add, NeuZeichen, Abwischen, Entfernen of a figure on the surface and every drag step a
    // receiver agreed to; the matrix before with the new figure on top after Hinzu; the matrix
    // before with the write after a write by hand; and the matrix before after anything else.
    int kurzwege = 0;       // adds that kept the matrix object, so took the shortcut
    int kurzeZuege = 0;     // drag steps and drops that did
    int zuruecknahmen = 0;  // removals that took the figure back without a full redraw
    for (std::uint64_t saat = 1; saat <= 150; ++saat) {
        std::mt19937_64 zufall(saat);
        const auto wurf = [&](Ganzzahl von, Ganzzahl bis) {
            return std::uniform_int_distribution<Ganzzahl>(von, bis)(zufall);
        };
        auto mal = NewMalflaeche();
        auto empfaenger = std::make_shared<Wuerfelempfaenger>(zufall);
        std::vector<std::shared_ptr<Geo>> figuren;  // every figure made, wiped ones too
        std::shared_ptr<const Matrix> gehalten;     // a matrix the program keeps
        std::unique_ptr<Matrix> gehaltenVorher;
        auto soll = std::make_unique<Matrix>(basis);
        // Every other run has figures of the board's own kinds only, so that the drag steps'
        // shortcut gets its chance as well.
        const bool nurUnsere = saat % 2 == 0;

        // Texts of one and of several lines, with a character the font lacks.
        static const char* const texte[] = {"Hi", "Punkte: 42", "\xC3\x84\n\xC3\x9F\t!",
                                            "zwei\nZeilen"};
        const auto neueFigur = [&]() -> std::shared_ptr<Geo> {
            const Ganzzahl x = wurf(-30, 420), y = wurf(-30, 520);
            switch (wurf(0, nurUnsere ? 4 : 6)) {
                case 0:
                    return NewKreis(x, y, wurf(-1, 40));
                case 1:
                    return NewRechteck(x, y, wurf(-20, 60), wurf(-20, 60));
                case 2:
                    return NewLinie(x, y, wurf(-80, 80), wurf(-80, 80));
                case 3:
                    return std::make_shared<Punkt>(x, y);
                case 4:
                    return NewText(x, y, texte[static_cast<std::size_t>(wurf(0, 3))]);
                case 5:
                    return std::make_shared<Kreuz>(x, y, wurf(0, 6));
                default:
                    return std::make_shared<Klecks>(x, y);
            }
        };
        // Mostly the board's own kinds, so that the shortcuts get their chance.
        const auto unsereFigur = [&]() -> std::shared_ptr<Geo> {
            const Ganzzahl x = wurf(-30, 420), y = wurf(-30, 520);
            return wurf(0, 1) ? std::shared_ptr<Geo>(NewKreis(x, y, wurf(0, 30)))
                              : std::shared_ptr<Geo>(NewRechteck(x, y, wurf(0, 30), wurf(0, 30)));
        };
        const auto zeigerBei = [&]() -> Zeigerereignis {
            if (!figuren.empty() && wurf(0, 2) != 0) {
                const auto& f = figuren[static_cast<std::size_t>(
                    wurf(0, static_cast<Ganzzahl>(figuren.size()) - 1))];
                return {static_cast<float>(f->GetX() + wurf(0, 20)),
                        static_cast<float>(f->GetY() + wurf(0, 20))};
            }
            return {static_cast<float>(wurf(-20, 420)), static_cast<float>(wurf(-20, 520))};
        };

        for (int schritt = 0; schritt < 80; ++schritt) {
            // While an element is held, drag steps come in runs, as the user's do.
            const Ganzzahl art = mal->Dragging && wurf(0, 2) != 0 ? 11 : wurf(0, 16);
            std::string was;
            bool voll = false;  // whether the step is a full redraw
            empfaenger->zugestimmt = false;
            if (art <= 3) {
                was = "element";
                auto g = art <= 1 ? unsereFigur() : neueFigur();
                figuren.push_back(g);
                const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
                mal->NeuesElementHinzu(empfaenger, "E", g);
                kurzwege += Flaechenzugang::VolleNeuzeichnungen(*mal) == vorher;
                voll = true;
            } else if (art <= 5) {
                was = "Hinzu";
                auto o = art == 4 ? unsereFigur() : neueFigur();
                figuren.push_back(o);
                mal->Hinzu(o);
                o->Zeichnen(*soll);
            } else if (art == 6 && !figuren.empty()) {
                was = "move";
                auto& f = figuren[static_cast<std::size_t>(
                    wurf(0, static_cast<Ganzzahl>(figuren.size()) - 1))];
                if (auto* kreuz = dynamic_cast<Kreuz*>(f.get()); kreuz && wurf(0, 1)) {
                    kreuz->arm = wurf(0, 6);
                } else if (auto* text = dynamic_cast<Text*>(f.get()); text && wurf(0, 1)) {
                    was = "SetText";
                    text->SetText(texte[static_cast<std::size_t>(wurf(0, 3))]);
                } else if (wurf(0, 1)) {
                    f->Verschieben(wurf(-30, 30), wurf(-30, 30));
                } else {
                    f->SetX(wurf(-30, 420));
                    f->SetY(wurf(-30, 520));
                }
            } else if (art == 7) {
                const Ganzzahl x = wurf(0, MatrixBreite - 1), y = wurf(0, MatrixHoehe - 1);
                const auto sx = static_cast<std::size_t>(x), sy = static_cast<std::size_t>(y);
                switch (wurf(0, 2)) {
                    case 0:
                        was = "setzePunkt";
                        mal->Matrix->setzePunkt(x, y);
                        soll->setzePunkt(x, y);
                        break;
                    case 1:
                        was = "Punkte = true";
                        mal->Matrix->Punkte[sx][sy] = true;
                        soll->Punkte[sx][sy] = true;
                        break;
                    default:
                        was = "Punkte = false";
                        mal->Matrix->Punkte[sx][sy] = false;
                        soll->Punkte[sx][sy] = false;
                        break;
                }
            } else if (art == 8) {
                was = "keep the matrix";
                gehalten = mal->Matrix;
                gehaltenVorher = std::make_unique<Matrix>(*gehalten);
            } else if (art == 9) {
                was = "NeuZeichen";
                mal->NeuZeichen();
                voll = true;
            } else if (art == 10) {
                was = "Abwischen";
                mal->Abwischen();
                voll = true;
            } else if (art <= 12) {
                was = "Gezogen";
                const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
                const bool hielt = mal->Dragging;
                const auto ev = zeigerBei();
                if (wurf(0, 2) == 0) {
                    // A gesture's first step, pressed somewhere else: a grab there moves the
                    // element at once.
                    was = "Gezogen from a press";
                    mal->Gezogen(ev, zeigerBei());
                } else {
                    mal->Gezogen(ev);
                }
                voll = empfaenger->zugestimmt;
                kurzeZuege += hielt && voll && Flaechenzugang::VolleNeuzeichnungen(*mal) == vorher;
            } else if (art == 13) {
                was = "ZiehenBeendet";
                const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
                mal->ZiehenBeendet();
                voll = empfaenger->zugestimmt;
                kurzeZuege += voll && Flaechenzugang::VolleNeuzeichnungen(*mal) == vorher;
            } else if (art == 14) {
                was = "Angetippt";
                mal->Angetippt(zeigerBei());
            } else if (art == 15) {
                was = "ZiehenAbgebrochen";
                mal->ZiehenAbgebrochen();
            } else if (!figuren.empty()) {
                // Any figure made, one taken off or wiped already too: then nothing changes.
                was = "Entfernen";
                const auto& f = figuren[static_cast<std::size_t>(
                    wurf(0, static_cast<Ganzzahl>(figuren.size()) - 1))];
                const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
                voll = mal->Entfernen(f) > 0;
                zuruecknahmen += voll && Flaechenzugang::VolleNeuzeichnungen(*mal) == vorher;
            }
            if (voll) soll = vollGezeichnet(*mal);
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *soll))
                << "run " << saat << ", step " << schritt << " (" << was
                << "): " << unterschied(*mal->Matrix, *soll);
            if (gehalten && voll) {
                ASSERT_TRUE(gleichePunkte(*gehalten, *gehaltenVorher))
                    << "run " << saat << ", step " << schritt << " (" << was
                    << "): the matrix the program kept changed";
                ASSERT_NE(gehalten, mal->Matrix) << "run " << saat << ", step " << schritt << " ("
                                                 << was << "): a full redraw replaces the matrix";
                gehalten.reset();
            } else if (gehalten && gehalten == mal->Matrix) {
                // Hinzu and writes by hand go into the current matrix, the kept one too.
                gehaltenVorher = std::make_unique<Matrix>(*gehalten);
            }
        }
    }
    EXPECT_GT(kurzwege, 500) << "the shortcut was hardly ever taken, so hardly tested";
    EXPECT_GT(kurzeZuege, 150) << "the drag steps' shortcut was hardly ever taken";
    EXPECT_GT(zuruecknahmen, 20) << "a removal hardly ever took its figure back";
}

// The handlers as they are defined, with every element asked and a full redraw wherever one is
// due, for a surface that keeps a raster of the elements and cover counts to compare with.
// Receivers are told through melden, which the test sets; the lists only ever grow, but for
// abwischen, so an element's index stays its own.
struct Vorbild {
    struct Element {
        std::shared_ptr<Geo> figur;
        std::string name;
    };
    std::vector<std::shared_ptr<Geo>> objekte;
    std::vector<Element> klickbar;
    std::unique_ptr<Matrix> matrix = std::make_unique<Matrix>(basis);
    bool dragging = false;
    std::optional<std::size_t> selektiert;
    Ganzzahl dragX = 0, dragY = 0;
    std::optional<Zeigerereignis> dragEv;
    float zoom = 1;
    std::function<bool(const char* art, const Element&)> melden;

    [[nodiscard]] Ganzzahl punkt(float wert) const { return abgeschnitten(wert / zoom); }
    void neuZeichnen() {
        matrix = std::make_unique<Matrix>(basis);
        for (const auto& f : objekte) f->Zeichnen(*matrix);
        for (const auto& e : klickbar) e.figur->Zeichnen(*matrix);
    }
    [[nodiscard]] bool trifft(std::size_t i, const Zeigerereignis& ev) const {
        return klickbar[i].figur->IstEnthalten(punkt(ev.X), punkt(ev.Y));
    }
    void angetippt(const Zeigerereignis& ev) {
        if (dragging) {
            dragging = false;
            return;
        }
        for (std::size_t i = klickbar.size(); i-- > 0;) {
            if (!trifft(i, ev)) continue;
            const Element e = klickbar[i];
            melden("angeklickt", e);
            melden("losgelassen", e);
            return;
        }
    }
    void setzen(const Zeigerereignis& ev) {
        auto& f = *klickbar[*selektiert].figur;
        f.SetX(differenz(punkt(ev.X), dragX));
        f.SetY(differenz(punkt(ev.Y), dragY));
    }
    void gezogen(const Zeigerereignis& ev) {
        if (dragging && selektiert) {
            if (!melden("verschoben", klickbar[*selektiert])) return;
            setzen(ev);
            dragEv = ev;
            neuZeichnen();
            return;
        }
        if (greifen(ersterUnter(ev), ev, ev)) neuZeichnen();
    }
    // The element added first whose figure is under wo.
    [[nodiscard]] std::optional<std::size_t> ersterUnter(const Zeigerereignis& wo) const {
        std::optional<std::size_t> kandidat;
        for (std::size_t i = klickbar.size(); i-- > 0;)
            if (trifft(i, wo)) kandidat = i;
        return kandidat;
    }
    // A grab, with nothing held, of the element kandidat: its receiver is asked, and if it
    // agrees the element is held with the offset between griff's point and its position, and ev
    // becomes dragEv. Whether it was taken.
    bool greifen(std::optional<std::size_t> kandidat, const Zeigerereignis& griff,
                 const Zeigerereignis& ev) {
        if (!kandidat) return false;
        const Element e = klickbar[*kandidat];
        if (!melden("angeklickt", e)) return false;
        dragging = true;
        dragEv = ev;
        selektiert = kandidat;
        dragX = differenz(punkt(griff.X), e.figur->GetX());
        dragY = differenz(punkt(griff.Y), e.figur->GetY());
        return true;
    }
    // The first step of a gesture pressed at druck: what lies under the press is grabbed and
    // follows the pointer at once; only a press on no element lets the step's own point decide.
    void gezogen(const Zeigerereignis& ev, const Zeigerereignis& druck) {
        if (dragging && selektiert) {
            gezogen(ev);
            return;
        }
        Zeigerereignis griff = druck;
        auto kandidat = ersterUnter(druck);
        if (!kandidat) {
            griff = ev;
            kandidat = ersterUnter(ev);
        }
        if (!greifen(kandidat, griff, ev)) return;
        setzen(ev);
        neuZeichnen();
    }
    void ziehenBeendet() {
        if (!dragging || !selektiert) return;
        if (!melden("losgelassen", klickbar[*selektiert])) return;
        setzen(*dragEv);
        neuZeichnen();
    }
    void abwischen() {
        objekte.clear();
        klickbar.clear();
        dragging = false;
        selektiert.reset();
        dragEv.reset();
        neuZeichnen();
    }
};

// A receiver that logs every call with the element's name and position, and answers, and
// acts, as the test's random choices say.
class Wuerfelprotokoll : public MausInterface {
public:
    std::function<bool(const char* art, const std::string& name, Ganzzahl x, Ganzzahl y)> melden;
    bool MitMausAngeklickt(const std::string& n, Ganzzahl x, Ganzzahl y) override {
        return melden("angeklickt", n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, Ganzzahl x, Ganzzahl y) override {
        return melden("losgelassen", n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, Ganzzahl x, Ganzzahl y) override {
        return melden("verschoben", n, x, y);
    }
};

TEST(Neuzeichnen, GrabsDragsAndTapsAmongDenseElementsGoWhereTheDefinitionSaysAndDrawWhatItDraws) {
    // Random runs of grabs, drag steps, releases and taps over many overlapping elements,
    // against the handlers as defined (every element asked, a full redraw at every accepted
    // step). After every step the receivers must have heard the same calls about the same
    // elements, and the matrix must be the definition's. Receivers add figures and elements
    // while they are called; the program moves figures, writes into the matrix, wipes the
    // surface and changes the zoom in between.
    int treffer = 0;     // receiver calls
    int kurzeZuege = 0;  // accepted drag steps and drops that took no full redraw
    for (std::uint64_t saat = 1; saat <= 120; ++saat) {
        std::mt19937_64 zufall(saat);
        const auto wurf = [&](Ganzzahl von, Ganzzahl bis) {
            return std::uniform_int_distribution<Ganzzahl>(von, bis)(zufall);
        };
        // The receivers of both sides draw from generators of their own with the same seed:
        // as long as both are asked the same, they answer and act the same.
        std::mt19937_64 zufallA(saat * 7919), zufallB(saat * 7919);
        auto mal = NewMalflaeche();
        Vorbild vorbild;
        test::Log logA, logB;
        auto empfaenger = std::make_shared<Wuerfelprotokoll>();
        // Three runs in four have figures of the board's own kinds only, so that the
        // surface's raster and counts get their chance.
        const bool nurUnsere = saat % 4 != 0;
        std::vector<std::pair<std::shared_ptr<Geo>, std::shared_ptr<Geo>>> paare;
        int namen = 0;

        // A figure, made twice: one for the surface, one for the definition.
        const auto neuesPaar = [&](bool auchEigene) {
            const Ganzzahl x = wurf(20, 140), y = wurf(20, 140);
            const Ganzzahl art = wurf(0, auchEigene && !nurUnsere ? 7 : 5);
            const Ganzzahl a = wurf(-3, 25), b = wurf(-5, 45), c = wurf(-45, 45);
            const auto neu = [&]() -> std::shared_ptr<Geo> {
                switch (art) {
                    case 0:
                    case 1:
                        return NewKreis(x, y, a);
                    case 2:
                        return NewRechteck(x, y, b, c);
                    case 3:
                        return NewLinie(x, y, b, c);
                    case 4:
                        return std::make_shared<Punkt>(x, y);
                    case 5:
                        return NewText(x, y, a % 2 ? "Zieh" : "zwei\nZeilen");
                    case 6:
                        return std::make_shared<Kreuz>(x, y, wurf(0, 6));
                    default:
                        return std::make_shared<Klecks>(x, y);
                }
            };
            auto f = neu();
            // The cross's arm is drawn once: the second one must have the same.
            if (auto* kreuz = dynamic_cast<Kreuz*>(f.get()))
                return std::make_pair(f, std::shared_ptr<Geo>(std::make_shared<Kreuz>(*kreuz)));
            return std::make_pair(f, neu());
        };
        const auto elementDazu = [&](bool auchEigene) {
            auto [a, b] = neuesPaar(auchEigene);
            const std::string name = "E" + std::to_string(namen++);
            paare.emplace_back(a, b);
            vorbild.klickbar.push_back({b, name});
            vorbild.neuZeichnen();
            mal->NeuesElementHinzu(empfaenger, name, a);
        };
        const auto statischDazu = [&](bool auchEigene) {
            auto [a, b] = neuesPaar(auchEigene);
            paare.emplace_back(a, b);
            vorbild.objekte.push_back(b);
            b->Zeichnen(*vorbild.matrix);
            mal->Hinzu(a);
        };
        // What a receiver does, the same on both sides: log, maybe add a figure or an
        // element, answer.
        const auto handeln = [&](std::mt19937_64& z, test::Log& log, const char* art,
                                 const std::string& name, Ganzzahl x, Ganzzahl y, bool seiteA) {
            log.push_back(std::string(art) + " " + name + " " + std::to_string(x) + " " +
                          std::to_string(y));
            const auto w = z() % 16;
            const Ganzzahl rx = static_cast<Ganzzahl>(z() % 150),
                           ry = static_cast<Ganzzahl>(z() % 150);
            if (w == 0) {
                if (seiteA) {
                    mal->NeuesRechteck(rx, ry, 6, 6);
                } else {
                    vorbild.objekte.push_back(NewRechteck(rx, ry, 6, 6));
                    vorbild.objekte.back()->Zeichnen(*vorbild.matrix);
                }
            } else if (w == 1) {
                const std::string neuerName = "R" + std::to_string(log.size());
                if (seiteA) {
                    mal->NeuesElementHinzu(empfaenger, neuerName, NewKreis(rx, ry, 12));
                } else {
                    vorbild.klickbar.push_back({NewKreis(rx, ry, 12), neuerName});
                    vorbild.neuZeichnen();
                }
            }
            return z() % 5 != 0;
        };
        empfaenger->melden = [&](const char* art, const std::string& name, Ganzzahl x, Ganzzahl y) {
            return handeln(zufallA, logA, art, name, x, y, true);
        };
        vorbild.melden = [&](const char* art, const Vorbild::Element& e) {
            return handeln(zufallB, logB, art, e.name, e.figur->GetX(), e.figur->GetY(), false);
        };
        const auto zeigerBei = [&]() -> Zeigerereignis {
            const auto w = wurf(0, 9);
            if (w == 0)
                return {static_cast<float>(wurf(-30, 430)), static_cast<float>(wurf(-30, 530))};
            if (w == 1) return {-0.5f, static_cast<float>(wurf(0, 150)) + 0.75f};
            if (!paare.empty() && w < 7) {
                const auto& f = *paare[static_cast<std::size_t>(
                                           wurf(0, static_cast<Ganzzahl>(paare.size()) - 1))]
                                     .first;
                return {static_cast<float>(f.GetX() + wurf(-3, 30)) * vorbild.zoom,
                        static_cast<float>(f.GetY() + wurf(-3, 30)) * vorbild.zoom};
            }
            return {static_cast<float>(wurf(0, 160)), static_cast<float>(wurf(0, 160))};
        };

        for (int i = 0; i < 40; ++i) elementDazu(false);
        for (int schritt = 0; schritt < 150; ++schritt) {
            const Ganzzahl art = mal->Dragging && wurf(0, 3) != 0 ? 10 : wurf(0, 17);
            std::string was;
            if (art <= 1) {
                was = "element";
                elementDazu(true);
            } else if (art == 2) {
                was = "Hinzu";
                statischDazu(true);
            } else if (art == 3 && !paare.empty()) {
                was = "move";
                auto& [a, b] = paare[static_cast<std::size_t>(
                    wurf(0, static_cast<Ganzzahl>(paare.size()) - 1))];
                const Ganzzahl dx = wurf(-20, 20), dy = wurf(-20, 20);
                a->Verschieben(dx, dy);
                b->Verschieben(dx, dy);
                // A text may also change what it says, which changes its box.
                auto* ta = dynamic_cast<Text*>(a.get());
                auto* tb = dynamic_cast<Text*>(b.get());
                if (ta && tb && wurf(0, 1)) {
                    const std::string neu = dx % 2 ? "lang und\nbreit" : "k";
                    ta->SetText(neu);
                    tb->SetText(neu);
                }
            } else if (art == 4) {
                const Ganzzahl x = wurf(0, 160), y = wurf(0, 160);
                const auto sx = static_cast<std::size_t>(x), sy = static_cast<std::size_t>(y);
                const bool wert = wurf(0, 1) != 0;
                was = wert ? "Punkte = true" : "Punkte = false";
                mal->Matrix->Punkte[sx][sy] = wert;
                vorbild.matrix->Punkte[sx][sy] = wert;
            } else if (art == 5 && wurf(0, 3) == 0) {
                was = "Abwischen";
                mal->Abwischen();
                vorbild.abwischen();
                paare.clear();
                for (int i = 0; i < 20; ++i) elementDazu(false);
            } else if (art == 6) {
                was = "NeuZeichen";
                mal->NeuZeichen();
                vorbild.neuZeichnen();
            } else if (art == 7 && wurf(0, 3) == 0) {
                was = "zoom";
                const float zooms[] = {1, 1, 2, 0.5f, 1.5f};
                mal->Zoom = vorbild.zoom = zooms[wurf(0, 4)];
            } else if (art <= 11) {
                const auto ev = zeigerBei();
                const bool hielt = mal->Dragging;
                const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
                const auto zuege = logA.size();
                if (wurf(0, 2) == 0) {
                    // A gesture's first step, pressed somewhere else.
                    was = "Gezogen from a press";
                    const auto druck = zeigerBei();
                    mal->Gezogen(ev, druck);
                    vorbild.gezogen(ev, druck);
                } else {
                    was = "Gezogen";
                    mal->Gezogen(ev);
                    vorbild.gezogen(ev);
                }
                kurzeZuege += hielt && logA.size() > zuege &&
                              logA.back().rfind("verschoben", 0) == 0 &&
                              Flaechenzugang::VolleNeuzeichnungen(*mal) == vorher;
            } else if (art <= 13) {
                was = "ZiehenBeendet";
                mal->ZiehenBeendet();
                vorbild.ziehenBeendet();
            } else if (art <= 15) {
                was = "Angetippt";
                const auto ev = zeigerBei();
                mal->Angetippt(ev);
                vorbild.angetippt(ev);
            } else {
                was = "ZiehenAbgebrochen";
                mal->ZiehenAbgebrochen();
                vorbild.dragging = false;
            }
            const std::string wo = "run " + std::to_string(saat) + ", step " +
                                   std::to_string(schritt) + " (" + was + ")";
            ASSERT_EQ(logA, logB) << wo;
            ASSERT_EQ(mal->Dragging, vorbild.dragging) << wo;
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *vorbild.matrix))
                << wo << ": " << unterschied(*mal->Matrix, *vorbild.matrix);
        }
        treffer += static_cast<int>(logA.size());
    }
    EXPECT_GT(treffer, 3000) << "the receivers were hardly called, so the hit tests hardly tested";
    EXPECT_GT(kurzeZuege, 1000) << "the drag steps' shortcut was hardly ever taken";
}

TEST(Neuzeichnen, AFigureTheListsHoldMoreThanOnceLeavesAllItsPlacesWhenDragged) {
    // The program keeps the circle and adds it as two elements and a static figure; a receiver
    // adds it once more while it is dragged. Every drag step must move all of its drawings.
    auto mal = NewMalflaeche();
    auto kreis = NewKreis(100, 100, 10);
    auto log = std::make_shared<test::Log>();
    auto empfaenger = std::make_shared<test::Protokollempfaenger>(log);
    mal->NeuesElementHinzu(empfaenger, "A", kreis);
    mal->NeuesElementHinzu(empfaenger, "B", NewKreis(105, 95, 10));
    mal->NeuesElementHinzu(empfaenger, "C", kreis);
    mal->Hinzu(kreis);
    for (int runde = 0; runde < 2; ++runde) {
        mal->Gezogen({110, 110});
        ASSERT_TRUE(mal->Dragging);
        for (int schritt = 1; schritt <= 6; ++schritt) {
            if (schritt == 3) mal->Hinzu(kreis);  // as a receiver may
            mal->Gezogen({110.0f + 15.0f * static_cast<float>(schritt), 110});
            const auto soll = vollGezeichnet(*mal);
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *soll))
                << "round " << runde << ", step " << schritt << ": "
                << unterschied(*mal->Matrix, *soll);
        }
        mal->ZiehenBeendet();
        mal->Angetippt({0, 0});
        EXPECT_TRUE(gleichePunkte(*mal->Matrix, *vollGezeichnet(*mal))) << "round " << runde;
    }
}

TEST(Neuzeichnen, MoreCoveringFiguresThanACountHoldsStillGiveAFullRedraw) {
    // 65,537 circles at one place: one more than a point's count holds, so a count that wrapped
    // around would read 1 (or 2 where a circle sets its point twice). Moving one of them away
    // must leave the outline, which the others still draw.
    auto mal = NewMalflaeche();
    auto empfaenger = std::make_shared<Stumm>();
    for (int i = 0; i < 65537; ++i) mal->NeuerKreisInteraktiv(empfaenger, "K", 100, 100, 6);
    mal->NeuerKreisInteraktiv(empfaenger, "A", 300, 300, 6);
    for (const Zeigerereignis griff : {Zeigerereignis{106, 106}, Zeigerereignis{306, 306}}) {
        mal->Gezogen(griff);
        ASSERT_TRUE(mal->Dragging);
        for (int schritt = 1; schritt <= 3; ++schritt) {
            mal->Gezogen({griff.X + 20.0f * static_cast<float>(schritt), griff.Y});
            const auto soll = vollGezeichnet(*mal);
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *soll))
                << "grabbed at " << griff.X << ", step " << schritt << ": "
                << unterschied(*mal->Matrix, *soll);
        }
        mal->ZiehenBeendet();
        mal->Angetippt(griff);
    }
    EXPECT_TRUE(mal->Matrix->IstGesetzt(100, 106)) << "the other circles' outline is gone";
}

// The elements under a point as the handlers define it: every element asked, the first added
// that holds it (a grab) or the last (a tap).
std::optional<std::size_t> elementUnter(const Malflaeche& mal, Ganzzahl x, Ganzzahl y, bool zuerst) {
    std::optional<std::size_t> gefunden;
    for (std::size_t i = 0; i < mal.Klickbar.size(); ++i) {
        if (!mal.Klickbar[i]->Objekt->IstEnthalten(x, y)) continue;
        gefunden = i;
        if (zuerst) break;
    }
    return gefunden;
}

TEST(Neuzeichnen, FiguresTheProgramKeepsAndMovesAreFollowedExactly) {
    // The program keeps its figures and moves them between the user's actions: a few at a time,
    // sometimes more than the journal of moves holds, and from another thread while the surface
    // redraws, grabs and drags. After each action the matrix is what a full redraw gives and a
    // grab or tap takes what asking every element takes; the actions after a few moves draw
    // only what moved.
    int kurzwege = 0;  // NeuZeichen, grabs and drag steps that followed moves without a full redraw
    for (std::uint64_t saat = 1; saat <= 40; ++saat) {
        SCOPED_TRACE(saat);
        std::mt19937_64 zufall(saat);
        const auto wurf = [&](Ganzzahl von, Ganzzahl bis) {
            return std::uniform_int_distribution<Ganzzahl>(von, bis)(zufall);
        };
        auto mal = NewMalflaeche();
        auto andere = NewMalflaeche();  // shares some figures
        auto empfaenger = std::make_shared<Stumm>();
        std::vector<std::shared_ptr<Geo>> figuren;
        const auto neueFigur = [&]() -> std::shared_ptr<Geo> {
            const Ganzzahl x = wurf(-20, 410), y = wurf(-20, 510);
            switch (wurf(0, 4)) {
                case 0:
                    return NewKreis(x, y, wurf(0, 30));
                case 1:
                    return NewRechteck(x, y, wurf(0, 40), wurf(0, 40));
                case 2:
                    return NewLinie(x, y, wurf(-60, 60), wurf(-60, 60));
                case 3:
                    return std::make_shared<Punkt>(x, y);
                default:
                    return NewText(x, y, "ab\ncd");
            }
        };
        for (int i = 0; i < 60; ++i) {
            auto f = neueFigur();
            figuren.push_back(f);
            if (wurf(0, 3) == 0)
                mal->Hinzu(f);
            else
                mal->NeuesElementHinzu(empfaenger, "E", f);
            // Some twice on the surface, some on the other one too.
            if (wurf(0, 9) == 0) mal->NeuesElementHinzu(empfaenger, "E", f);
            if (wurf(0, 9) == 0) andere->Hinzu(f);
        }
        const auto irgendeine = [&]() -> Geo& {
            return *figuren[static_cast<std::size_t>(
                wurf(0, static_cast<Ganzzahl>(figuren.size()) - 1))];
        };
        const auto bewegen = [&](int wie) {
            for (int i = 0; i < wie; ++i) {
                Geo& f = irgendeine();
                if (wurf(0, 1))
                    f.Verschieben(wurf(-15, 15), wurf(-15, 15));
                else
                    f.SetX(wurf(-20, 410));
            }
        };
        const auto pruefen = [&](const char* was) {
            const auto soll = vollGezeichnet(*mal);
            ASSERT_TRUE(gleichePunkte(*mal->Matrix, *soll))
                << was << ": " << unterschied(*mal->Matrix, *soll);
            for (int i = 0; i < 8; ++i) {
                const Ganzzahl x = wurf(-5, 405), y = wurf(-5, 505);
                for (const bool griff : {true, false}) {
                    const auto art = griff ? Malflaeche::Zugriff::Griff : Malflaeche::Zugriff::Tipp;
                    const auto ist = mal->ElementUnter(x, y, art);
                    const auto erwartet = elementUnter(*mal, x, y, griff);
                    ASSERT_EQ(ist, erwartet ? mal->Klickbar[*erwartet] : nullptr)
                        << was << ": the element at (" << x << ", " << y << ")";
                }
            }
        };
        // A thread of the program's own moving figures meanwhile, now and then.
        std::atomic<bool> aufhoeren{false};
        std::thread programm;
        for (int schritt = 0; schritt < 60; ++schritt) {
            const bool nebenher = schritt % 15 >= 10;
            if (nebenher && !programm.joinable()) {
                std::vector<std::shared_ptr<Geo>> seine(figuren.begin(), figuren.begin() + 20);
                aufhoeren = false;
                programm = std::thread([seine, &aufhoeren, s = saat] {
                    std::mt19937_64 z(s * 7919);
                    while (!aufhoeren.load()) {
                        auto& f = *seine[z() % seine.size()];
                        f.Verschieben(static_cast<Ganzzahl>(z() % 7) - 3,
                                      static_cast<Ganzzahl>(z() % 7) - 3);
                    }
                });
            }
            bewegen(wurf(0, 10) == 0 ? static_cast<int>(detail::Zugbuch::Plaetze) + 5
                                     : static_cast<int>(wurf(0, 4)));
            const auto vorher = Flaechenzugang::VolleNeuzeichnungen(*mal);
            const char* was = "";
            bool gezeigt = true;  // whether the action shows every figure where it is
            switch (wurf(0, 4)) {
                case 0:
                    was = "NeuZeichen";
                    mal->NeuZeichen();
                    break;
                case 1:
                case 2: {
                    was = "grab, drag, drop";
                    auto& f = irgendeine();
                    const Zeigerereignis griff{static_cast<float>(f.GetX() + 1),
                                               static_cast<float>(f.GetY() + 1)};
                    mal->Gezogen(griff);
                    gezeigt = mal->Dragging;
                    for (int i = 0; i < 3; ++i) {
                        bewegen(static_cast<int>(wurf(0, 2)));
                        mal->Gezogen({static_cast<float>(wurf(0, 399)),
                                      static_cast<float>(wurf(0, 499))});
                    }
                    mal->ZiehenBeendet();
                    mal->Angetippt(griff);
                    break;
                }
                case 3:
                    was = "element";
                    figuren.push_back(neueFigur());
                    mal->NeuesElementHinzu(empfaenger, "E", figuren.back());
                    break;
                default:
                    was = "Entfernen";
                    gezeigt = mal->Entfernen(figuren[static_cast<std::size_t>(
                                  wurf(0, static_cast<Ganzzahl>(figuren.size()) - 1))]) > 0;
                    break;
            }
            if (programm.joinable()) {
                if (nebenher) continue;
                aufhoeren = true;
                programm.join();
                gezeigt = false;
            }
            // A grab of nothing or a removal of nothing leaves the matrix as it was; what moved
            // shows at the next NeuZeichen.
            if (!gezeigt) mal->NeuZeichen();
            kurzwege += Flaechenzugang::VolleNeuzeichnungen(*mal) == vorher;
            pruefen(was);
            if (HasFatalFailure()) break;
        }
        if (programm.joinable()) {
            aufhoeren = true;
            programm.join();
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(kurzwege, 400) << "the moves were hardly ever followed without a full redraw";
}

}  // namespace
}  // namespace wirktafel
