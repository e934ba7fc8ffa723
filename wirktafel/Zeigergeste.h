#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "wirktafel/Ereignisse.h"
#include "wirktafel/Malflaeche.h"

namespace wirktafel {

/// A set of pointer buttons, one bit each.
using Zeigerknoepfe = std::uint32_t;
/// The primary button, usually the left one.
inline constexpr Zeigerknoepfe PrimaerKnopf = 1;
/// The secondary button, usually the right one.
inline constexpr Zeigerknoepfe SekundaerKnopf = 2;
/// The middle button (the wheel pressed), at the bit the window's toolkit gives it.
inline constexpr Zeigerknoepfe MittelKnopf = 4;
// Every other button is a bit of its own above these.

/// A press, move or release of the pointer as the window reports it.
struct Zeigerstand {
    /// The button that went down or up; none (0) for a move.
    Zeigerknoepfe Knopf = 0;
    /// The buttons held once the event is over: a press includes its button, a release not.
    Zeigerknoepfe Gehalten = 0;
    /// Whether the pointer is over the surface.
    bool Darauf = false;
    /// The pointer's position in toolkit units, relative to the surface's top-left corner; it
    /// may lie outside the surface, negative included.
    Zeigerereignis Lage;
};

/// The pointer gesture on the surface: turns the presses, moves and releases that the window
/// sends the surface into the calls of the surface's handlers. The window sends it every event
/// of a gesture, from the press on the surface to the release of that button, wherever the
/// pointer is meanwhile.
///
/// A press on the surface starts a gesture with its button; presses of further buttons during a
/// gesture start none. From then on every move while the button is held is a drag step
/// (Malflaeche::Gezogen), the first one included, also with the pointer outside the surface.
/// The first step is decided where the button went down: it grabs the element under the press,
/// however far that first move went, and the element moves by the whole distance from the press
/// point (Malflaeche::Gezogen with the press's position).
/// When the button goes up:
///   - after at least one drag step: ZiehenBeendet, then
///       - Angetippt, if it was the primary button and the pointer is over the surface;
///       - ZiehenAbgebrochen otherwise (released elsewhere, or another button), since no tap
///         will end the holding;
///   - without any drag step: Angetippt for the primary button over the surface, nothing for
///     other buttons or elsewhere.
/// A double click is two gestures: the window reports its second press as a press.
///
/// A lost release: the window may never report a release (another program took the pointer
/// meanwhile). A press of the gesture's own button, or any event with that button no longer
/// held, shows it: the gesture ends as a drag that no tap follows (ZiehenBeendet and
/// ZiehenAbgebrochen, after at least one drag step; nothing otherwise), and the press, if it is
/// one, starts the next gesture.
///
/// The surface's pointer receivers hear of each press, move and release first (ZeigerGedrueckt,
/// ZeigerBewegt, ZeigerLosgelassen), before the handler calls it leads to; a button whose release
/// was lost is released for them at the next event that shows it no longer held.
///
/// Used on the window's thread only, one event at a time.
class Zeigergeste {
public:
    explicit Zeigergeste(std::shared_ptr<Malflaeche> flaeche) : mal(std::move(flaeche)) {}

    /// A button went down over the surface.
    void Gedrueckt(const Zeigerstand& z);
    /// The pointer moved.
    void Bewegt(const Zeigerstand& z);
    /// A button went up, over the surface or elsewhere.
    void Losgelassen(const Zeigerstand& z);

    /// Whether a gesture is in progress: from its press to the release of its button.
    [[nodiscard]] bool Laeuft() const { return geste.has_value(); }

private:
    struct Geste {
        Zeigerknoepfe knopf;
        Zeigerereignis druck;  // where the button went down
        bool gezogen = false;  // whether a drag step has been passed on
    };
    // Ends a gesture whose release never came: as a drag that no tap follows.
    void verloren();
    // Releases, for the surface's pointer receivers, the buttons they hold but z does not.
    void abgleichen(const Zeigerstand& z);

    std::shared_ptr<Malflaeche> mal;
    std::optional<Geste> geste;
};

}  // namespace wirktafel
