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
// the window takes input; it returns when the user closes the window. docs/DeinErstesProgramm.md
// walks through a first program, docs/Spickzettel.md has every operation with an example, and
// examples/ holds a few short programs.
//
// What a program can ask of the board wt, in the order of the class below:
//
//   Figures            NeuesRechteck(x, y, b, h)  NeueLinie(x, y, x2, y2)  NeuerKreis(x, y, r)
//                      NeuerPunkt(x, y)  NeuerText(x, y, text)  Hinzu(figur)  NeuZeichen()
//                      Abwischen()  Entfernen(figur)
//                      figures to keep: NewKreis, NewRechteck, NewLinie, NewText, Punkt
//   Movable elements   NeuerKreisInteraktiv(quelle, name, x, y, r)
//                      NeuesElementHinzu(quelle, name, figur)  Entfernen(name)
//                      receiver: MausInterface (MitMausAngeklickt, MitMausVerschoben,
//                      MitMausLosgelassen)
//   Keys               NeuerTastaturEmpfaenger(empfaenger)  TasteGehalten(taste)
//                      receiver: TastaturInterface (TasteGedrueckt, TasteLosgelassen);
//                      key names: Tasten.h (Tasten::Left, Tasten::A, ...)
//   Pointer            NeuerFlaechenEmpfaenger(empfaenger)  MausX()  MausY()
//                      MausknopfGehalten(knopf)
//                      receiver: FlaechenInterface (MausGedrueckt, MausLosgelassen, MausBewegt)
//   Events             Sperren()  NaechstesEreignis()  WarteAufEreignis()  WarteAufEreignis(ms)
//                      an event: Ereignis (Art, Taste, X, Y, Knopf), Ereignisse.h
//   Text line          TextZeigen(t)  TextZeigen(teile...)  Textlaenge(text)
//   Clock and pauses   StarteUhr()  StoppeUhr()  LeseUhr()  LeseUhrMillisekunden()  UhrLaeuft()
//                      Pause(ms)  NaechstesBild()
//   Window             Schliessen()  BildSpeichern(pfad)
//   Chance             Zufall(start, ende)  String()
//
// Words used here and in the other headers:
//   Zeichnen     a figure sets its points in the point matrix (Geo::Zeichnen). Points are only
//                ever set; nothing clears one.
//   zeichnen     the pixel function: the colour of one pixel of the surface image, read from
//                the matrix (Malflaeche::zeichnen).
//   NeuZeichen   a full redraw: a new blank matrix, every figure drawn into it at its current
//                place, then Repaint. Until then a moved figure still shows at its old place.
//   Repaint      asks the window for a new image of the matrix at its next frame; several in a
//                row cost one image.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// What a program uses with the board: its figures, receivers, key names and events.
#include "wirktafel/Ereignisse.h"
#include "wirktafel/FlaechenInterface.h"
#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Geo.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/MausInterface.h"
#include "wirktafel/Punkt.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/TastaturInterface.h"
#include "wirktafel/Tasten.h"
#include "wirktafel/Text.h"

// The board's inner workings, which the class below holds or lets in.
#include "wirktafel/Bildtakt.h"
#include "wirktafel/Flaechensperre.h"
#include "wirktafel/WirktafelIntern.h"
#include "wirktafel/Zoomregler.h"

namespace wirktafel {

class Wirktafel;
class Malflaeche;
class FensterAnbindung;
class KnopfAnbindung;

/// The program function: runs in the program task with the board.
using Programmfunktion = std::function<void(Wirktafel&)>;

/// Opens the board's window, starts f with the board in a thread of its own, and runs the window
/// until the user closes it; then returns the board. Call it once, on the main thread. The
/// program task is never waited for: when the window closes, it ends with the process.
///
/// An exception that escapes f or a receiver does not end the program at once: "Fehler: " and
/// its message go to standard error and into the text line, the window stays open, and once the
/// user has closed it the process ends with exit status 1 instead of returning.
Wirktafel& NewWirktafel(Programmfunktion f);

/// The text line shows at most this many bytes of a text.
inline constexpr std::size_t maxLaenge = 23;

/// The board. Its operations may be called from the program task and from receivers at any
/// time; they never wait for the window. A board without a window (no surface, no text line)
/// takes every call and does nothing with it.
class Wirktafel {
public:
    // Figures. Each is drawn at once on top of what the surface shows.

    /// Adds a rectangle outline with its top-left corner at (x, y) and the extent b, h: it
    /// covers the columns x to x + b and the rows y to y + h.
    void NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h);
    /// Adds a line from (x, y) to (x2, y2), both ends included.
    void NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2);
    /// Adds a circle outline of radius r whose bounding square starts at (x, y), so that its
    /// centre is (x + r, y + r). A negative radius draws nothing; radius 0 draws the centre.
    void NeuerKreis(Ganzzahl x, Ganzzahl y, Ganzzahl r);
    /// Adds a single point at (x, y). A point off the surface is kept but shows nothing.
    void NeuerPunkt(Ganzzahl x, Ganzzahl y);
    /// Adds a text whose box starts at (x, y), its top-left corner: the first character's top
    /// left. Each character is 5 points wide and 11 high, one every 6 points across; '\n'
    /// starts a new line 12 points further down. The text is UTF-8 with ASCII and Ä Ö Ü ä ö ü ß;
    /// any other character shows as a hollow box. Keep a text to change it: NewText and Hinzu.
    ///
    ///     wt.NeuerText(10, 10, "Punkte: 0");
    void NeuerText(Ganzzahl x, Ganzzahl y, std::string_view text);
    /// Adds a figure you made yourself (NewKreis, NewRechteck, NewLinie, NewText, a Punkt, or a
    /// kind of your own). Keep it to move it later with SetX, SetY or Verschieben; the move shows
    /// at the next NeuZeichen. Null is ignored.
    void Hinzu(std::shared_ptr<Geo> figur);
    /// Draws everything again: a blank surface, then every figure at its current place. Call it
    /// after moving figures that you keep.
    void NeuZeichen();
    /// Removes every figure and movable element and shows a blank surface. A drag in progress
    /// ends: nothing is held any more. Keyboard receivers stay, and so do the text line, the
    /// clock and the zoom. Figures that the program keeps can be added again.
    void Abwischen();
    /// Takes figur off the surface, however often it was added (with Hinzu or as a movable
    /// element with NeuesElementHinzu), and shows the surface without it: what lay under it, and
    /// other figures that cross it, show as before. A movable figure that the user is dragging
    /// is let go. Keep the figure to add it again later. A null figure, or one that is not on the
    /// surface (taken off already), changes nothing.
    ///
    ///     auto ball = wirktafel::NewKreis(190, 0, 10);
    ///     wt.Hinzu(ball);
    ///     ...
    ///     wt.Entfernen(ball);
    void Entfernen(const std::shared_ptr<Geo>& figur);
    /// Entfernen(nullptr) changes nothing, like any null figure.
    void Entfernen(std::nullptr_t) {}

    // Movable figures: the user presses and drags them, and a receiver of yours is asked first.

    /// Adds a movable circle of radius r whose bounding square starts at (x, y); quelle is told
    /// of its presses, drags and releases under the name name.
    void NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, const std::string& name,
                              Ganzzahl x, Ganzzahl y, Ganzzahl r);
    /// Adds a figure you made yourself as a movable element: the user can press and drag it, and
    /// quelle is asked about each press, drag step and release under the name name. Everything
    /// is drawn again, so a figure of yours that moved shows at its new place. Null figures and
    /// receivers are ignored.
    void NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, const std::string& name,
                           std::shared_ptr<Geo> figur);
    /// Takes every movable figure named name off the surface, as Entfernen(figur) does: for the
    /// circles of NeuerKreisInteraktiv, which the program has only by their name. Figures
    /// added with Hinzu have no name and stay. A name that no movable figure has changes
    /// nothing.
    void Entfernen(const std::string& name);

    // Keys.

    /// Adds a keyboard receiver: from then on it is told the name of every key pressed on the
    /// board, after the receivers added before it. Keys reach the board while its surface has the
    /// keyboard focus (the user clicked it) or while nothing in the window has it. Safe from the
    /// program task; the calls come on the window's thread. Null is ignored.
    ///
    ///     struct Tasten : wirktafel::TastaturInterface {
    ///         void TasteGedrueckt(const std::string& taste) override {
    ///             if (taste == wirktafel::Tasten::Left) { /* ... */ }
    ///         }
    ///     };
    ///     wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>());
    ///
    /// A receiver that also overrides TasteLosgelassen is told when each key goes up again.
    void NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger);
    /// Whether the key named taste is held down now: from its press on the board to its release
    /// (also when the release happens over the zoom field), or until the window loses the
    /// keyboard to another window. Use the names of wirktafel/Tasten.h (Tasten::Left, Tasten::A);
    /// a name that no key has ("left", "Links") is false and is reported once on standard error.
    [[nodiscard]] bool TasteGehalten(std::string_view taste) const;

    // The pointer on the whole surface.

    /// Adds a receiver for the pointer on the whole surface: it is told of every press, release
    /// and move with the point under the pointer, empty places included (see FlaechenInterface).
    /// On a press that also reaches a movable element, this receiver hears it first. Safe from
    /// the program task; the calls come on the window's thread. Null is ignored.
    void NeuerFlaechenEmpfaenger(std::shared_ptr<FlaechenInterface> empfaenger);
    /// The point under the pointer, where it was last seen over the surface (or beyond it while
    /// a button was held): its position divided by the zoom now. -1 before the pointer first
    /// came over the surface.
    [[nodiscard]] Ganzzahl MausX() const;
    [[nodiscard]] Ganzzahl MausY() const;
    /// Whether the mouse button is held down now, after a press on the surface.
    [[nodiscard]] bool MausknopfGehalten(Mausknopf knopf = Mausknopf::Links) const;

    // Events for the program task: a game loop without receivers.
    //
    // Every key press and release on the board and every press, release and move of the pointer
    // on the surface is also kept for the program task, in order, in a queue of its own: the
    // program takes them out one by one, and shares no variable with the window's thread.
    //
    //     for (;;) {
    //         wirktafel::Ereignis e = wt.WarteAufEreignis();
    //         if (e.Art == wirktafel::Ereignis::TasteGedrueckt && e.Taste == Tasten::Left)
    //             ball->X -= 10;
    //         ...
    //     }
    //
    // The queue keeps the latest 1024 events: when it is full, each new event pushes out the
    // oldest, so a program that looks seldom finds the latest ones and the window never waits.

    /// The board's lock, held for as long as the returned object lives: while the program task
    /// holds it, no receiver runs and the window does not draw; receivers run with it held. So a
    /// variable that the program task and a receiver both use is safe when each uses it only
    /// with the lock held (or make it a std::atomic). Hold it briefly: the window waits meanwhile.
    ///
    ///     { auto lock = wt.Sperren(); treffer = treffer + 1; }
    [[nodiscard]] std::unique_lock<Flaechensperre> Sperren() const;

    /// The oldest event not yet taken, taken out; an Ereignis with Art Keins if there is none.
    /// Never waits: for a loop that also does other things (see TasteGehalten).
    [[nodiscard]] Ereignis NaechstesEreignis();
    /// The oldest event not yet taken; waits for one as long as it takes. Only in the program
    /// task: called in a receiver, on the window's thread, or while holding Sperren(), it would
    /// wait for ever, as no event comes while the window waits; it shows "Fehler: ..." instead
    /// and gives Art Keins at once.
    [[nodiscard]] Ereignis WarteAufEreignis();
    /// The oldest event not yet taken; waits at most ms milliseconds for one, and gives Art Keins
    /// if none came. Refused like the wait above where that one is.
    [[nodiscard]] Ereignis WarteAufEreignis(Ganzzahl ms);

    // The text line in the toolbar's middle.

    /// Shows t in the text line, cut to at most 23 bytes: the whole characters that fit ("ü"
    /// takes two bytes, and is kept or dropped whole).
    void TextZeigen(const std::string& t);
    /// Shows its pieces one after the other in the text line, cut as above. A piece is a text,
    /// a number (whole numbers in decimal, others with a decimal point, "1.5", in every
    /// language setting), a position like ball->X, a single character, or true/false ("wahr",
    /// "falsch"), each written as the console's Ausgeben writes it (wirktafel/Textform.h):
    ///
    ///     wt.TextZeigen("Treffer: ", treffer);           // "Treffer: 3"
    ///     wt.TextZeigen("Ball bei ", ball->X, " ", ball->Y);
    ///
    /// Not a pointer: "Treffer: " + treffer would count on from the text's address and show a
    /// piece of memory, so it does not compile (nor does nullptr). TextZeigen(0) shows "0".
    template <typename... Teile>
    void TextZeigen(const Teile&... teile) {
        std::string text;
        (detail::teilAnhaengen(text, teile), ...);
        TextZeigen(text);
    }
    /// How many bytes of text the text line would show (see TextZeigen): its length in bytes,
    /// at most 23, less what a character that does not fit whole would take. Bytes, not
    /// characters: "Größe" has 7.
    [[nodiscard]] Ganzzahl Textlaenge(const std::string& text) const;

    // The clock in the toolbar's left corner, and pauses.

    /// Starts the board's clock from 0: from now on the clock field shows the whole seconds
    /// since this call as four digits ("0000", "0007", "0123"; from 10000 s on with all their
    /// digits, "10000"), brought up to date several times a second. Starting a running clock
    /// starts it again from 0. Until the first start the clock field shows "0000".
    void StarteUhr();
    /// Stops the clock and returns the whole seconds it ran. The clock field keeps showing them,
    /// and LeseUhr keeps giving them, until the next StarteUhr. Stopping a clock that does not
    /// run changes nothing and returns what LeseUhr gives.
    Ganzzahl StoppeUhr();
    /// The whole seconds on the clock: while it runs, the seconds since StarteUhr; after
    /// StoppeUhr, the seconds it ran; 0 if it was never started. The clock follows the system's
    /// wall clock: if that is set back before the start, it reads 0 until it catches up.
    [[nodiscard]] Ganzzahl LeseUhr() const;
    /// The clock in milliseconds: while it runs, the milliseconds since StarteUhr; after
    /// StoppeUhr, the milliseconds it ran; 0 if it was never started. Measured on a steady
    /// clock, which setting the system's time does not move.
    [[nodiscard]] Ganzzahl LeseUhrMillisekunden() const;
    /// Whether the clock runs: true from StarteUhr to StoppeUhr.
    [[nodiscard]] bool UhrLaeuft() const;
    /// Sleeps the calling task for ms milliseconds; 0 or a negative ms returns at once. Only in
    /// the program task: called in a receiver, on the window's thread, or while holding
    /// Sperren(), it would hold up the whole window; it shows "Fehler: ..." instead and returns
    /// at once.
    void Pause(Ganzzahl ms) const;
    /// Waits for the window's next picture and returns the milliseconds since the one before:
    /// the frame loop of a game, at the rate of the screen the window is on (60 a second where
    /// it is not known), without Pause and without keeping a processor busy.
    ///
    ///     for (;;) {
    ///         Ganzzahl ms = wt.NaechstesBild();   // about 17 at 60 pictures a second
    ///         ball->Y += ms / 4;                  // a point every 4 milliseconds
    ///         wt.NeuZeichen();
    ///     }
    ///
    /// The pictures come at a steady pace, however long the work between two calls takes
    /// (less than a picture's time): the loop does not fall behind. Work that takes longer
    /// misses the pictures meanwhile and gets their milliseconds. The first call waits for one
    /// picture and returns its milliseconds. When the window closes meanwhile, it returns at
    /// once. Only in the program task, like Pause: in a receiver, on the window's thread, or
    /// while holding Sperren(), it shows "Fehler: ..." and returns 0 at once.
    Ganzzahl NaechstesBild();

    // The window.

    /// Asks the window to close, as if the user had closed it: NewWirktafel then returns, and a
    /// program whose main returns after it ends with exit status 0. The window closes soon after
    /// the call, not during it; the program task goes on until the process ends. Once the window
    /// is closed, this does nothing.
    void Schliessen();
    /// Writes the surface's points as a PNG image of 400 by 500 pixels to the file pfad: one
    /// pixel per point, black for a set point and white for every other, whatever the zoom and
    /// without the frame that the window draws around the points. The file is always PNG,
    /// whatever its name ends with; an existing file (or the file a link leads to) is replaced.
    /// Returns true only when the whole file is on disk under exactly that name; false if not
    /// (empty path, missing folder, no permission, a full disk or a file-size limit, no surface,
    /// something there that is no regular file: a folder, FIFO, device or dangling link, a name
    /// with a NUL or with bytes that are not valid UTF-8); on failure an existing file of that
    /// name stays as it was. The new picture is a new file that takes the name: another name of
    /// the old file (a hard link) keeps showing the old picture. When the window closes or the
    /// program calls exit() meanwhile, the process ends once the save is done; a save that
    /// begins after that returns false.
    /// Available when the program links the board with its window (the library wirktafel) or the
    /// check kit (wirktafelPruefen), not with the core alone (wirktafelKern).
    bool BildSpeichern(const std::string& pfad) const;

    // Chance.

    /// A random whole number from start up to below ende: r * (ende - start) + start with r
    /// uniformly distributed in [0, 1), computed in 32-bit float and truncated toward zero.
    [[nodiscard]] Ganzzahl Zufall(Ganzzahl start, Ganzzahl ende);
    /// The board's text form: "String WT ".
    [[nodiscard]] std::string String() const;

    // ---------------------------------------------------------------------------------------
    // Inner workings: not for programs. Everything a program needs is above; what follows is
    // how the board is wired and how it keeps its state.
    //
    // The board's fields. The window and the check kit fill in the first four when they wire
    // the board (detail::tafelZusammensetzen; a board made without either has none of them, or
    // stand-ins a test gives it); the clock and the zoom field keep the last three. A program
    // leaves them alone and uses the operations above.
    // ---------------------------------------------------------------------------------------

    /// The drawing surface in the window's centre: the matrix, the figures, the drag state.
    std::shared_ptr<Malflaeche> Mal;
    /// The board's window.
    std::shared_ptr<FensterAnbindung> Fenster;
    /// The clock field at the toolbar's left end: "0000" until StarteUhr, then the clock's seconds.
    std::shared_ptr<KnopfAnbindung> LabelTime;
    /// The text line in the toolbar's middle.
    std::shared_ptr<KnopfAnbindung> LabelText;
    /// Start time of the board's clock, on the wall clock; zero until StarteUhr sets it. Read
    /// the clock with LeseUhr, and change it only through StarteUhr.
    std::chrono::system_clock::time_point Startzeit{};
    /// The zoom factor shown in the zoom field: the surface's Zoom, read whole from any thread.
    Zoomansicht Zoom{Mal};
    /// Whether the board's clock runs (see UhrLaeuft); set by StarteUhr and StoppeUhr.
    std::atomic<bool> TimerLaeuft{false};

private:
    // Brings the clock field up to date while the clock runs; the window calls it several times
    // a second, and it changes the field's text only when the seconds shown change.
    friend void detail::uhrAnzeigen(Wirktafel& tafel);
    friend void detail::flaecheVerbinden(Wirktafel& tafel);
    friend void detail::programmAusfuehren(Wirktafel& tafel, const Programmfunktion& f);
    friend bool detail::fehlerGezeigt(const Wirktafel& tafel);
    friend void detail::tafelZusammensetzen(Wirktafel& tafel, detail::Tafelteile teile);
    friend int detail::endstatus(const Wirktafel& tafel);
    friend void detail::bildquelleSetzen(Wirktafel& tafel,
                                         std::shared_ptr<BildquelleAnbindung> quelle);
    friend void detail::fensterZu(Wirktafel& tafel);

    // Shows an error: on standard error, and in the text line.
    void fehlerZeigen(const std::string& meldung) const;
    // Whether the calling thread must not wait now (see Wartepruefung.h): then the error that
    // says so is shown, the first time for each wait and reason, and the wait returns at once.
    [[nodiscard]] bool wartenAbgelehnt(const char* warten) const;

    // The whole seconds on the clock; with uhrSperre held.
    [[nodiscard]] Ganzzahl uhrSekunden() const;
    // The milliseconds on the clock; with uhrSperre held.
    [[nodiscard]] Ganzzahl uhrMillisekunden() const;
    // Shows the seconds in the clock field unless it shows them already; with uhrSperre held.
    void uhrZeigen(Ganzzahl sekunden);

    // Guards Startzeit, TimerLaeuft's changes, and the two fields below.
    mutable std::mutex uhrSperre;
    // The seconds that StoppeUhr read, for LeseUhr once the clock stands.
    Ganzzahl gestoppteSekunden = 0;
    // What uhrZeigen last wrote into the clock field.
    std::string gezeigteUhr = "0000";
    // The start of the clock on the steady clock, and the milliseconds StoppeUhr read.
    std::chrono::steady_clock::time_point startMonoton{};
    Ganzzahl gestoppteMillisekunden = 0;
    // What Sperren locks on a board without a surface.
    mutable Flaechensperre eigeneSperre;
    // Whether an error was shown (see detail::fehlerGezeigt).
    mutable std::atomic<bool> fehler{false};
    // Who else hears of an error shown; set once, before the board is used.
    std::function<void(const std::string& meldung)> fehlerhoerer;
    // The refused waits shown so far, a bit for each wait and reason.
    mutable std::atomic<unsigned> abgelehnteWarten{0};
    // The pace of NaechstesBild.
    Bildtakt bildtakt;
};

}  // namespace wirktafel
