#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace wirktafel {

/// The surface's lock: a recursive mutex (std::unique_lock takes it like one) that also knows
/// how often its holder holds it and whether another thread waits for it. So a drawing of many
/// figures, made by a thread that holds the lock only once, can let a waiting thread have it
/// between two figures instead of making it wait for all of them.
class Flaechensperre {
public:
    void lock() {
        if (!mutex.try_lock()) {
            wartende.fetch_add(1, std::memory_order_relaxed);
            mutex.lock();
            erworben.fetch_add(1, std::memory_order_relaxed);
            wartende.fetch_sub(1, std::memory_order_relaxed);
        }
        ++tiefe;
        ++gehaltenVonFaden;
    }

    [[nodiscard]] bool try_lock() {
        if (!mutex.try_lock()) return false;
        ++tiefe;
        ++gehaltenVonFaden;
        return true;
    }

    void unlock() {
        --tiefe;
        --gehaltenVonFaden;
        mutex.unlock();
    }

    /// Whether the calling thread holds some surface's lock now (see Wartepruefung.h).
    [[nodiscard]] static bool GehaltenVonDiesemFaden() noexcept { return gehaltenVonFaden > 0; }

    /// With the lock held: how many holds of the calling thread it has now.
    [[nodiscard]] std::size_t Tiefe() const noexcept { return tiefe; }

    /// Whether some thread waits for the lock now.
    [[nodiscard]] bool WartetJemand() const noexcept {
        return wartende.load(std::memory_order_relaxed) > 0;
    }

    /// With the lock held exactly once: lets it go until one of the threads that wait for it
    /// has taken it, or none waits any more, then takes it again. Letting go and taking it
    /// straight back would not do: the thread that lets go mostly wins the race. Held more than
    /// once, it does nothing: an outer hold must not be broken.
    void Durchlassen() {
        if (tiefe != 1) return;
        const std::uint64_t vorher = erworben.load(std::memory_order_relaxed);
        unlock();
        // A waiter wakes within microseconds; from then on the wait gives the processor away.
        for (int runde = 0; WartetJemand() && erworben.load(std::memory_order_relaxed) == vorher;
             ++runde) {
            if (runde < 64) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        lock();
    }

private:
    std::recursive_mutex mutex;
    // Read and written by the holder only, under the mutex.
    std::size_t tiefe = 0;
    // The threads in lock() that found the mutex taken, and how many such waits have ended.
    std::atomic<std::size_t> wartende{0};
    std::atomic<std::uint64_t> erworben{0};
    // How many holds of any surface's lock the calling thread has.
    static inline thread_local std::size_t gehaltenVonFaden = 0;
};

}  // namespace wirktafel
