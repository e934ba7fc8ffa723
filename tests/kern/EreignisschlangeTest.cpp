// The program task's event queue, and a game loop built on it that moves a circle with the
// arrow keys while the window's thread feeds keys and paints. Run under ThreadSanitizer too.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/kern/Punktmengen.h"
#include "wirktafel/Ereignisschlange.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

using namespace std::chrono_literals;

Ereignis nummer(Ganzzahl n) {
    Ereignis e;
    e.Art = Ereignis::MausBewegt;
    e.X = n;
    return e;
}

TEST(Ereignisschlange, GivesTheEventsInOrderAndNothingWhenEmpty) {
    Ereignisschlange schlange;
    EXPECT_FALSE(schlange.Holen().has_value());
    EXPECT_FALSE(schlange.Warten(0ms).has_value());
    EXPECT_FALSE(schlange.Warten(-5ms).has_value());
    EXPECT_FALSE(schlange.Warten(20ms).has_value()) << "nothing came within the wait";
    for (Ganzzahl i = 0; i < 5; ++i) schlange.Rein(nummer(i));
    EXPECT_EQ(schlange.Anzahl(), 5u);
    EXPECT_EQ(schlange.Holen()->X, 0);
    EXPECT_EQ(schlange.Warten().X, 1);
    EXPECT_EQ(schlange.Warten(0ms)->X, 2) << "an event that waits is taken without waiting";
    EXPECT_EQ(schlange.Warten(std::chrono::milliseconds::max())->X, 3);
    EXPECT_EQ(schlange.Holen()->X, 4);
    EXPECT_FALSE(schlange.Holen().has_value());
    EXPECT_EQ(schlange.Verworfen(), 0u);
}

TEST(Ereignisschlange, WhenFullTheOldestEventMakesRoom) {
    Ereignisschlange schlange;
    const Ganzzahl zuviel = 5;
    const auto platz = static_cast<Ganzzahl>(Ereignisschlange::Platz);
    for (Ganzzahl i = 0; i < platz + zuviel; ++i) schlange.Rein(nummer(i));
    EXPECT_EQ(schlange.Anzahl(), Ereignisschlange::Platz);
    EXPECT_EQ(schlange.Verworfen(), static_cast<std::size_t>(zuviel));
    for (Ganzzahl i = zuviel; i < platz + zuviel; ++i) {
        const auto e = schlange.Holen();
        ASSERT_TRUE(e.has_value()) << i;
        ASSERT_EQ(e->X, i) << "the latest events, in order";
    }
    EXPECT_FALSE(schlange.Holen().has_value());
}

TEST(Ereignisschlange, WaitingEndsWithTheEventThatAnotherThreadPutsIn) {
    for (const bool mitFrist : {false, true}) {
        Ereignisschlange schlange;
        std::thread fenster([&] {
            std::this_thread::sleep_for(20ms);
            schlange.Rein(nummer(42));
        });
        const Ganzzahl x =
            mitFrist ? schlange.Warten(std::chrono::milliseconds::max())->X : schlange.Warten().X;
        fenster.join();
        EXPECT_EQ(x, 42) << (mitFrist ? "with the longest frist" : "without frist");
    }
}

// A learner's game loop: the program task waits for keys and moves a circle ten points per
// arrow key, while the window's thread presses and releases keys and makes the surface image
// meanwhile. The program shares no variable with a receiver, so there is nothing to race on.
TEST(Ereignisschlange, GameLoopMovesACircleWithTheArrowKeysWhileTheWindowPaints) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    auto ball = NewKreis(180, 230, 20);
    wt.Hinzu(ball);

    std::thread programm([&] {
        for (;;) {
            const Ereignis e = wt.WarteAufEreignis();
            if (e.Art != Ereignis::TasteGedrueckt) continue;
            if (e.Taste == Tasten::Escape) return;
            if (e.Taste == Tasten::Left) ball->X -= 10;
            if (e.Taste == Tasten::Right) ball->X += 10;
            if (e.Taste == Tasten::Up) --ball->Y;
            if (e.Taste == Tasten::Down) ball->Y++;
            wt.NeuZeichen();
            wt.TextZeigen("Ball bei ", ball->X, " ", ball->Y);
        }
    });
    std::atomic<bool> fertig = false;
    std::thread maler([&] {
        std::vector<std::uint32_t> bild(400 * 500);
        while (!fertig) wt.Mal->Bildmalen(bild.data(), 400, 500, 400);
    });
    // The window's thread: 30 right, 10 left, 5 down, 2 up; other keys between.
    const auto druecken = [&](const char* name, int mal) {
        for (int i = 0; i < mal; ++i) {
            wt.Mal->TasteRunter({name});
            wt.Mal->TasteHoch({name});
        }
    };
    druecken("Right", 30);
    druecken("A", 3);
    druecken("Left", 10);
    druecken("Down", 5);
    druecken("Up", 2);
    druecken("Escape", 1);
    programm.join();
    fertig = true;
    maler.join();

    EXPECT_EQ(ball->GetX(), 180 + 300 - 100);
    EXPECT_EQ(ball->GetY(), 230 + 5 - 2);
    auto lock = wt.Mal->Sperren();
    EXPECT_EQ(gesetzteLagen(*wt.Mal->Matrix), gezeichnet(*NewKreis(380, 233, 20)))
        << "the circle at its last place only";
}

}  // namespace
}  // namespace wirktafel
