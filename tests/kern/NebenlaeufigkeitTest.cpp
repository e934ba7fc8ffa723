// The program task adds figures while the window's thread redraws and makes images. Run under
// ThreadSanitizer too: these tests are meant to show a race if the surface's lock is missing.
#include <gmock/gmock.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Eingabeprotokoll.h"
#include "Punktmengen.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Punkt.h"
#include "wirktafel/Text.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using Stumm = test::Einverstanden;

// The painter loops until the flag is set, which happens only after the last add, so redraws can
// fall between any two adds.
TEST(Nebenlaeufigkeit, FiguresAddedWhileAnotherThreadRedrawsAndPaintsAllArrive) {
    auto mal = NewMalflaeche();
    auto empfaenger = std::make_shared<Stumm>();
    std::atomic<bool> fertig = false;
    constexpr Ganzzahl anzahl = 300;

    std::thread maler([&] {
        std::vector<std::uint32_t> bild(400 * 500);
        while (!fertig.load()) {
            mal->NeuZeichen();
            mal->Bildmalen(bild.data(), 400, 500, 400);
            (void)mal->zeichnen(10, 10, 400, 500);
        }
    });
    std::thread programm([&] {
        for (Ganzzahl i = 0; i < anzahl; ++i) {
            // Static points go to y = 1 and elements to y = 3, each at its own x from 1 to 300, so
            // a lost figure leaves a clear point that no other figure covers.
            mal->Hinzu(std::make_shared<Punkt>(i + 1, 1));
            mal->NeuesElementHinzu(empfaenger, "P", std::make_shared<Punkt>(i + 1, 3));
        }
        fertig = true;
    });
    programm.join();
    maler.join();

    // Held to the end of the test, so NeuZeichen below must work while its caller has the lock.
    auto lock = mal->Sperren();
    EXPECT_EQ(mal->Objekte.size(), static_cast<std::size_t>(anzahl));
    EXPECT_EQ(mal->Klickbar.size(), static_cast<std::size_t>(anzahl));
    mal->NeuZeichen();
    for (Ganzzahl i = 0; i < anzahl; ++i) {
        EXPECT_TRUE(mal->Matrix->IstGesetzt(i + 1, 1)) << i;
        EXPECT_TRUE(mal->Matrix->IstGesetzt(i + 1, 3)) << i;
    }
}

TEST(Nebenlaeufigkeit, ProgramMayMoveAKeptFigureWhileTheSurfaceDrawsIt) {
    auto mal = NewMalflaeche();
    auto figur = std::make_shared<Punkt>(5, 5);
    mal->Hinzu(figur);
    std::atomic<bool> fertig = false;
    std::thread maler([&] {
        while (!fertig.load()) mal->NeuZeichen();
    });
    // i % 400 sweeps x from 0 to 399 five times, with no lock taken here.
    for (Ganzzahl i = 0; i < 2000; ++i) figur->SetX(i % 400);
    figur->SetX(77);
    fertig = true;
    maler.join();
    // The painter's last pass may have drawn the figure before it reached 77, so the check needs
    // one more redraw.
    mal->NeuZeichen();
    EXPECT_TRUE(mal->Matrix->IstGesetzt(77, 5));
}

TEST(Nebenlaeufigkeit, ProgramMayChangeAKeptTextWhileTheSurfaceDrawsAndHitsIt) {
    // The window's thread redraws and drags over the text while the program gives it new texts
    // of other lengths: each drawing and hit test sees one whole text, and the last one shows.
    auto mal = NewMalflaeche();
    auto text = NewText(10, 10, "0");
    mal->NeuesElementHinzu(std::make_shared<Stumm>(), "T", text);
    std::atomic<bool> fertig = false;
    std::thread fenster([&] {
        while (!fertig.load()) {
            mal->NeuZeichen();
            mal->Gezogen({12.0F, 12.0F});
            mal->ZiehenBeendet();
            mal->Angetippt({12.0F, 12.0F});
        }
    });
    std::string inhalt;
    for (int i = 0; i < 2000; ++i) {
        inhalt = std::to_string(i) + (i % 3 ? "\nzwei" : "");
        text->SetText(inhalt);
    }
    fertig = true;
    fenster.join();
    text->SetX(10);
    text->SetY(10);
    mal->NeuZeichen();
    EXPECT_EQ(gesetzteLagen(*mal->Matrix), gezeichnet(Text(10, 10, inhalt)));
}

TEST(Nebenlaeufigkeit, TextAndRandomNumbersFromSeveralThreads) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    std::vector<std::thread> faeden;
    std::atomic<int> ausserhalb = 0;
    for (int t = 0; t < 4; ++t) {
        faeden.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const Ganzzahl z = wt.Zufall(0, 10);
                // The upper bound is exclusive: 9 passes, 10 counts as outside.
                if (z < 0 || z >= 10) ++ausserhalb;
            }
        });
    }
    // The threads use wt and ausserhalb by reference, so they must end before the count is read
    // and the locals go.
    for (auto& f : faeden) f.join();
    EXPECT_EQ(ausserhalb.load(), 0);
}

}  // namespace
}  // namespace wirktafel
