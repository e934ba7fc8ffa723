// A figure's position counts like a whole number, and stays safe while another thread draws.
#include <gmock/gmock.h>

#include <limits>
#include <thread>
#include <type_traits>

#include "wirktafel/Kreis.h"
#include "wirktafel/Malflaeche.h"

namespace wirktafel {
namespace {

constexpr Ganzzahl groesste = std::numeric_limits<Ganzzahl>::max();
constexpr Ganzzahl kleinste = std::numeric_limits<Ganzzahl>::min();

// Each case runs one expression on a fresh coordinate and checks its value, what it leaves behind
// and that the change counter rose. Overflow wraps: 0 minus the smallest value would be 2^63,
// which becomes the smallest value again.
TEST(Koordinate, CountsLikeAWholeNumberAndWrapsAtTheEnds) {
    struct Fall {
        const char* name;
        Ganzzahl anfang;
        // Returning Ganzzahl by value fixes the result at once, which separates x++ (gives 10,
        // leaves 11) from ++x. Chains such as ++ ++x reach 2 only if the prefix form returns the
        // coordinate itself.
        Ganzzahl (*rechnung)(Koordinate&);  // gives the expression's value
        Ganzzahl ergebnis;                  // what the expression gives
        Ganzzahl danach;                    // the coordinate afterwards
    };
    const Fall faelle[] = {
        {"x -= 5", 10, [](Koordinate& k) -> Ganzzahl { return k -= 5; }, 5, 5},
        {"x += -5", 10, [](Koordinate& k) -> Ganzzahl { return k += -5; }, 5, 5},
        {"++x", 10, [](Koordinate& k) -> Ganzzahl { return ++k; }, 11, 11},
        {"--x", 10, [](Koordinate& k) -> Ganzzahl { return --k; }, 9, 9},
        {"x++", 10, [](Koordinate& k) -> Ganzzahl { return k++; }, 10, 11},
        {"x--", 10, [](Koordinate& k) -> Ganzzahl { return k--; }, 10, 9},
        {"++ ++x", 0, [](Koordinate& k) -> Ganzzahl { return ++ ++k; }, 2, 2},
        {"x -= 3 then -= 4", 0, [](Koordinate& k) -> Ganzzahl { return (k -= 3) -= 4; }, -7, -7},
        {"largest++", groesste, [](Koordinate& k) -> Ganzzahl { return k++; }, groesste, kleinste},
        {"--smallest", kleinste, [](Koordinate& k) -> Ganzzahl { return --k; }, groesste, groesste},
        {"smallest -= 1", kleinste, [](Koordinate& k) -> Ganzzahl { return k -= 1; }, groesste,
         groesste},
        {"0 -= smallest", 0, [](Koordinate& k) -> Ganzzahl { return k -= kleinste; }, kleinste,
         kleinste},
    };
    for (const Fall& f : faelle) {
        Koordinate k{f.anfang};
        // Read after k is built, so that only the expression can raise it. The check asks for
        // more, not for one more, because a chained expression changes k twice.
        const std::uint64_t stand = detail::aenderungsStand();
        EXPECT_EQ(f.rechnung(k), f.ergebnis) << f.name;
        EXPECT_EQ(static_cast<Ganzzahl>(k), f.danach) << f.name;
        EXPECT_GT(detail::aenderungsStand(), stand) << f.name << ": the surfaces are told";
    }
}

TEST(Koordinate, AutoCopiesTheValueOfTheMoment) {
    auto ball = NewKreis(180, 230, 20);
    auto y = ball->Y;  // what a learner writes
    static_assert(std::is_same_v<decltype(y), Koordinate>, "auto takes a Koordinate by value");
    EXPECT_EQ(y, 230);
    // From 230 the copy goes up to 237 while the figure goes down to 200, so neither can be
    // mistaken for the other.
    y += 7;
    ball->Y -= 30;
    EXPECT_EQ(y, 237) << "the copy is a value of its own";
    EXPECT_EQ(ball->GetY(), 200) << "the figure does not follow the copy";
    const Ganzzahl doppelt = y * 2 + ball->X;
    EXPECT_EQ(doppelt, 237 * 2 + 180);
    Koordinate z = ball->X;
    z = ball->Y;  // a copy assigned
    EXPECT_EQ(z, 200);
    ball->X = ball->Y;
    EXPECT_EQ(ball->GetX(), 200);
    EXPECT_EQ(std::to_string(ball->X), "200");
}

// Both threads change X at once. One adds 20000, the other takes away 40000, so -20000 remains
// only if every step is applied whole; a separate read and write could swallow the other thread's
// step.
TEST(Koordinate, CountingFromTwoThreadsWhileTheSurfaceDrawsLosesNoStep) {
    auto mal = NewMalflaeche();
    auto ball = NewKreis(0, 0, 5);
    mal->Hinzu(ball);
    constexpr Ganzzahl schritte = 20000;
    std::thread vor([&] {
        for (Ganzzahl i = 0; i < schritte; ++i) ++ball->X;
    });
    std::thread zurueck([&] {
        for (Ganzzahl i = 0; i < schritte; ++i) {
            ball->X -= 2;
            ball->Y++;
        }
    });
    // Drawing reads the figure's position while both threads may still be changing it.
    for (int i = 0; i < 50; ++i) mal->NeuZeichen();
    // Both joins come before the checks, so the final values are read; a std::thread destroyed
    // unjoined would end the program.
    vor.join();
    zurueck.join();
    EXPECT_EQ(ball->GetX(), -schritte);
    EXPECT_EQ(ball->GetY(), schritte);
}

}  // namespace
}  // namespace wirktafel
