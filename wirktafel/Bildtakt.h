#pragma once

// The pace of the frame loop (Wirktafel::NaechstesBild): a wait for the next picture of the
// window, at the rate of the screen the window is on.
//
// The pictures' moments lie on a grid: a start, then one frame length after another. A wait
// ends at the first moment of the grid after its call, so a loop that works for part of a frame
// between two waits still wakes once a frame, and one that takes longer than a frame drops the
// frames it missed instead of catching up. The grid is fixed by its start, so the pace does not
// drift however long the work between two waits takes. The time comes from the board's time
// source (Zeitgeber.h): in the check kit it is the virtual clock, and a wait takes no real time.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// Where the frame loop learns how many pictures a second the window shows. The Qt layer gives
/// the refresh rate of the screen the window is on; tests give rates of their own.
class BildquelleAnbindung {
public:
    virtual ~BildquelleAnbindung() = default;
    /// Pictures a second; anything outside 20 to 1000 (0 for not known) counts as 60. Safe from
    /// any thread.
    [[nodiscard]] virtual double Bildrate() const = 0;
};

/// The frame loop's clock for one board.
class Bildtakt {
public:
    /// The rate where the source knows none, or there is no source.
    static constexpr double Standardrate = 60;

    /// Takes the rate from quelle from the next wait on; null: Standardrate. Safe from any
    /// thread.
    void SetzeQuelle(std::shared_ptr<BildquelleAnbindung> quelle);

    /// Waits for the next moment of the grid and gives the whole milliseconds since the moment
    /// the wait before ended at; the first wait gives one frame. The numbers add up to the time
    /// that passed on the grid, without rounding piling up (at 60 a second: 17, 16, 17, 17, 16,
    /// ...). When the rate changes, the grid starts anew at the last moment. Returns early, with
    /// the milliseconds since that moment, when Schliessen is called meanwhile.
    Ganzzahl Warten();

    /// The window has closed: a wait in progress returns at once. Later waits keep the pace, so
    /// that a loop that goes on while the process ends neither hangs nor spins.
    void Schliessen();

private:
    using Uhr = std::chrono::steady_clock;
    // The rate the source gives now, or Standardrate.
    [[nodiscard]] double bildrate() const;
    // The k-th moment of the grid.
    [[nodiscard]] Uhr::time_point moment(std::int64_t k) const;

    mutable std::mutex sperre;
    std::condition_variable wecker;
    std::shared_ptr<BildquelleAnbindung> quelle;
    bool begonnen = false;
    // The grid: its start and pictures a second, and the moment the last wait ended at.
    Uhr::time_point start{};
    double rate = Standardrate;
    Uhr::time_point letzter{};
    // What of the time since the first moment has not been given as whole milliseconds yet.
    Uhr::duration rest{};
    // Counts the calls of Schliessen, so that a wait knows one came while it waited.
    std::uint64_t schliessungen = 0;
};

}  // namespace wirktafel
