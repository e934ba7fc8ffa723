#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "wirktafel/Ereignisse.h"

namespace wirktafel {

/// The events of the keyboard and the pointer in the order they happened, for the program task
/// to take one by one: the window's thread puts them in, the program task takes them out, and
/// neither waits for the other longer than it takes to move one event.
///
/// Bounded: it holds at most Platz events. When it is full, a new event pushes out the oldest, so
/// a program that has not looked for a while finds the latest Platz events, in order, and the
/// window never waits for the program. Rein and the takers are safe from any thread.
class Ereignisschlange {
public:
    /// How many events the queue holds at most.
    static constexpr std::size_t Platz = 1024;

    /// Puts ev at the end; when the queue is full, the oldest event is dropped first.
    void Rein(Ereignis ev);
    /// The oldest event, taken out; nothing if the queue is empty. Never waits.
    [[nodiscard]] std::optional<Ereignis> Holen();
    /// The oldest event, taken out; waits for one as long as it takes.
    [[nodiscard]] Ereignis Warten();
    /// The oldest event, taken out; waits for one at most frist (0 or less: not at all).
    [[nodiscard]] std::optional<Ereignis> Warten(std::chrono::milliseconds frist);
    /// How many events wait in the queue.
    [[nodiscard]] std::size_t Anzahl() const;
    /// How many events were dropped so far because the queue was full.
    [[nodiscard]] std::size_t Verworfen() const;

private:
    [[nodiscard]] Ereignis vorneNehmen();

    mutable std::mutex sperre;
    std::condition_variable neu;
    std::deque<Ereignis> ereignisse;
    std::size_t verworfen = 0;
};

}  // namespace wirktafel
