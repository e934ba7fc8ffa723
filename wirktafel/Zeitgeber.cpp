#include "wirktafel/Zeitgeber.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

namespace wirktafel {

namespace {

struct Quelle {
    std::mutex sperre;
    std::shared_ptr<Zeitgeber> zeitgeber;
};

// Never destroyed: the program task may still pause while the process ends.
Quelle& quelle() {
    static Quelle* const einzige = new Quelle;
    return *einzige;
}

// The time source in force, held by the caller for the length of its call.
std::shared_ptr<Zeitgeber> aktueller() {
    Quelle& q = quelle();
    std::lock_guard lock(q.sperre);
    return q.zeitgeber;
}

}  // namespace

void ZeitgeberSetzen(std::shared_ptr<Zeitgeber> z) {
    Quelle& q = quelle();
    std::lock_guard lock(q.sperre);
    q.zeitgeber = std::move(z);
}

std::chrono::system_clock::time_point zeitJetzt() {
    if (auto z = aktueller()) return z->Jetzt();
    return std::chrono::system_clock::now();
}

std::chrono::steady_clock::time_point zeitMonoton() {
    if (auto z = aktueller()) return z->Monoton();
    return std::chrono::steady_clock::now();
}

void zeitWarten(Ganzzahl ms) {
    if (ms <= 0) return;
    if (auto z = aktueller()) {
        z->Warten(ms);
        return;
    }
    // The standard library here splits the milliseconds into seconds and a rest before it
    // sleeps, so even the largest ms cannot overflow on the way.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool zeitWartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& wecker,
                   const std::function<bool()>& bereit, Ganzzahl ms) {
    if (auto z = aktueller()) return z->WartenAuf(lock, wecker, bereit, ms);
    if (ms < 0) {
        wecker.wait(lock, bereit);
        return true;
    }
    // wait_for adds ms to the steady clock's now, which overflows for huge ms: a wait of more
    // than a year is waiting as long as it takes, near enough.
    constexpr Ganzzahl jahr = Ganzzahl{365} * 24 * 60 * 60 * 1000;
    return wecker.wait_for(lock, std::chrono::milliseconds(std::min(ms, jahr)), bereit);
}

std::uint64_t zeitUhrsaat() {
    if (auto z = aktueller()) return z->Uhrsaat();
    const auto seit1970 = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(seit1970).count());
}

}  // namespace wirktafel
