/*
 * Checks that pauses, clock readings, the random seed and waits for a condition all go through the
 * time source that is set, and that the system's clocks serve when none is. The fixture installs a
 * clock that moves only when a test moves it, so those tests take no real time and can compare
 * exact values. The source is shared by the whole process: the fixture removes it after each test,
 * and the tests without the fixture clear it themselves first.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zeitgeber.h"
#include "wirktafel/Zufallsgenerator.h"

namespace {

using wirktafel::Ganzzahl;

// A time source that stands still until told, and keeps the pauses asked of it.
class Stelluhr : public wirktafel::Zeitgeber {
public:
    std::chrono::system_clock::time_point Jetzt() override { return wand; }
    std::chrono::steady_clock::time_point Monoton() override { return stetig; }
    void Warten(Ganzzahl ms) override { pausen.push_back(ms); }
    // Asks the condition once and returns at once, without touching the lock or the condition
    // variable. Even an unmet condition with ms -1 therefore cannot block a test.
    bool WartenAuf(std::unique_lock<std::mutex>&, std::condition_variable&,
                   const std::function<bool()>& bereit, Ganzzahl ms) override {
        pausen.push_back(ms);
        return bereit();
    }
    std::uint64_t Uhrsaat() override { return 42; }

    std::chrono::system_clock::time_point wand{std::chrono::seconds(1000)};
    std::chrono::steady_clock::time_point stetig{std::chrono::seconds(5)};
    // Filled by Warten and WartenAuf alike, in the order of the calls.
    std::vector<Ganzzahl> pausen;
};

// Puts the system's clocks back whatever the test does.
struct MitStelluhr : testing::Test {
    void SetUp() override { wirktafel::ZeitgeberSetzen(uhr); }
    void TearDown() override { wirktafel::ZeitgeberSetzen(nullptr); }
    std::shared_ptr<Stelluhr> uhr = std::make_shared<Stelluhr>();
};

TEST_F(MitStelluhr, PauseWaitsOnTheTimeSourceAndOnlyForPositiveTimes) {
    wirktafel::Wirktafel wt;
    // 0 and -5 must not reach the source at all, so just 30 and 1 are recorded.
    for (const Ganzzahl ms : {Ganzzahl{0}, Ganzzahl{-5}, Ganzzahl{30}, Ganzzahl{1}}) wt.Pause(ms);
    EXPECT_EQ(uhr->pausen, (std::vector<Ganzzahl>{30, 1}));
}

TEST_F(MitStelluhr, TheBoardsClockReadsTheTimeSource) {
    wirktafel::Wirktafel wt;
    wt.StarteUhr();
    // Both clocks move by the same amount, so the reading does not depend on which one the board
    // uses. 2999 ms count as 2 whole seconds; one more makes 3000 ms and so 3.
    uhr->wand += std::chrono::milliseconds(2999);
    uhr->stetig += std::chrono::milliseconds(2999);
    EXPECT_EQ(wt.LeseUhr(), 2);
    uhr->wand += std::chrono::milliseconds(1);
    uhr->stetig += std::chrono::milliseconds(1);
    EXPECT_EQ(wt.StoppeUhr(), 3);
}

TEST_F(MitStelluhr, SeedingFromTheClockTakesTheTimeSourcesSeed) {
    wirktafel::zufallSaeen(42);
    const float erste = wirktafel::zufallsZahl();
    // Moves the generator off the sequence of 42, so that the first number can come back only
    // through the seed that Uhrsaat gives.
    wirktafel::zufallSaeen(7);
    wirktafel::zufallAusUhrSaeen();
    EXPECT_EQ(wirktafel::zufallsZahl(), erste);
}

TEST_F(MitStelluhr, WaitingForAConditionGoesThroughTheTimeSource) {
    std::mutex sperre;
    std::condition_variable wecker;
    std::unique_lock lock(sperre);
    EXPECT_TRUE(wirktafel::zeitWartenAuf(
        lock, wecker, [] { return true; }, -1));
    EXPECT_FALSE(wirktafel::zeitWartenAuf(
        lock, wecker, [] { return false; }, 250));
    EXPECT_EQ(uhr->pausen, (std::vector<Ganzzahl>{-1, 250}));
    EXPECT_TRUE(lock.owns_lock());
}

TEST(Zeitgeber, WithoutOneAWaitEndsWhenTheConditionIsMetOrTheTimeIsUp) {
    wirktafel::ZeitgeberSetzen(nullptr);
    std::mutex sperre;
    std::condition_variable wecker;
    bool da = false;
    std::thread geber([&] {
        std::lock_guard l(sperre);
        da = true;
        wecker.notify_all();
    });
    {
        std::unique_lock lock(sperre);
        // geber may not have run yet, so -1 has to wait without a time limit. If da is already
        // set, the wait ends at once.
        EXPECT_TRUE(wirktafel::zeitWartenAuf(
            lock, wecker, [&] { return da; }, -1));
        EXPECT_TRUE(lock.owns_lock());
        // The condition is never met, so only the elapsed time can end these two waits, and they
        // report false.
        EXPECT_FALSE(wirktafel::zeitWartenAuf(
            lock, wecker, [] { return false; }, 1));
        EXPECT_FALSE(wirktafel::zeitWartenAuf(
            lock, wecker, [] { return false; }, 0));
    }
    // The block above has given up the lock, so geber can take it and finish even if the wait
    // failed.
    geber.join();
}

TEST(Zeitgeber, WithoutOneTheSystemsClocksCount) {
    wirktafel::ZeitgeberSetzen(nullptr);
    const auto vorher = std::chrono::system_clock::now();
    const auto jetzt = wirktafel::zeitJetzt();
    EXPECT_GE(jetzt, vorher);
    EXPECT_LE(jetzt, std::chrono::system_clock::now());
    const auto stetigVorher = std::chrono::steady_clock::now();
    EXPECT_GE(wirktafel::zeitMonoton(), stetigVorher);
}

}  // namespace
