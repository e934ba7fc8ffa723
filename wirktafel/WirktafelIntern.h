#pragma once

// The board's inner workings: what the window (wirktafel/qt) and the check kit
// (wirktafel/pruefen) call on a board, and the pieces of TextZeigen. Not for programs: a program
// includes wirktafel/Wirktafel.h and uses the operations of the class there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Textform.h"

namespace wirktafel {

class Wirktafel;
class RasterAnbindung;
class FensterAnbindung;
class ZoomfeldAnbindung;
class KnopfAnbindung;
class BildquelleAnbindung;
class Malflaeche;

namespace detail {
// What the window calls on the board; not for programs.
void uhrAnzeigen(Wirktafel& tafel);
[[nodiscard]] std::string uhrText(Ganzzahl sekunden);
// Has the surface's receiver errors shown as the board's own (see programmAusfuehren).
void flaecheVerbinden(Wirktafel& tafel);
// Runs f with the board in the calling thread. An exception that escapes f is shown: "Fehler: "
// and its message on standard error and in the text line, and the board remembers it.
void programmAusfuehren(Wirktafel& tafel, const std::function<void(Wirktafel&)>& f);
// Whether an exception escaped the program function or a receiver of this board.
[[nodiscard]] bool fehlerGezeigt(const Wirktafel& tafel);
// The status the process ends with once the window is closed: 1 if an error of this board was
// shown, else 0. From this call on no error of any board is shown any more, so an error that
// shows is always one that counted.
[[nodiscard]] int endstatus(const Wirktafel& tafel);
// Shows an error that belongs to no board (the console reader's) on standard error; it counts
// for the status as a board's does.
void fehlerOhneTafelZeigen(const std::string& meldung);

// What a front end (the window, the check kit) makes for a board: the toolkit's side of it.
struct Tafelteile {
    std::shared_ptr<RasterAnbindung> Raster;
    std::shared_ptr<FensterAnbindung> Fenster;
    std::shared_ptr<ZoomfeldAnbindung> Zoomfeld;
    std::shared_ptr<KnopfAnbindung> Uhrfeld;
    std::shared_ptr<KnopfAnbindung> Textzeile;
    // Told of every error shown (see programmAusfuehren), with the whole message, after the
    // text line; on the thread that shows it. Optional.
    std::function<void(const std::string& meldung)> Fehlerhoerer;
    // The rate of the window's pictures, for NaechstesBild. Optional: without, 60 a second.
    std::shared_ptr<BildquelleAnbindung> Bildquelle;
    // The surface, for a front end whose view of it must exist before the parts above (the
    // window's widget). Optional: without, a new one.
    std::shared_ptr<Malflaeche> Flaeche;
};
// Wires a board in one place, the only one that writes the fields a front end fills in: the
// surface (a new one unless given) with the raster and the owner of its zoom (1), shown in the
// zoom field, the window, the clock field and the text line, the clock stopped, the frame loop's
// pace, and the surface's receiver errors shown as the board's own (flaecheVerbinden) and told
// to the listener. Call it once, before the board is used.
void tafelZusammensetzen(Wirktafel& tafel, Tafelteile teile);
// Where NaechstesBild takes the rate of the window's pictures from (see Tafelteile::Bildquelle).
void bildquelleSetzen(Wirktafel& tafel, std::shared_ptr<BildquelleAnbindung> quelle);
// The window has closed: a NaechstesBild that waits returns at once.
void fensterZu(Wirktafel& tafel);

// The length of the longest start of text, at most hoechstens bytes, that ends between two
// UTF-8 characters.
[[nodiscard]] std::size_t ganzeZeichen(std::string_view text, std::size_t hoechstens);

// A piece of TextZeigen, written into text: a text as it is, a position like ball->X as its
// whole number, any other value in its text form (Textform.h).
template <typename>
inline constexpr bool keinTextteil = false;

template <typename T>
void teilAnhaengen(std::string& text, const T& teil) {
    using Art = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<Art> || std::is_null_pointer_v<Art>) {
        static_assert(keinTextteil<Art>,
                      "TextZeigen: ein Zeiger ist kein Text. \"Treffer: \" + n rechnet mit der "
                      "Adresse des Textes; schreib TextZeigen(\"Treffer: \", n). Einen char* "
                      "gib als std::string(zeiger).");
    } else if constexpr (Einzelwert<Art>) {
        wertAnhaengen(text, teil);
    } else if constexpr (std::is_convertible_v<const Art&, std::string_view>) {
        text += std::string_view(teil);
    } else if constexpr (std::is_convertible_v<const Art&, Ganzzahl>) {
        zahlAnhaengen(text, static_cast<std::int64_t>(static_cast<Ganzzahl>(teil)));
    } else {
        static_assert(keinTextteil<Art>,
                      "TextZeigen nimmt Texte, Zahlen, Zeichen und Wahrheitswerte.");
    }
}
}  // namespace detail

}  // namespace wirktafel
