#pragma once

// Where a program must not wait. The window's thread runs the receivers and the figure calls
// of a program with the surface's lock held, and the window waits for whoever holds that lock:
// a wait there, or while a thread holds the lock through Sperren, would hold up the window for
// as long as it lasts, and a wait for an event would never end, as no event comes meanwhile.
// The board's waits ask here first, and refuse with an error instead.

#include <string>

namespace wirktafel::detail {

/// Why the calling thread must not wait now.
enum class Wartegrund {
    Erlaubt,       // it may wait
    Empfaenger,    // it runs a receiver's call or a figure call of the surface
    Fensterfaden,  // it is the window's thread
    Sperre,        // it holds a surface's lock
};

/// Names the calling thread as the window's thread (true) from now on, or no longer (false).
void fensterfadenMerken(bool ist) noexcept;

/// What the calling thread is doing now, as far as a wait is concerned.
[[nodiscard]] Wartegrund wartegrund() noexcept;

/// The error that refuses the wait named warten ("Pause", "LeseString") for grund, in the
/// learner's words: "Fehler: ", what the wait would do there, and what to do instead.
[[nodiscard]] std::string wartefehler(const char* warten, Wartegrund grund);

/// For the length of its life, the calling thread runs a receiver's or a figure's call.
class Empfaengeraufruf {
public:
    Empfaengeraufruf() noexcept;
    ~Empfaengeraufruf();
    Empfaengeraufruf(const Empfaengeraufruf&) = delete;
    Empfaengeraufruf& operator=(const Empfaengeraufruf&) = delete;
};

}  // namespace wirktafel::detail
