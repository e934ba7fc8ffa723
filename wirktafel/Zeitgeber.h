#pragma once

// Where the board takes the time from: the wall clock that its clock reads and that seeds the
// random generator, and the waiting of Pause. Normally the system's clocks; a check of a program
// (the check kit) puts a virtual clock in their place, so that pauses take no real time and
// every run of the check sees the same times and the same random numbers.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

class Zeitgeber {
public:
    virtual ~Zeitgeber() = default;
    /// The time of day on this time source's wall clock.
    [[nodiscard]] virtual std::chrono::system_clock::time_point Jetzt() = 0;
    /// This time source's steady clock, which never goes back.
    [[nodiscard]] virtual std::chrono::steady_clock::time_point Monoton() = 0;
    /// Waits ms milliseconds of this time source; called with ms > 0 only.
    virtual void Warten(Ganzzahl ms) = 0;
    /// Waits, with lock held on entry and on return, until bereit() holds or ms milliseconds of
    /// this time source have passed (ms < 0: no limit); whoever makes bereit() true notifies
    /// wecker. bereit is asked with lock held. Gives whether bereit() held at the end.
    virtual bool WartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& wecker,
                           const std::function<bool()>& bereit, Ganzzahl ms) = 0;
    /// The seed that seeding "from the clock" gives the random generator.
    [[nodiscard]] virtual std::uint64_t Uhrsaat() = 0;
};

/// Makes z the process's time source; null puts the system's clocks back. Safe from any thread;
/// a call already waiting in the old time source finishes there.
void ZeitgeberSetzen(std::shared_ptr<Zeitgeber> z);

/// The current time source's wall clock (the system's: std::chrono::system_clock::now()).
[[nodiscard]] std::chrono::system_clock::time_point zeitJetzt();
/// The current time source's steady clock (the system's: std::chrono::steady_clock::now()).
[[nodiscard]] std::chrono::steady_clock::time_point zeitMonoton();
/// Waits ms milliseconds of the current time source; 0 or less returns at once.
void zeitWarten(Ganzzahl ms);
/// Waits on the current time source until bereit() holds or ms milliseconds have passed (ms < 0:
/// no limit), as std::condition_variable's wait_for does with wecker and lock (held on entry and
/// on return); gives whether bereit() held. Code that waits for something the user does waits
/// through this, so that a check of the program sees it waiting.
bool zeitWartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& wecker,
                   const std::function<bool()>& bereit, Ganzzahl ms);
/// The current time source's seed (the system's: nanoseconds since 1970-01-01 00:00:00 UTC).
[[nodiscard]] std::uint64_t zeitUhrsaat();

}  // namespace wirktafel
