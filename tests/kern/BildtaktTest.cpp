// The frame loop's pace (NaechstesBild) on a time source of the test's own: the waits end on a
// grid of the screen's frame length that work between the calls does not shift, and the
// milliseconds returned add up to the time on that grid.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "wirktafel/Bildtakt.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zeitgeber.h"

namespace wirktafel {
namespace {

using std::chrono::nanoseconds;

// A steady clock that moves only when waited on (by the milliseconds asked, as the check kit's
// does) or when the test says time has passed. With stehen, a wait does not move it but waits
// until its condition holds, as a wait for a picture that never comes would.
class Bilduhr : public Zeitgeber {
public:
    std::chrono::system_clock::time_point Jetzt() override { return {}; }
    std::chrono::steady_clock::time_point Monoton() override {
        return std::chrono::steady_clock::time_point{} + nanoseconds(jetzt.load());
    }
    void Warten(Ganzzahl ms) override { jetzt += ms * 1'000'000; }
    bool WartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& wecker,
                   const std::function<bool()>& bereit, Ganzzahl ms) override {
        ++wartende;
        if (stehen) {
            wecker.wait(lock, bereit);
        } else {
            EXPECT_GT(ms, 0) << "a wait for nothing would spin";
            jetzt += ms * 1'000'000;
        }
        return bereit();
    }
    std::uint64_t Uhrsaat() override { return 1; }

    // Nanoseconds; an odd start, so that no moment falls on a whole millisecond by chance.
    std::atomic<std::int64_t> jetzt{7'654'321'987};
    std::atomic<bool> stehen{false};
    std::atomic<int> wartende{0};
};

class Rate : public BildquelleAnbindung {
public:
    explicit Rate(double r) : rate(r) {}
    [[nodiscard]] double Bildrate() const override { return rate; }
    std::atomic<double> rate;
};

struct MitBilduhr : testing::Test {
    void SetUp() override { ZeitgeberSetzen(uhr); }
    void TearDown() override { ZeitgeberSetzen(nullptr); }
    std::shared_ptr<Bilduhr> uhr = std::make_shared<Bilduhr>();
};

// The rate the board takes for what the screen says.
double rateBei(double rate) {
    return rate >= 20 && rate <= 1000 ? rate : 60;
}

TEST_F(MitBilduhr, WakesOnTheScreensGridWhateverTheWorkBetweenAndTheMillisecondsAddUp) {
    struct Fall {
        const char* name;
        double rate;
        double arbeit;  // the most work between two calls, in frames
    };
    const Fall faelle[] = {
        {"60 a second, little work", 60, 0.1},
        {"60 a second, work up to nine tenths of a frame", 60, 0.9},
        {"144 a second", 144, 0.9},
        {"50 a second, whole milliseconds", 50, 0.5},
        {"75 a second", 75, 0.95},
        {"not known (0) counts as 60", 0, 0.5},
        {"not a number counts as 60", std::numeric_limits<double>::quiet_NaN(), 0.5},
        {"no screen has 5000", 5000, 0.5},
        {"work of up to three frames drops the frames missed", 60, 3.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Wirktafel wt;
        detail::bildquelleSetzen(wt, std::make_shared<Rate>(f.rate));
        const double rate = rateBei(f.rate);
        const auto laenge = static_cast<std::int64_t>(1e9 / rate);
        std::mt19937_64 zufall(11);
        std::uniform_int_distribution<std::int64_t> arbeit(
            0, static_cast<std::int64_t>(f.arbeit * 1e9 / rate));
        const std::int64_t beginn = uhr->jetzt;
        // The k-th moment of the grid: k frames after the first call, to the nanosecond.
        const auto momentBei = [&](std::int64_t k) {
            return beginn + std::llround(static_cast<double>(k) * 1e9 / rate);
        };
        // Work that ends before the next moment, a millisecond of waking late included, misses
        // no frame.
        const bool keinsVerpasst = f.arbeit * 1e9 / rate + 1e6 < 1e9 / rate;
        std::int64_t summe = 0;
        for (std::int64_t bild = 0; bild < 2000; ++bild) {
            const std::int64_t ruf = uhr->jetzt;
            const Ganzzahl ms = wt.NaechstesBild();
            const std::int64_t wach = uhr->jetzt;
            // The first moment of the grid after the call.
            std::int64_t schritte = (ruf - beginn) / laenge;
            while (momentBei(schritte) <= ruf) ++schritte;
            const std::int64_t moment = momentBei(schritte);
            ASSERT_GE(wach, moment) << "frame " << bild << " woke before its moment";
            ASSERT_LT(wach, moment + 1'000'000)
                << "frame " << bild << " woke more than a millisecond after its moment";
            if (keinsVerpasst) {
                ASSERT_EQ(schritte, bild + 1) << "frame " << bild << " skipped";
            }
            // The first call counts one frame; every call after it the time on the grid since
            // the one before. Rounded down once over the whole time, never frame by frame.
            summe += ms;
            ASSERT_EQ(summe, (moment - beginn) / 1'000'000) << "frame " << bild;
            uhr->jetzt += arbeit(zufall);
        }
    }
}

TEST_F(MitBilduhr, ANewRateStartsTheGridAnewAtTheLastMoment) {
    Wirktafel wt;
    auto rate = std::make_shared<Rate>(60);
    detail::bildquelleSetzen(wt, rate);
    for (int i = 0; i < 10; ++i) (void)wt.NaechstesBild();
    const std::int64_t letzter = uhr->jetzt;  // woke at most a millisecond after the moment
    rate->rate = 100;                         // the window moved to another screen
    Ganzzahl summe = 0;
    for (int i = 1; i <= 50; ++i) {
        const Ganzzahl ms = wt.NaechstesBild();
        EXPECT_EQ(ms, 10) << "frame " << i << " after the change";
        summe += ms;
    }
    EXPECT_EQ(summe, 500);
    // Ten milliseconds a frame from a moment that lay less than a millisecond before letzter.
    EXPECT_GE(uhr->jetzt, letzter + 500'000'000 - 1'000'000);
    EXPECT_LT(uhr->jetzt, letzter + 500'000'000 + 1'000'000);
}

TEST_F(MitBilduhr, AWaitEndsWhenTheWindowClosesAndTheNextOneKeepsThePace) {
    Wirktafel wt;
    uhr->stehen = true;  // no picture comes: the wait ends only by the close
    std::atomic<Ganzzahl> ms{-1};
    std::thread programm([&] { ms = wt.NaechstesBild(); });
    while (uhr->wartende.load() == 0) std::this_thread::yield();
    detail::fensterZu(wt);
    programm.join();
    // The clock stood: no time passed since the call.
    EXPECT_EQ(ms.load(), 0);
    // After the close the pace goes on, so a loop that runs on while the process ends does not
    // spin: the next call waits for a moment of the grid.
    uhr->stehen = false;
    const std::int64_t vorher = uhr->jetzt;
    EXPECT_EQ(wt.NaechstesBild(), 16);
    EXPECT_GE(uhr->jetzt - vorher, 16'000'000);
}

TEST_F(MitBilduhr, WithoutASourceOrAWindowTheRateIsSixty) {
    Wirktafel wt;  // no window, no source: the loop is paced all the same, and does not spin
    Ganzzahl summe = 0;
    for (int i = 0; i < 60; ++i) summe += wt.NaechstesBild();
    EXPECT_EQ(summe, 1000);
}

}  // namespace
}  // namespace wirktafel
