// A full redraw made by the program task lets another thread have the surface's lock between two
// figures, and still ends with exactly the matrix of a redraw that held the lock throughout. The
// tests stop the redraw at a figure of their own kind until the other thread waits for the lock,
// and see from a later figure whether it got in: no timing. Run under ThreadSanitizer too.
#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "Eingabeprotokoll.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"

namespace wirktafel {
namespace {

using Stumm = test::Einverstanden;

// Once armed, stops the redraw that draws it, the first time only, until another thread waits
// for the surface's lock. Counts how often the thread that made it draws it.
class Schranke : public Punkt {
public:
    Schranke(Ganzzahl x, Ganzzahl y, const Flaechensperre& s) : Punkt(x, y), sperre(s) {}
    void Zeichnen(Matrix& punkte) const override {
        if (std::this_thread::get_id() == faden) ++gezeichnet;
        if (scharf.exchange(false)) {
            erreicht = true;
            while (!sperre.WartetJemand()) std::this_thread::yield();
        }
        Punkt::Zeichnen(punkte);
    }
    mutable std::atomic<bool> scharf = false;
    mutable std::atomic<bool> erreicht = false;
    // Written with the surface's lock held, as every drawing is.
    mutable int gezeichnet = 0;

private:
    const Flaechensperre& sperre;
    const std::thread::id faden = std::this_thread::get_id();
};

// Notes, each time the thread that made it draws it, whether some thread still waits for the
// lock. Drawn after the Schranke: the redraw has let the waiting thread in between when it
// notes false.
class Pruefer : public Punkt {
public:
    Pruefer(Ganzzahl x, Ganzzahl y, const Flaechensperre& s) : Punkt(x, y), sperre(s) {}
    void Zeichnen(Matrix& punkte) const override {
        if (std::this_thread::get_id() == faden) gewartet.push_back(sperre.WartetJemand());
        Punkt::Zeichnen(punkte);
    }
    // Written with the surface's lock held, as every drawing is; read after the other thread
    // has joined.
    mutable std::vector<bool> gewartet;

private:
    const Flaechensperre& sperre;
    const std::thread::id faden = std::this_thread::get_id();
};

// A point of a program's own kind, drawn dy below its place; dy changes without the surface
// seeing it.
class Versetzt : public Punkt {
public:
    using Punkt::Punkt;
    void Zeichnen(Matrix& punkte) const override { punkte.setzePunkt(GetX(), GetY() + dy); }
    std::atomic<Ganzzahl> dy = 0;
};

// A circle of a program's own kind: every element added with it makes a full redraw.
class EigenerKreis : public Kreis {
public:
    using Kreis::Kreis;
};

// What a full redraw gives for the surface's lists as they are now, made here.
Matrix vollGezeichnet(const Malflaeche& mal) {
    Matrix m = basis;
    for (const auto& figur : mal.Objekte) figur->Zeichnen(m);
    for (const auto& element : mal.Klickbar) element->Objekt->Zeichnen(m);
    return m;
}

bool gleichePunkte(const Matrix& a, const Matrix& b) {
    return std::memcmp(&a.Punkte, &b.Punkte, sizeof(Matrix::Punkte)) == 0;
}

// A surface with, in this order: a point that moves before the redraw (from (50, 50) to
// (55, 50)), a point of a program's own kind, the Schranke and the Pruefer, and a movable circle.
struct Buehne {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    const Flaechensperre& sperre = *mal->Sperren().mutex();
    std::shared_ptr<Stumm> empfaenger = std::make_shared<Stumm>();
    std::shared_ptr<Punkt> bewegt = std::make_shared<Punkt>(50, 50);
    std::shared_ptr<Versetzt> versetzt = std::make_shared<Versetzt>(40, 40);
    std::shared_ptr<Schranke> schranke = std::make_shared<Schranke>(60, 60, sperre);
    std::shared_ptr<Pruefer> pruefer = std::make_shared<Pruefer>(70, 70, sperre);
    Matrix vorher;

    Buehne() {
        mal->Hinzu(bewegt);
        mal->Hinzu(versetzt);
        mal->Hinzu(schranke);
        mal->Hinzu(pruefer);
        mal->NeuesElementHinzu(empfaenger, "K", NewKreis(100, 100, 20));
        bewegt->SetX(55);
    }

    // Arms the Schranke, then runs redraw on this thread and, once the redraw has reached the
    // Schranke, anderer on another one.
    void nebenher(const std::function<void()>& redraw, const std::function<void()>& anderer) {
        vorher = *mal->Matrix;
        pruefer->gewartet.clear();
        schranke->gezeichnet = 0;
        schranke->scharf = true;
        std::thread faden([&] {
            while (!schranke->erreicht) std::this_thread::yield();
            anderer();
        });
        redraw();
        faden.join();
    }
};

// soll with every point of dazu set too.
Matrix vereint(Matrix soll, const Matrix& dazu) {
    for (Ganzzahl x = 0; x < MatrixBreite; ++x)
        for (Ganzzahl y = 0; y < MatrixHoehe; ++y)
            if (dazu.IstGesetzt(x, y)) soll.setzePunkt(x, y);
    return soll;
}

struct Aufruf {
    const char* name;
    std::function<void(Malflaeche&)> redraw;
    bool alteBleiben;  // draws on top of the matrix instead of into a blank one
};

const Aufruf aufrufe[] = {
    {"NeuZeichen", [](Malflaeche& m) { m.NeuZeichen(); }, false},
    {"NeuesElementHinzu of a program's kind",
     [](Malflaeche& m) {
         m.NeuesElementHinzu(std::make_shared<Stumm>(), "E",
                             std::make_shared<EigenerKreis>(200, 200, 10));
     },
     false},
    {"AlleZeichnen", [](Malflaeche& m) { m.AlleZeichnen(); }, true},
};

TEST(Durchlassen, AThreadThatOnlyLooksHasTheLockBetweenTwoFiguresAndTheRedrawStands) {
    // The pixels of the row 50 that a look saw, by column.
    using Gesehen = std::vector<std::pair<Ganzzahl, Grau16>>;
    struct Blick {
        const char* name;
        std::function<Gesehen(Malflaeche&)> ansehen;
    };
    const Blick blicke[] = {
        {"zeichnen",
         [](Malflaeche& m) {
             return Gesehen{{50, m.zeichnen(50, 50, 400, 500)}};
         }},
        {"Bildmalen",
         [](Malflaeche& m) {
             std::vector<std::uint32_t> bild(400 * 500);
             m.Bildmalen(bild.data(), 400, 500, 400);
             const auto grau = [&](std::size_t x) {
                 return bild[50 * 400 + x] == 0xff000000u ? Schwarz : Weiss;
             };
             return Gesehen{{50, grau(50)}, {55, grau(55)}};
         }},
        {"a pointer move without receivers",
         [](Malflaeche& m) {
             m.ZeigerBewegt({5, 5});
             return Gesehen{};
         }},
        {"TasteGehalten",
         [](Malflaeche& m) {
             (void)m.TasteGehalten("A");
             return Gesehen{};
         }},
    };
    for (const Aufruf& aufruf : aufrufe) {
        for (const Blick& blick : blicke) {
            SCOPED_TRACE(std::string(aufruf.name) + ", the other thread: " + blick.name);
            Buehne b;
            Gesehen gesehen;
            b.nebenher([&] { aufruf.redraw(*b.mal); }, [&] { gesehen = blick.ansehen(*b.mal); });
            EXPECT_THAT(b.pruefer->gewartet, testing::ElementsAre(false))
                << "true: the other thread got the lock only after the redraw";
            EXPECT_EQ(b.schranke->gezeichnet, 1) << "the redraw started over";
            // The old matrix, whole, not the one being drawn: the point was at (50, 50) and is
            // at (55, 50) now.
            for (const auto& [x, grau] : gesehen) {
                EXPECT_EQ(grau, x == 50 ? Schwarz : Weiss) << "the pixel (" << x << ", 50)";
            }
            const Matrix voll = vollGezeichnet(*b.mal);
            EXPECT_TRUE(
                gleichePunkte(*b.mal->Matrix, aufruf.alteBleiben ? vereint(voll, b.vorher) : voll));
        }
    }
}

// A change made while the redraw let the lock go would be lost, or half shown, in its matrix:
// the redraw starts over and shows it.
TEST(Durchlassen, AChangeWhileTheRedrawLetTheLockGoMakesItStartOverAndShowTheChange) {
    struct Versetzer : FlaechenInterface {
        Versetzt* figur = nullptr;
        void MausBewegt(Ganzzahl, Ganzzahl, Mausknopf) override { figur->dy = 3; }
    };
    struct Eingriff {
        const char* name;
        std::function<void(Buehne&)> vorbereiten;  // before the redraw
        std::function<void(Buehne&)> machen;       // while the redraw has let the lock go
        bool neuGezeichnet;                        // the change makes a full redraw itself
    };
    const Eingriff eingriffe[] = {
        {"Hinzu", nullptr, [](Buehne& b) { b.mal->Hinzu(std::make_shared<Punkt>(80, 80)); }, false},
        {"a figure moved with Sperren held", nullptr,
         [](Buehne& b) {
             auto lock = b.mal->Sperren();
             b.bewegt->SetX(45);
         },
         false},
        {"a figure of a program's kind changed by a surface receiver",
         [](Buehne& b) {
             auto versetzer = std::make_shared<Versetzer>();
             versetzer->figur = b.versetzt.get();
             b.mal->NeuerFlaechenEmpfaenger(versetzer);
         },
         [](Buehne& b) {
             b.mal->ZeigerBewegt({5, 5});
         },
         false},
        {"Abwischen", nullptr, [](Buehne& b) { b.mal->Abwischen(); }, true},
        {"a grab of the circle", nullptr,
         [](Buehne& b) {
             b.mal->Gezogen({120, 120});
         },
         true},
    };
    for (const Aufruf& aufruf : aufrufe) {
        for (const Eingriff& eingriff : eingriffe) {
            SCOPED_TRACE(std::string(aufruf.name) + ", meanwhile: " + eingriff.name);
            Buehne b;
            if (eingriff.vorbereiten) eingriff.vorbereiten(b);
            b.nebenher([&] { aufruf.redraw(*b.mal); }, [&] { eingriff.machen(b); });
            const bool abgewischt = b.mal->Objekte.empty();
            // After Abwischen the second attempt has no figure left to draw.
            EXPECT_EQ(b.schranke->gezeichnet, abgewischt ? 1 : 2)
                << "the redraw did not start over";
            const Matrix voll = vollGezeichnet(*b.mal);
            // AlleZeichnen draws over the matrix as the change left it.
            const bool alteBleiben = aufruf.alteBleiben && !eingriff.neuGezeichnet;
            EXPECT_TRUE(
                gleichePunkte(*b.mal->Matrix, alteBleiben ? vereint(voll, b.vorher) : voll));
            if (abgewischt) continue;
            // The bookkeeping for what follows is right too: a grab and a drag step of the circle.
            b.mal->Gezogen({120, 120});
            b.mal->Gezogen({130, 125});
            EXPECT_TRUE(gleichePunkte(*b.mal->Matrix, vollGezeichnet(*b.mal))) << "after a drag";
        }
    }
}

// Inside a receiver, or while the program holds Sperren, the redraw must not let the lock go:
// whoever holds it counts on nothing changing.
TEST(Durchlassen, ARedrawInsideAnotherHoldKeepsTheLockThroughout) {
    struct Halt {
        const char* name;
        std::function<void(Buehne&)> vorbereiten;
        std::function<void(Buehne&)> redraw;
    };
    const Halt halte[] = {
        {"the program's Sperren", nullptr,
         [](Buehne& b) {
             auto lock = b.mal->Sperren();
             b.mal->NeuZeichen();
         }},
        {"a receiver of a tap, for the press and the release",
         [](Buehne& b) {
             auto empfaenger =
                 std::make_shared<test::Protokollempfaenger>(std::make_shared<test::Log>());
             empfaenger->waehrend = [&b](const std::string&) { b.mal->NeuZeichen(); };
             b.mal->NeuesElementHinzu(empfaenger, "T", NewRechteck(300, 300, 10, 10));
         },
         [](Buehne& b) {
             b.mal->Angetippt({305, 305});
         }},
    };
    for (const Halt& halt : halte) {
        SCOPED_TRACE(halt.name);
        Buehne b;
        if (halt.vorbereiten) halt.vorbereiten(b);
        b.nebenher([&] { halt.redraw(b); }, [&] { (void)b.mal->zeichnen(1, 1, 400, 500); });
        EXPECT_THAT(b.pruefer->gewartet,
                    testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(true)))
            << "true: the other thread still waited when the redraw went on";
        EXPECT_TRUE(gleichePunkte(*b.mal->Matrix, vollGezeichnet(*b.mal)));
    }
}

// Abwischen releases the figures it takes off the surface after it has let the lock go: a million
// of them take some 20 ms to free, a program's own kind maybe longer.
TEST(Durchlassen, AbwischenFreesTheFiguresWithoutTheLock) {
    // Asks another thread, when it is freed, whether the lock is free.
    struct Pruefling : Punkt {
        const Flaechensperre* sperre = nullptr;
        bool* frei = nullptr;
        ~Pruefling() override {
            std::thread([this] {
                auto& s = const_cast<Flaechensperre&>(*sperre);
                if (s.try_lock()) {
                    *frei = true;
                    s.unlock();
                }
            }).join();
        }
    };
    auto mal = NewMalflaeche();
    bool statischFrei = false, elementFrei = false;
    {
        auto statisch = std::make_shared<Pruefling>();
        statisch->sperre = mal->Sperren().mutex();
        statisch->frei = &statischFrei;
        auto element = std::make_shared<Pruefling>();
        element->sperre = statisch->sperre;
        element->frei = &elementFrei;
        mal->Hinzu(statisch);
        mal->NeuesElementHinzu(std::make_shared<Stumm>(), "E", element);
    }
    mal->Abwischen();
    EXPECT_TRUE(statischFrei) << "a static figure was freed with the lock held";
    EXPECT_TRUE(elementFrei) << "an element was freed with the lock held";
}

// Many full redraws meet drags, taps and paints on another thread at every moment they happen
// to: the end is what a full redraw gives, and so is every drag step after it.
TEST(Durchlassen, ElementsOfAProgramsKindAddedWhileAnotherThreadDragsAndPaintsEndAsAFullRedraw) {
    auto mal = NewMalflaeche();
    auto empfaenger = std::make_shared<Stumm>();
    for (Ganzzahl i = 0; i < 5000; ++i) mal->Hinzu(NewRechteck(i % 390, (i * 7) % 490, 5, 5));
    mal->NeuesElementHinzu(empfaenger, "K", NewKreis(100, 100, 30));
    constexpr Ganzzahl anzahl = 150;
    std::atomic<bool> fertig = false;
    std::atomic<bool> laeuft = false;

    std::thread fenster([&] {
        std::vector<std::uint32_t> bild(400 * 500);
        for (Ganzzahl schritt = 0; !fertig; ++schritt) {
            // Mostly looks, which let the redraw stand; now and then a drag, which does not.
            const float d = static_cast<float>(schritt % 40);
            mal->ZeigerBewegt({130 + d, 130});
            laeuft = true;
            (void)mal->zeichnen(130, 130, 400, 500);
            if (schritt % 16 == 0) mal->Bildmalen(bild.data(), 400, 500, 400);
            if (schritt % 64 == 0) {
                mal->Gezogen({130, 130});
                mal->Gezogen({130 + d, 131});
                if (schritt % 128 == 0) mal->ZiehenBeendet();
                mal->Angetippt({130 + d, 131});
            }
        }
    });
    while (!laeuft) std::this_thread::yield();
    for (Ganzzahl i = 0; i < anzahl; ++i) {
        mal->NeuesElementHinzu(empfaenger, "E",
                               std::make_shared<EigenerKreis>((i * 13) % 380, (i * 29) % 480, 8));
    }
    fertig = true;
    fenster.join();

    auto lock = mal->Sperren();
    EXPECT_EQ(mal->Klickbar.size(), static_cast<std::size_t>(anzahl + 1));
    EXPECT_TRUE(gleichePunkte(*mal->Matrix, vollGezeichnet(*mal)));
    mal->Gezogen({100, 130});
    mal->Gezogen({90, 140});
    EXPECT_TRUE(gleichePunkte(*mal->Matrix, vollGezeichnet(*mal))) << "after a drag step";
}

}  // namespace
}  // namespace wirktafel
