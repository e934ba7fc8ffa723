#include "wirktafel/Konsolenfreigabe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <signal.h>
#define WIRKTAFEL_KONSOLENFREIGABE 1
#endif

namespace wirktafel::detail {

#if defined(WIRKTAFEL_KONSOLENFREIGABE)

namespace {

// The program task while it runs. Guarded by aufgabeSperre, which the program task also holds
// while it says it ends, so that a signal never goes to a thread that has ended. Neither is
// ever destroyed: the program task may still end while the process does.
std::mutex& aufgabeSperre() {
    static auto* sperre = new std::mutex;
    return *sperre;
}
bool aufgabeLaeuft = false;
std::atomic<bool> abgegeben{false};
pthread_t aufgabe{};

// SIGURG is ignored by default, so a stray one that arrives before the handler is set harms
// nothing. The handler does nothing: its only use is that a blocked read returns (EINTR), as it
// is set without SA_RESTART.
constexpr int unterbrechung = SIGURG;
extern "C" void unterbrochen(int) {}

void unterbrechungEinrichten() {
    struct sigaction aktion {};
    aktion.sa_handler = unterbrochen;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = 0;
    sigaction(unterbrechung, &aktion, nullptr);
}

}  // namespace

void programmaufgabeBeginnt() noexcept {
    std::lock_guard lock(aufgabeSperre());
    aufgabe = pthread_self();
    aufgabeLaeuft = true;
}

void programmaufgabeEndet() noexcept {
    std::lock_guard lock(aufgabeSperre());
    aufgabeLaeuft = false;
}

bool standardeingabeUebernehmen() noexcept {
    abgegeben.store(true);
    if (ftrylockfile(stdin) == 0) return true;
    unterbrechungEinrichten();
    // An interrupted read returns, and its stream call lets go of the lock; a program that
    // reads on at once (scanf in a loop) takes it again within microseconds, so it is tried for
    // as long as a millisecond after each interruption.
    using Uhr = std::chrono::steady_clock;
    const auto ende = Uhr::now() + std::chrono::milliseconds(200);
    do {
        {
            std::lock_guard lock(aufgabeSperre());
            if (aufgabeLaeuft) pthread_kill(aufgabe, unterbrechung);
        }
        const auto runde = Uhr::now() + std::chrono::milliseconds(1);
        do {
            if (ftrylockfile(stdin) == 0) return true;
        } while (Uhr::now() < runde);
    } while (Uhr::now() < ende);
    return false;
}

bool standardeingabeAbgegeben() noexcept {
    return abgegeben.load();
}

namespace {

// Whether the program task waits in a read of C's stdin: another thread holds stdin's lock.
bool standardeingabeWartet() noexcept {
    std::lock_guard lock(aufgabeSperre());
    if (!aufgabeLaeuft) return false;
    // The lock is only tried, never waited for; taken, it is given back at once. The window's
    // thread that has taken it for good (standardeingabeUebernehmen) takes it once more.
    if (ftrylockfile(stdin) != 0) return true;
    funlockfile(stdin);
    return false;
}

}  // namespace

#else

void programmaufgabeBeginnt() noexcept {}
void programmaufgabeEndet() noexcept {}
bool standardeingabeUebernehmen() noexcept {
    return true;
}
bool standardeingabeAbgegeben() noexcept {
    return false;
}

namespace {
bool standardeingabeWartet() noexcept {
    return false;
}
}  // namespace

#endif

namespace {

// The console's waits, guarded by hinweisSperre, which is never destroyed: a thread may still
// wait while the process ends.
std::mutex& hinweisSperre() {
    static auto* sperre = new std::mutex;
    return *sperre;
}
int wartende = 0;                     // marked waits that live now
std::uint64_t wartestand = 0;         // counts the marked waits begun when none lived
std::uint64_t gezeigtBei = 0;         // the wartestand of the last hint for a marked wait
bool standardeingabeGezeigt = false;  // a hint was given for the read of stdin that waits now

}  // namespace

Konsolenwarten::Konsolenwarten() noexcept {
    std::lock_guard lock(hinweisSperre());
    if (wartende++ == 0) ++wartestand;
    standardeingabeGezeigt = false;
}

Konsolenwarten::~Konsolenwarten() {
    std::lock_guard lock(hinweisSperre());
    --wartende;
    standardeingabeGezeigt = false;
}

bool konsolenhinweisFaellig() noexcept {
    std::lock_guard lock(hinweisSperre());
    if (wartende > 0) {
        if (gezeigtBei == wartestand) return false;
        gezeigtBei = wartestand;
        return true;
    }
    if (!standardeingabeWartet()) {
        standardeingabeGezeigt = false;
        return false;
    }
    if (standardeingabeGezeigt) return false;
    standardeingabeGezeigt = true;
    return true;
}

}  // namespace wirktafel::detail
