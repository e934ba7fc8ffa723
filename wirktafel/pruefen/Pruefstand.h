#pragma once

// The check kit: runs a learner's program without a window, on a virtual clock, with console
// input given as text, and lets a check press, drag and type on the board, then read back what
// a user would see. Link a program against wirktafel::pruefen instead of wirktafel::wirktafel,
// with its main renamed to lernerMain (in CMake: wirktafel_pruefling), and write the checks in
// GoogleTest or with plain asserts:
//
//     #include "wirktafel/pruefen/Pruefstand.h"
//
//     TEST(Hallo, ShowsHallo) {
//         wirktafel::pruefen::Pruefstand p(lernerMain);
//         p.Starten();
//         p.LaufenBisFertig();
//         EXPECT_EQ(p.Textzeile(), "Hallo");
//     }
//
// How it runs. Starten runs the program's main in a thread of its own, as the process would;
// its call of NewWirktafel starts the program function in the program task and then waits, as
// the window's event loop would, until the window closes (FensterSchliessen, the program's own
// Schliessen, or the end of the check). Then main ends with status 0, as on the real board; what
// main would do after NewWirktafel is not run. Every operation of the check first lets the program
// run until it waits: in a Pause that lies beyond the time the check allows, for console input
// that is not there yet, in zeitWartenAuf (Zeitgeber.h) for something only the check's input can
// bring about, for the window to close, or because it ended. So what the check reads
// is always a still picture, the same at every run.
//
// Time. The board's clock, Pause and the random generator's seed follow a virtual clock that
// starts at 0 ms: only Laufen, LaufenBis and LaufenBisFertig let it go on, and a Pause of the
// program takes no real time. A program that computes without pausing for longer than the real
// time limit (an endless loop) fails the check, and so does one that has not done what
// LaufenBis waits for within its virtual time; neither hangs the check.
//
// Pointer and keys reach the surface through the same handlers that the window calls, on the
// check's thread, in the order a real hand would produce them (see Malflaeche.h). Receivers of
// movable elements run there too, while the program task waits.
//
// Failures are thrown as Pruefungsfehler, with a German text that says what the program did,
// beginning with the check's file and line; GoogleTest reports them as a failure of the test.
// An exception the program does not catch shows as in the window: "Fehler: ..." in the text
// line, a failure of the operation that met it, and status 1 once the window closes. One
// Pruefstand at a time in a process: it takes over std::cin, std::cout (for the program's
// threads and receivers; the check's own output goes where it went) and the board's time source
// while it lives. A program's own threads and fork() fail the check; once it has ended, the
// program's threads stop where they wait.
//
// Isolation. Link the check program with wirktafel::pruefen_main instead of GTest::gtest_main
// and every check runs in a process of its own (PruefenMain.cpp): a crash, abort(), exit(), a
// stack overflow or an endless loop then fails that one check with a German message, within a
// time per check and a budget per hand-in. wirktafel-pruefen checks a whole class that way
// (Klassenpruefung.cpp, docs/Pruefen.md).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zeigergeste.h"

/// The learner's main, renamed when the learner's file is compiled for a check
/// (-Dmain=lernerMain; wirktafel_pruefling in CMake does it). Defined by that file only. A main
/// with parameters, main(int argc, char** argv), serves too: the kit then gives lernerMain()
/// that calls it with the program's name "abgabe" as its only argument.
int lernerMain();

namespace wirktafel::pruefen {

/// Where in the check an operation was called: each operation takes it as its last argument,
/// which the caller leaves out.
#if defined(__cpp_lib_source_location)
using Ort = std::source_location;
#else
// The same for compilers whose library lacks std::source_location (clang 14 with libstdc++):
// the file and line of the call, as the compiler's builtins give them.
struct Ort {
    static constexpr Ort current(const char* datei = __builtin_FILE(),
                                 unsigned zeile = __builtin_LINE()) noexcept {
        return Ort{datei, zeile};
    }
    [[nodiscard]] constexpr const char* file_name() const noexcept { return datei; }
    [[nodiscard]] constexpr unsigned line() const noexcept { return zeile; }
    const char* datei = "";
    unsigned zeile = 0;
};
#endif

/// What a check found wrong with the program, or a check that cannot be done. Thrown by an
/// operation of the check, what() begins with the check's file and line that called it
/// ("pruefung.cpp:17: "), as a compiler's messages do.
class Pruefungsfehler : public std::runtime_error {
public:
    explicit Pruefungsfehler(const std::string& meldung);
    /// The message without the check's file and line.
    [[nodiscard]] const std::string& Meldung() const { return meldung; }
    /// The check's file and line, if an operation of the check threw it; empty and 0 otherwise.
    [[nodiscard]] const std::string& Datei() const { return datei; }
    [[nodiscard]] Ganzzahl Zeile() const { return zeile; }

private:
    std::string meldung;
    std::string datei;
    Ganzzahl zeile = 0;
};

/// A program's main: no arguments, the exit status as result.
using Hauptprogramm = std::function<int()>;

/// How a Pruefstand runs the program.
struct Einstellungen {
    /// The random generator's seed: NewWirktafel and every seeding from the clock (the console
    /// reader's New) use it, so Zufall gives the same numbers at every run.
    std::uint64_t Saat = 1;
    /// The longest real time the program may compute without waiting, per step of the check;
    /// also the longest a whole Laufen or LaufenBis may take.
    std::chrono::milliseconds Echtzeitgrenze{10000};
    /// The virtual time that LaufenBis and LaufenBisFertig allow unless they are told.
    Ganzzahl Zeitgrenze = 600000;
};

/// A point of the surface, or a figure's position.
struct Lage {
    Ganzzahl X = 0;
    Ganzzahl Y = 0;
    friend bool operator==(const Lage&, const Lage&) = default;
};

/// Which mouse button a press uses.
enum class Knopf { Links, Rechts };

/// The result of comparing the surface with an expected picture.
struct Bildvergleich {
    /// True when every point agrees.
    bool Gleich = false;
    /// How many points differ (all of them if the expected picture could not be read).
    Ganzzahl Abweichungen = 0;
    /// What differs, and where the difference picture and the actual picture were written.
    std::string Meldung;
    explicit operator bool() const { return Gleich; }
};

class Pruefstand {
public:
    /// A check of the program whose main is hauptprogramm, usually lernerMain.
    explicit Pruefstand(Hauptprogramm hauptprogramm, Einstellungen einstellungen = {});
    /// A check of a program function, as if main were `wirktafel::NewWirktafel(f);`.
    explicit Pruefstand(Programmfunktion f, Einstellungen einstellungen = {});
    /// Ends the program: its pauses and console reads end at once, and the window closes, so
    /// that main returns; then gives std::cin, std::cout and the time source back.
    ~Pruefstand();

    Pruefstand(const Pruefstand&) = delete;
    Pruefstand& operator=(const Pruefstand&) = delete;

    // Running.

    /// Runs main, which starts the program task with NewWirktafel, until the program waits.
    /// Console input given before is there from the start.
    void Starten(Ort wo = Ort::current());
    /// Lets ms milliseconds of virtual time pass: the program's pauses that end within them end,
    /// in order, and the clock field shows the new time.
    /// The virtual time ends at 100 years: a longer Laufen stops there.
    void Laufen(Ganzzahl ms, Ort wo = Ort::current());
    /// Lets virtual time pass until bedingung holds, asked each time the program waits; at most
    /// hoechstensMs (Einstellungen::Zeitgrenze if negative). Throws if it does not hold by then.
    /// The virtual time stays where bedingung first held.
    void LaufenBis(const std::function<bool()>& bedingung, Ganzzahl hoechstensMs = -1,
                   Ort wo = Ort::current());
    /// The same, with what bedingung means in words, for the failure's text:
    ///     p.LaufenBis([&] { return p.Punkt(380, 250); }, "der Ball ist am Rand", 5000);
    void LaufenBis(const std::function<bool()>& bedingung, const std::string& beschreibung,
                   Ganzzahl hoechstensMs = -1, Ort wo = Ort::current());
    /// LaufenBis the program function has returned.
    void LaufenBisFertig(Ganzzahl hoechstensMs = -1, Ort wo = Ort::current());

    // The console.

    /// Adds text to the console input (include the "\n" that the Enter key gives) and lets the
    /// program read it.
    void Eingeben(const std::string& text, Ort wo = Ort::current());
    /// Ends the console input, as Ctrl-D does: reading after what was given finds the end.
    void EingabeBeenden(Ort wo = Ort::current());
    /// Everything the program wrote to the console (std::cout, the console reader's Ausgeben).
    [[nodiscard]] std::string Konsole() const;

    // Pointer, wheel and keys. Points are surface points; at a zoom other than 1 the pointer is
    // put at the middle of the point's pixels. The hand may go off the surface by up to 10^9
    // points; a drag takes at most 100000 steps.

    /// Presses the button at (x, y), which must be a point that the window shows at the zoom
    /// now: a point of the surface (0 to 399, 0 to 499) some of whose pixels lie in the window's
    /// 400 by 500 units (the pointer goes to the middle of those). At zoom 3 those are (0, 0) to
    /// (133, 166); at zoom 0.5 every point of the surface, but nothing beyond it. Throws for any
    /// other point.
    void Druecken(Ganzzahl x, Ganzzahl y, Knopf knopf = Knopf::Links, Ort wo = Ort::current());
    /// Presses the button on the movable element named name, at a point where the surface picks
    /// that element. Throws if there is no such element or it cannot be picked anywhere.
    void Druecken(const std::string& name, Ort wo = Ort::current());
    /// Moves the pressed pointer to (x, y) in schritte equal drag steps, exactly the moves the
    /// window would report. As in the window, the first step grabs what lies under the press,
    /// however far it goes: a drag in one step takes the pressed element and moves it the whole
    /// way.
    void ZiehenNach(Ganzzahl x, Ganzzahl y, Ganzzahl schritte = 1, Ort wo = Ort::current());
    /// Releases the button where the pointer is.
    void Loslassen(Ort wo = Ort::current());
    /// Moves the pointer with no button held to (x, y), where its position must lie in the
    /// window's 400 by 500 units; at a zoom below 1 those show points beyond the surface too.
    /// As in the window, the surface receivers hear only moves over the surface. Throws while
    /// the button is pressed, and for a point the pointer cannot reach in the window.
    void Bewegen(Ganzzahl x, Ganzzahl y, Ort wo = Ort::current());
    /// A click at (x, y): press and release.
    void Tippen(Ganzzahl x, Ganzzahl y, Knopf knopf = Knopf::Links, Ort wo = Ort::current());
    /// A click on the movable element named name.
    void Tippen(const std::string& name, Ort wo = Ort::current());
    /// Presses the element named name, moves a little within the pressed point (the element is
    /// grabbed there, as by a hand that takes it before it drags), drags it so that its position
    /// becomes (x, y) in schritte steps, each one MitMausVerschoben, and releases it.
    void ElementZiehen(const std::string& name, Ganzzahl x, Ganzzahl y, Ganzzahl schritte = 4,
                       Ort wo = Ort::current());
    /// Turns the wheel by rasten notches: positive away from the user (zooms out), negative
    /// towards the user (zooms in). 300 notches reach either end of the zoom from anywhere, so
    /// more count as 300.
    void Rad(Ganzzahl rasten, Ort wo = Ort::current());
    /// Types text into the zoom field, as the user would.
    void ZoomEingeben(const std::string& text, Ort wo = Ort::current());
    /// A key pressed and released on the surface, by the toolkit's name ("A", "Left", "Return").
    void Taste(const std::string& name, Ort wo = Ort::current());
    /// A key goes down on the surface.
    void TasteDruecken(const std::string& name, Ort wo = Ort::current());
    /// A key goes up on the surface.
    void TasteLoslassen(const std::string& name, Ort wo = Ort::current());
    /// Closes the window, as the user's close button does: NewWirktafel returns, and main goes on.
    void FensterSchliessen(Ort wo = Ort::current());

    // What a user would see.

    /// Whether the surface point (x, y) is set (black); false off the surface.
    [[nodiscard]] bool Punkt(Ganzzahl x, Ganzzahl y) const;
    /// How many points of the surface are set.
    [[nodiscard]] Ganzzahl GesetztePunkte() const;
    /// The text line as it shows now ("Wirktafel" before the program writes it).
    [[nodiscard]] std::string Textzeile() const;
    /// Every text the text line was given, in order.
    [[nodiscard]] std::vector<std::string> Textverlauf() const;
    /// The clock field ("0000" until the program starts the clock).
    [[nodiscard]] std::string Uhrfeld() const;
    /// The zoom factor.
    [[nodiscard]] float Zoom() const;
    /// The position of the movable element named name (the first of that name); none if there
    /// is no such element.
    [[nodiscard]] std::optional<Lage> Element(const std::string& name) const;
    /// The names of the movable elements, in the order added.
    [[nodiscard]] std::vector<std::string> Elemente() const;
    /// The virtual time in milliseconds since Starten.
    [[nodiscard]] Ganzzahl Zeit() const;
    /// Whether the window was closed, by the program or by the check.
    [[nodiscard]] bool FensterGeschlossen() const;
    /// Whether the program function has returned.
    [[nodiscard]] bool Fertig() const;
    /// main's exit status once main has ended: once the window has closed 0, or 1 if an
    /// exception of the program function or a receiver was shown ("Fehler: ..."), as the window
    /// ends the process; what main returned if it ended without calling NewWirktafel.
    [[nodiscard]] std::optional<int> Rueckgabewert() const;
    /// The board, for anything else (its fields, its surface). Read it only between the
    /// operations above, while the program waits.
    [[nodiscard]] Wirktafel& Tafel();

    // Pictures: one pixel per point, black for a set point, white for every other, 400 by 500,
    // as the board's BildSpeichern writes them.

    /// Writes the surface as a PNG file; false if it could not be written.
    bool BildSpeichern(const std::string& pfad) const;
    /// Compares the surface with the PNG file erwartet. When they differ, or erwartet cannot be
    /// read, writes the difference picture to differenz (if not empty): black where both are
    /// set, red where only the surface is set, blue where only erwartet is, white elsewhere;
    /// and the surface itself beside it, its name ending in "-ist.png", ready to become the
    /// expected picture once a person has looked at it.
    [[nodiscard]] Bildvergleich BildVergleichen(const std::string& erwartet,
                                                const std::string& differenz = "") const;

    struct Zustand;
    class Schritt;

private:
    Pruefstand(Hauptprogramm hauptprogramm, Programmfunktion f, Einstellungen einstellungen);

    // Lets the program run until it waits; with bedingung, also wakes pauses up to grenze until
    // it holds. Throws on a program that computes past the real time limit or failed.
    void laufenLassen();
    // Moves the pressed pointer to the point (x, y); imPunkt: a small move within that point.
    void zeigerNach(Ganzzahl x, Ganzzahl y, bool imPunkt = false);
    [[nodiscard]] Zeigerstand zeigerstand(Ganzzahl x, Ganzzahl y, Zeigerknoepfe knopf,
                                          Zeigerknoepfe gehalten) const;
    [[nodiscard]] Lage griffpunkt(const std::string& name) const;

    std::shared_ptr<Zustand> zustand;
};

}  // namespace wirktafel::pruefen
