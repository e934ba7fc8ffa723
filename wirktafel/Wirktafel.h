#pragma once

// The board: one window with a drawing surface of 400 by 500 points and a toolbar.
//
//     #include "wirktafel/Wirktafel.h"
//
//     void doLauf(wirktafel::Wirktafel& wt) {
//         wt.TextZeigen("Hallo");
//         wt.NeuesRechteck(10, 10, 50, 30);
//         wt.NeueLinie(10, 60, 200, 120);
//     }
//
//     int main() { wirktafel::NewWirktafel(doLauf); }
//
// NewWirktafel opens the window and runs doLauf in a thread of its own (the program task) while
// the window takes input; it returns when the user closes the window.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Geo.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/MausInterface.h"
#include "wirktafel/Punkt.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/TastaturInterface.h"
#include "wirktafel/Verschiebbar.h"

namespace wirktafel {

/// The text line shows at most this many bytes of a text.
inline constexpr std::size_t maxLaenge = 23;

/// The board. Its operations may be called from the program task and from receivers at any
/// time; they never wait for the window.
class Wirktafel {
public:
    /// The drawing surface in the window's centre.
    std::shared_ptr<Malflaeche> Mal;
    /// The board's window.
    std::shared_ptr<FensterAnbindung> Fenster;
    /// The clock field at the toolbar's left end; it shows "0000".
    std::shared_ptr<KnopfAnbindung> LabelTime;
    /// The text line in the toolbar's middle.
    std::shared_ptr<KnopfAnbindung> LabelText;
    /// Start time of the board's clock.
    std::chrono::system_clock::time_point Startzeit{};
    /// The zoom factor shown in the zoom field; always equal to the surface's.
    std::atomic<float> Zoom{1};
    /// Whether the board's clock runs.
    std::atomic<bool> TimerLaeuft{false};

    /// Shows t in the text line, cut to its first 23 bytes (bytes, not characters).
    void TextZeigen(const std::string& t);

    /// The board's text form: "String WT ".
    [[nodiscard]] std::string String() const;

    /// A random whole number from start up to below ende: r * (ende - start) + start with r
    /// uniformly distributed in [0, 1), computed in 32-bit float and truncated toward zero.
    [[nodiscard]] Ganzzahl Zufall(Ganzzahl start, Ganzzahl ende);

    /// Adds a movable circle of radius r whose bounding square starts at (x, y); quelle is told
    /// of its presses, drags and releases under the name name.
    void NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, const std::string& name,
                              Ganzzahl x, Ganzzahl y, Ganzzahl r);
    /// Adds a rectangle outline with its top-left corner at (x, y) and the extent b, h.
    void NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h);
    /// Adds a line from (x, y) to (x2, y2).
    void NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2);
    /// Adds a keyboard receiver: from then on it is told the name of every key pressed on the
    /// board, after the receivers added before it. Keys reach the board while its surface has the
    /// keyboard focus (the user clicked it) or while nothing in the window has it. Safe from the
    /// program task; the calls come on the window's thread. Null is ignored.
    ///
    ///     struct Tasten : wirktafel::TastaturInterface {
    ///         void TasteGedrueckt(const std::string& taste) override { /* "A", "Left", ... */ }
    ///     };
    ///     wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>());
    void NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger);
};

/// The program function: runs in the program task with the board.
using Programmfunktion = std::function<void(Wirktafel&)>;

/// Opens the board's window, starts f with the board in a thread of its own, and runs the window
/// until the user closes it; then returns the board. Call it once, on the main thread. The
/// program task is never waited for: when the window closes, it ends with the process.
Wirktafel& NewWirktafel(Programmfunktion f);

}  // namespace wirktafel
