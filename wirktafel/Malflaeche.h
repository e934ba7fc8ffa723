#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Ereignisschlange.h"
#include "wirktafel/Ereignisse.h"
#include "wirktafel/FlaechenInterface.h"
#include "wirktafel/Flaechensperre.h"
#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Geo.h"
#include "wirktafel/Kasten.h"
#include "wirktafel/Matrix.h"
#include "wirktafel/MausInterface.h"
#include "wirktafel/TastaturInterface.h"
#include "wirktafel/Trefferraster.h"
#include "wirktafel/Verschiebbar.h"

namespace wirktafel {

class Zoomregler;
namespace detail {
struct Flaechenzugang;
}

/// A 16-bit grey level as the pixel function gives it.
using Grau16 = std::uint16_t;
inline constexpr Grau16 Schwarz = 0;
inline constexpr Grau16 Weiss = 65535;

/// The drawing surface: the point matrix that the window shows, the figures on it, the movable
/// elements with their receivers, the keyboard receivers, the drag state and the zoom factor.
///
/// A figure is added either as a static figure (Hinzu: drawn once into the current matrix, and
/// again at every full redraw) or as a movable element (NeuesElementHinzu: a full redraw).
///
/// Threads. The program task adds figures while the window's thread draws the image and runs the
/// input handlers, whose receivers add figures too. Every operation takes the surface's lock, a
/// recursive one, so that a receiver called from a handler may call back into the surface. Read
/// the fields below only from a handler or a receiver, or while holding Sperren().
class Malflaeche {
public:
    /// A blank surface (see NewMalflaeche).
    Malflaeche();
    Malflaeche(const Malflaeche&) = delete;
    Malflaeche& operator=(const Malflaeche&) = delete;
    ~Malflaeche();

    /// The raster image that shows the matrix; null until SetzeRaster.
    std::shared_ptr<RasterAnbindung> Raster;
    /// The current point matrix. A full redraw replaces it; nothing clears a matrix in place.
    std::shared_ptr<wirktafel::Matrix> Matrix = NewMatrix();
    /// The static figures, in the order added. The surface keeps count of the figures its
    /// operations put into the two lists; a list changed by hand makes it redraw in full
    /// whenever a figure moved, as far as it can tell (it sees the lists' sizes).
    std::vector<std::shared_ptr<Geo>> Objekte;
    /// The keyboard receivers, in the order added.
    std::vector<std::shared_ptr<TastaturInterface>> Tasteninteressiert;
    /// The movable elements, in the order added.
    std::vector<std::shared_ptr<Verschiebbar>> Klickbar;
    /// The element taken by the latest grab; null until the first grab.
    std::shared_ptr<Verschiebbar> Selektiert;
    /// True from a grab until the tap, or ZiehenAbgebrochen, that ends the drag.
    bool Dragging = false;
    /// At the grab: the pointer's point minus the grabbed figure's position.
    Ganzzahl DragX = 0;
    Ganzzahl DragY = 0;
    /// The latest drag event that the surface accepted (the grab or an accepted step).
    std::optional<Zeigerereignis> DragEv;
    /// The zoom factor: toolkit units (and pixels) per point, from 0.1 up to below 30. Its one
    /// store: Zoomfeld writes it, and the board's Zoom shows it.
    float Zoom = 1;
    /// The toolbar's zoom field, held through the zoom's owner (Zoomregler): the field's change
    /// handler, which the wheel drives and which alone writes Zoom, and the field itself
    /// (Zoomregler::Feld). Null until SetzeZoomfeld.
    std::shared_ptr<Zoomregler> Zoomfeld;
    /// The receivers for the pointer on the whole surface, in the order added.
    std::vector<std::shared_ptr<FlaechenInterface>> Flaecheninteressiert;
    /// Every key and pointer event, in order, for the program task to take (see
    /// Wirktafel::WarteAufEreignis). It has a lock of its own: waiting on it holds no other.
    Ereignisschlange Ereignisse;

    /// Holds the surface's lock for as long as the returned object lives. Whoever holds it may
    /// change anything: a full redraw that let the lock go meanwhile (see NeuZeichen) starts
    /// over.
    [[nodiscard]] std::unique_lock<Flaechensperre> Sperren() const {
        std::unique_lock lock(sperre);
        ++eingriffe;
        return lock;
    }

    // Construction (the board's constructor).

    /// Installs the raster image that shows the matrix.
    void SetzeRaster(std::shared_ptr<RasterAnbindung> ras);
    /// Installs the zoom field, through the owner of Zoom that holds it, as Zoomfeld.
    void SetzeZoomfeld(std::shared_ptr<Zoomregler> regler);

    // Figures.

    /// Adds o as a static figure: draws it on top of the current matrix and refreshes; nothing
    /// else is drawn again. A null figure is ignored.
    void Hinzu(std::shared_ptr<Geo> o);
    /// Adds a static rectangle with its top-left corner at (x, y) and the extent b, h.
    void NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h);
    /// Adds a static line from (x, y) to (x2, y2), both ends included.
    void NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2);
    /// Adds a movable circle of radius r whose bounding square starts at (x, y); quelle is told
    /// of its presses, drags and releases under the name name.
    void NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, const std::string& name,
                              Ganzzahl x, Ganzzahl y, Ganzzahl r);
    /// Adds g as a movable element with the name and receiver given, then redraws everything:
    /// the matrix is what a full redraw gives. The surface skips the work of one when it can
    /// tell that drawing g on top gives the same points: only the board's own figure kinds on
    /// it, nothing written into the matrix by hand since the last full redraw, and nobody else
    /// holding the matrix; figures of ours moved since are first taken back and drawn at their
    /// new places, as NeuZeichen does. So adding many circles in a row costs time in
    /// proportion to their number. A null figure or receiver is ignored.
    void NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, const std::string& name,
                           std::shared_ptr<Geo> g);

    // Drawing.

    /// Draws every figure into the current matrix: the static ones, then the movable ones.
    void AlleZeichnen();
    /// Full redraw: a new blank matrix, every figure drawn at its current place, a refresh.
    /// When the surface can vouch for its matrix and its cover counts, only the figures of the
    /// board's own kinds that moved since are taken back from their old places and drawn at
    /// their new ones (see the journal of moves, detail::Zugbuch), with the same matrix, and
    /// only their boxes are refreshed; a full redraw that finds the counts off makes them, so
    /// that the next one is a move's work again.
    ///
    /// Called by a thread that holds the lock no other time (the program task, not a handler
    /// or a receiver), this and AlleZeichnen draw into a matrix that only they see and let a
    /// thread that waits for the lock have it between two figures; the matrix takes effect
    /// only if nothing happened meanwhile that a redraw depends on, else the redraw starts over,
    /// this time with the lock held throughout. So the window waits one figure's drawing at
    /// most, however many figures there are, and the matrix is the same either way.
    void NeuZeichen();
    /// Asks the window to make the surface image again at its next frame.
    void Repaint();

    /// The pixel function: the grey of the image pixel (xx, yy). The pixel shows the point
    /// (xx / Zoom, yy / Zoom), divided in 32-bit float and truncated toward zero; a set point is
    /// black, and so are the point rows 0 and 499 and the columns 0 and 399, which run on across
    /// the whole image. Everything else is white. w and h, the image size, are not used.
    [[nodiscard]] Grau16 zeichnen(Ganzzahl xx, Ganzzahl yy, Ganzzahl w, Ganzzahl h) const;

    // Input. The window's Qt layer calls these on its own thread, one at a time, in the order of
    // the user's actions; each holds the surface's lock for the whole call, receivers included.
    // Which of the pointer handlers a press, the moves and a release give is the Zeigergeste's
    // to say (wirktafel/Zeigergeste.h); the handlers hold the drag state.
    //
    // Positions are in toolkit units relative to the surface's top-left corner. The point under
    // the pointer is each coordinate divided by Zoom in 32-bit float and truncated toward zero
    // (-0.5 gives 0, -1.5 gives -1). Receivers are always told the figure's position, never the
    // pointer's.

    /// A tap (the primary button released over the surface after a press there). Right after a
    /// drag that held an element it only ends the holding. Otherwise the element added last whose
    /// figure is under the pointer is told MitMausAngeklickt, then MitMausLosgelassen; their
    /// answers do not matter, and nothing is redrawn.
    void Angetippt(const Zeigerereignis& ev);
    /// A drag step at the pointer position ev. With nothing held, the element added first whose
    /// figure is under the pointer is asked MitMausAngeklickt; if it agrees it is held from now
    /// on (Dragging, Selektiert) with the offset between the pointer's point and its position
    /// (DragX, DragY), ev becomes DragEv, and everything is redrawn. With an element held, it is
    /// asked MitMausVerschoben with its position before the step; if it agrees, it moves to the
    /// pointer's point less the offset, ev becomes DragEv, and everything is redrawn.
    void Gezogen(const Zeigerereignis& ev);
    /// The first drag step of a gesture whose button went down at druck: the grab is decided
    /// where the button went down, however far the pointer has gone since. With nothing held, the
    /// element added first whose figure is under druck's point is asked MitMausAngeklickt; if it
    /// agrees it is held with the offset between druck's point and its position, and it follows
    /// the pointer at once: it moves to ev's point less that offset, so by the whole distance
    /// from druck, and ev becomes DragEv; one redraw shows it there. The receiver is not also
    /// asked MitMausVerschoben for this step: its yes to the grab covers it, so it hears the same
    /// calls as for a step that stays on the element. Only when no element is under druck's point
    /// does the step's own point decide, as for Gezogen(ev). With an element held, druck plays no
    /// part: the same as Gezogen(ev).
    void Gezogen(const Zeigerereignis& ev, const Zeigerereignis& druck);
    /// The button of a drag went up. If an element is held, it is asked MitMausLosgelassen; if
    /// it agrees, it is put at the place of the last accepted step (DragEv at the current Zoom)
    /// and everything is redrawn. The element stays held: the tap or ZiehenAbgebrochen that
    /// follows ends the holding.
    void ZiehenBeendet();
    /// Follows ZiehenBeendet when no tap will: the drag was released outside the surface or made
    /// with another button than the primary one. Ends the holding, so that the next tap is taken
    /// as a tap and the next drag grabs afresh. Does nothing while nothing is held.
    void ZiehenAbgebrochen();
    /// The wheel turned: one zoom step through Zoomfeld, "minus" (zoom out) for a turn away
    /// from the user (DY > 0), "plus" for anything else (DY 0, negative or not a number),
    /// whatever the size of the turn. Nothing without a zoom field.
    void Gescrollt(const Radereignis& ev);
    /// A key went down while the surface has the focus (not its automatic repeats): taste(k).
    void TasteRunter(const Tastenereignis& k);
    /// A key went up in the window, whoever has the focus. If the board saw it go down, it is
    /// held no longer: every keyboard receiver, from the first to the last, is told
    /// TasteLosgelassen, and the event queue gets the release. Otherwise nothing happens.
    void TasteHoch(const Tastenereignis& k);
    /// The window lost the keyboard to another window, which will get the releases: every key
    /// held is released as by TasteHoch, in the order of their names.
    void AlleTastenLos();
    /// Tells every keyboard receiver, from the first to the last, the key's name. It is the key
    /// handler both of the focused surface and of the window when nothing has the focus. A
    /// receiver added during the call hears from the next key on; a key without a name (the
    /// empty text) is not passed on. The key counts as held from now until TasteHoch; the event
    /// queue gets the press unless the key is held already (a repeat). While the program waits
    /// for the console, the first key of each wait first shows detail::Konsolenhinweis through
    /// the hint display (see SetzeHinweisanzeige and Konsolenfreigabe.h).
    void taste(const Tastenereignis& k);

    // The pointer on the whole surface. The Qt layer calls these on its own thread for every
    // press, release and move, before the gesture's handlers above that the same event leads
    // to; so a surface receiver hears a press, a move or a release before a movable element's
    // receiver hears what it makes of it. Each tells the surface receivers, from the first to
    // the last, and the event queue, with the point under the pointer.

    /// A button went down over the surface.
    void ZeigerGedrueckt(const Zeigerereignis& ev, Mausknopf knopf);
    /// The button of a press on the surface went up, wherever the pointer is. A release of a
    /// button that the surface did not see go down is not passed on.
    void ZeigerLosgelassen(const Zeigerereignis& ev, Mausknopf knopf);
    /// The pointer moved. While a button pressed on the surface is held, wherever the pointer
    /// is: the receivers are told the button held (Links before Rechts before Mitte). Without
    /// one, only a move to one of the matrix's points is told, with Keiner, and only it counts
    /// as where the pointer was last seen: the window shows more than the matrix when it is
    /// larger than the zoomed matrix or the zoom is below 1, and sends moves from all of it.
    void ZeigerBewegt(const Zeigerereignis& ev);

    /// Whether the pointer at lage is over the surface: where the window shows the surface
    /// (imFenster, which the window's own geometry tells) and at one of the matrix's 400 by 500
    /// points at the zoom of now. A release of the primary button there is a tap, and the
    /// window's moves without a button held are told only from there (see ZeigerBewegt).
    [[nodiscard]] bool ZeigerDarauf(const Zeigerereignis& lage, bool imFenster) const;

    /// Which element a grab or a tap at the point (x, y) takes: a grab (Zugriff::Griff) the one
    /// added first whose figure is under the point, a tap (Zugriff::Tipp) the one added last;
    /// null when no element's figure is. A hit test that throws is a miss and is shown as an
    /// error. For whoever presses on the surface from outside, the check kit: call it holding
    /// Sperren().
    enum class Zugriff { Griff, Tipp };
    [[nodiscard]] std::shared_ptr<Verschiebbar> ElementUnter(Ganzzahl x, Ganzzahl y, Zugriff art);

    /// Adds a receiver for the pointer on the whole surface, after those added before it. Safe
    /// from any thread, the program task included. Null is ignored.
    void NeuerFlaechenEmpfaenger(std::shared_ptr<FlaechenInterface> empfaenger);

    /// The point under the pointer where it was last seen (see ZeigerBewegt), at the zoom of
    /// now; (-1, -1) before it was first seen. Safe from any thread.
    [[nodiscard]] Ganzzahl ZeigerX() const;
    [[nodiscard]] Ganzzahl ZeigerY() const;
    /// Whether the button is held after a press on the surface. Keiner: whether none is.
    [[nodiscard]] bool KnopfGehalten(Mausknopf knopf) const;
    /// Whether the key is held (see taste and TasteHoch). A name no key has (see
    /// Tasten::IstTastenname) is false, and is reported once on standard error: the first
    /// GemeldeteTastennamen such names (told apart by their first GemeldeteTastennamenLaenge
    /// bytes) a line each, then one line that says no more are reported. Safe from any thread.
    [[nodiscard]] bool TasteGehalten(std::string_view name) const;
    static constexpr std::size_t GemeldeteTastennamen = 32;
    static constexpr std::size_t GemeldeteTastennamenLaenge = 64;

    // Errors. A receiver's exception ends that one call: the surface goes on as if the receiver
    // had refused (a grab, a drag step or a drop does not take effect) or had returned, and the
    // error is shown. The same for every call the surface makes of a figure of a program's own
    // kind: a drawing that throws keeps what it drew and the other figures are drawn, a hit
    // test that throws is a miss, a move that throws leaves the figure where it got to, and a
    // figure whose GetX or GetY throws at a grab is not taken. Whatever was thrown is shown,
    // also a what() that gives a null pointer or an exception of a type of the program's own.

    /// What shows an error: called with "Fehler: " and the exception's message, on the thread
    /// of the call that threw, with the surface's lock held. Without one, the message goes to
    /// standard error only.
    void SetzeFehleranzeige(std::function<void(const std::string& meldung)> anzeige);
    /// What shows a hint (the board's text line), called as the error display is. Without one,
    /// no hint shows.
    void SetzeHinweisanzeige(std::function<void(const std::string& hinweis)> anzeige);
    /// Adds a keyboard receiver: from now on it is told the name of every key pressed on the
    /// board (see taste), after the receivers added before it. Safe from any thread, the program
    /// task included. Null is ignored.
    void NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger);

    /// Fills a whole image of w by h pixels with what zeichnen gives for each pixel, as 32-bit
    /// pixels 0xffRRGGBB (black 0xff000000, white 0xffffffff); zeilenSchritt is the distance
    /// between two rows in pixels. Made from Punkte as it is now, direct writes included. Holds
    /// the lock while it copies the points that the image shows, not while it writes pixels.
    void Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h, std::ptrdiff_t zeilenSchritt) const;

    /// Like the whole image, but fills only the pixels of teil (a box of image pixels), cut to
    /// the w by h image, and
    /// leaves every other pixel as it is: bild is still the whole image's first pixel. Each
    /// pixel gets what the whole image would give it.
    void Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h, std::ptrdiff_t zeilenSchritt,
                   Kasten teil) const;

    // More figures, and wiping the surface.

    /// Adds a static point at (x, y): Hinzu of a Punkt.
    void NeuerPunkt(Ganzzahl x, Ganzzahl y);
    /// Adds a static circle of radius r whose bounding square starts at (x, y): Hinzu of NewKreis.
    void NeuerKreis(Ganzzahl x, Ganzzahl y, Ganzzahl r);
    /// Adds a static text whose box starts at (x, y): Hinzu of NewText.
    void NeuerText(Ganzzahl x, Ganzzahl y, std::string_view text);
    /// Removes every static figure and movable element, ends any drag (Dragging false,
    /// Selektiert and DragEv empty) and makes a full redraw: a blank matrix and one refresh.
    /// Keyboard receivers, the zoom, the raster and the zoom field stay. A receiver may call it
    /// from inside its call: the grab or drag step that asked it then takes no effect, while a
    /// tap still tells the same receiver of the release.
    void Abwischen();
    /// Takes figur off the surface: every static figure that is it and every movable element
    /// whose figure it is, however often it was added, and shows the surface as a full redraw of
    /// the figures left gives it. When the matrix is vouched for and counts its points, only the
    /// figure is taken back and its box refreshed; otherwise a full redraw that counts, so that
    /// the next removal is one figure's work again. Finding the figure walks both lists: O(n)
    /// a call. An element held ends its drag (as by Abwischen); a receiver may call it from
    /// inside its call, and the grab or drag step of the element taken off then takes no
    /// effect. A null figur or one not on the surface changes nothing. Gives how many entries
    /// went.
    std::size_t Entfernen(const std::shared_ptr<Geo>& figur);
    /// Takes every movable element named name off the surface, as above; static figures have
    /// no name and stay.
    std::size_t Entfernen(const std::string& name);

private:
    // The tests' and benchmarks' reading of the counts below (wirktafel/Flaechenzugang.h).
    friend struct detail::Flaechenzugang;

    // Holds the lock for what changes nothing a redraw depends on and runs none of a program's
    // code: unlike Sperren, it lets a redraw that let the lock go meanwhile stand.
    [[nodiscard]] std::unique_lock<Flaechensperre> ansehen() const {
        return std::unique_lock(sperre);
    }
    // What zeichnen does, with the lock already held.
    [[nodiscard]] Grau16 pixel(Ganzzahl xx, Ganzzahl yy) const;

    struct Punktlage {
        Ganzzahl x;
        Ganzzahl y;
        friend bool operator==(const Punktlage&, const Punktlage&) = default;
    };
    // The point under the pointer at the current Zoom.
    [[nodiscard]] Punktlage punktUnter(const Zeigerereignis& ev) const;
    // Whether the point under ev at the current Zoom is one of the matrix's.
    [[nodiscard]] bool aufDerMatrix(const Zeigerereignis& ev) const;
    // Puts the held element's figure at the point under ev less the offset from the grab.
    void selektiertNach(const Zeigerereignis& ev);

    // What the surface can vouch for: that `matrix` holds exactly what a full redraw of its
    // first `objekte` static figures and first `klickbar` elements gives, with the figures
    // where they were after the journal's first `zuege` moves. Made by a full redraw of figures
    // of the board's own kinds only, kept up to date by the figures the surface draws on top.
    // It holds while all its counts are still those of now (see belegt), and follows the
    // journal with the cover counts (see nachziehen).
    //
    // A new surface's blank matrix keeps the matrix's cover counts (Matrix::zaehlenBeginnen),
    // and so does every figure drawn on top of a vouched-for matrix that has them, so that the
    // first grab after a program's set-up finds them made. A full redraw keeps them while an
    // element is held, when it draws nothing (a wipe), or when they were all it lacked to follow
    // the moves (NeuZeichen); otherwise it leaves them off, and the next grab makes them with a
    // full redraw that counts. A drag step, a NeuZeichen or a grab then takes each figure that
    // moved back from its old place, as many times as the lists hold it (the figure's own entry,
    // Figurform::malAuf, or `mal` below), and draws it at the new one: the moved figures' work,
    // whatever the number of other figures, and exactly the matrix of a full redraw.
    struct Beleg {
        std::shared_ptr<const wirktafel::Matrix> matrix;  // null: nothing vouched for
        std::uint64_t aenderungen = 0;                    // detail::aenderungsStand() then
        std::uint64_t zuege = 0;                          // detail::zugbuch.stand() then
        std::size_t objekte = 0;
        std::size_t klickbar = 0;
        // While an element is held and the matrix counts: its figure, and how many times the
        // two lists hold it (for a figure on several surfaces, whose own entry cannot say).
        std::shared_ptr<const Geo> gehalten;
        std::size_t mal = 0;
    };
    // Whether Beleg still holds for Matrix and the lists as they are now, and nobody but the
    // surface holds Matrix: then a figure drawn on top of it gives what a full redraw gives
    // with the figures where they were after the journal's first beleg.zuege moves.
    [[nodiscard]] bool belegt() const;
    // What nachziehen achieved: the matrix is a full redraw's of now (Gelungen); it is, as
    // nothing moved, but has no cover counts to take a figure back with (Unbewegt); it would be,
    // but has no counts to follow the moves with (OhneZaehler); or it is not.
    enum class Nachzug { Gelungen, Unbewegt, OhneZaehler, Nein };
    // Brings a vouched-for matrix with exact counts up to the journal: every figure on the
    // surface that moved since is taken back at its old place, as many times as the lists hold
    // it, and drawn at its new one; geaendert becomes the box of the points that may have
    // changed. Anything else drops the Beleg (a full redraw is then due).
    [[nodiscard]] Nachzug nachziehen(Kasten& geaendert);
    // The surface's number for the figures' entries (Figurform::malAuf), and how many entries
    // its own operations put into the lists; buchFalsch once the lists were changed otherwise.
    std::uint64_t kennung = detail::neueFlaechenkennung();
    std::size_t gebucht = 0;
    bool buchFalsch = false;
    [[nodiscard]] bool buchStimmt();
    // The figure has one more entry in the lists; klickstelle: its index among the elements.
    void aufnehmen(const Geo& figur, std::optional<std::size_t> klickstelle);
    // The figure has one entry fewer.
    void abgeben(const Geo& figur);
    // After elements were taken off, the first at index ab: the indices of those after it anew
    // (an index a figure left behind only costs the raster a listing of another element).
    void klickstellenNeu(std::size_t ab);
    // How many times the lists hold figur: from its own entry, else by walking them.
    [[nodiscard]] std::size_t mal(const std::shared_ptr<const Geo>& figur) const;
    // The moves nachziehen read, kept for its memory.
    std::vector<detail::Zugbuch::Bewegt> bewegt;
    // After a figure was drawn on top of a vouched-for Matrix: vouches for it again, if the
    // figure is of the board's own kinds.
    void nachtragen(const Geo& figur);
    // Puts the held element's figure at the point under ev less the offset from the grab and
    // redraws: only its old and new places when the counts allow it, in full otherwise.
    void gehaltenNach(const Zeigerereignis& ev);
    // After a grab: a full redraw with cover counts, unless the matrix has them already. With
    // folgen, the held figure first goes to the point under ev less the offset.
    void gegriffen(const Zeigerereignis& ev, bool folgen);
    // How many times the two lists hold figur.
    [[nodiscard]] std::size_t vorkommen(const Geo* figur) const;
    // The element under p: the one added first (zuerst) or the one added last; none when no
    // element's figure is under p. Asks only the elements near p when the raster holds.
    struct Treffer {
        std::shared_ptr<Verschiebbar> element;
        std::size_t index;
    };
    [[nodiscard]] std::optional<Treffer> treffer(Punktlage p, bool zuerst);

    // What NeuZeichen does, with the lock held by the caller (see NeuZeichen). With zaehlen, the
    // new matrix keeps cover counts whatever figures there are.
    void neuZeichnen(bool zaehlen = false);
    // One attempt of a full redraw, into neu and from there into Matrix: true when it took
    // effect, and then neu has become the spare. With pausen, it lets the lock go between
    // figures and gives false if anything changed meanwhile; then neither Matrix nor Beleg is
    // touched, and neu may be drawn into again. Keeps the cover counts when zaehlen or while an
    // element is held.
    [[nodiscard]] bool neuAufbauen(std::shared_ptr<wirktafel::Matrix>& neu, bool pausen,
                                   bool zaehlen);
    // What a walk over the figures found.
    struct Durchgang {
        bool ruhig = true;   // nothing changed while the lock was let go
        bool unsere = true;  // every figure is of the board's own kinds
    };
    // Draws every figure into ziel, the static ones first. With pausen, lets a waiting thread
    // have the lock between two figures; stops as soon as anything changed meanwhile.
    Durchgang figurenZeichnen(wirktafel::Matrix& ziel, bool pausen);

    mutable Flaechensperre sperre;
    // Counts the holds in which something may have changed that a redraw depends on: those
    // through Sperren, and every call of a receiver. Read and written with the lock held.
    mutable std::uint64_t eingriffe = 0;
    // A new surface vouches for its blank matrix: no figures, so a full redraw gives a blank one.
    Beleg beleg{Matrix, detail::aenderungsStand(), detail::zugbuch.stand(), 0, 0, nullptr, 0};
    // The spare matrix that the next full redraw draws into, or AlleZeichnen.
    std::shared_ptr<wirktafel::Matrix> vorrat;
    // Where the elements can be hit, for the hit tests; kept up to date by the surface's own
    // adds and drags.
    Trefferraster raster;
    // How many full redraws the surface has made (see Flaechenzugang).
    std::uint64_t volleNeuzeichnungen = 0;
    // Runs a receiver's call; if it throws, shows the error and gives ersatz.
    template <typename Aufruf, typename Ergebnis>
    Ergebnis geschuetzt(Aufruf&& aufruf, Ergebnis ersatz);
    // Calls aufruf(receiver) for each receiver of liste, from the first to the last, each as
    // geschuetzt: one receiver's exception ends only its own call.
    template <typename Empfaenger, typename Aufruf>
    void allenMelden(const std::vector<std::shared_ptr<Empfaenger>>& liste, Aufruf&& aufruf);
    void fehlerMelden(std::exception_ptr fehler);
    // Tells the surface receivers and the queue of a pointer event.
    void zeigerMelden(Ereignis::Arten art, const Zeigerereignis& ev, Mausknopf knopf);
    // The key is no longer held: tells the receivers and the queue.
    void tasteLos(const std::string& name);

    // Where the pointer was last seen, in toolkit units.
    std::optional<Zeigerereignis> zeigerlage;
    // Which buttons are held, indexed by Mausknopf.
    std::array<bool, 4> knoepfe{};
    // The names of the keys held now.
    std::set<std::string, std::less<>> gehalteneTasten;
    // The unknown key names TasteGehalten has reported (their first bytes), and whether it has
    // said that it reports no more.
    mutable std::set<std::string, std::less<>> gemeldeteNamen;
    mutable bool weitereNamenVerschwiegen = false;
    void unbekannteTasteMelden(std::string_view name) const;
    std::function<void(const std::string&)> fehleranzeige;
    std::function<void(const std::string&)> hinweisanzeige;
    // How many receiver and figure calls ended with an exception (see Flaechenzugang).
    Ganzzahl fehlerzahl = 0;
    // How many times Abwischen ran: a handler compares it across a receiver's call to learn
    // whether the receiver wiped the element it asked about off the surface.
    std::uint64_t abwischungen = 0;
    // How many times Entfernen took elements off; compared as abwischungen is.
    std::uint64_t entfernungen = 0;
    // Whether element is still on the surface after a receiver's call that began when
    // abwischungen and entfernungen were as given.
    [[nodiscard]] bool nochDa(const std::shared_ptr<Verschiebbar>& element,
                              std::uint64_t abwischungenVorher,
                              std::uint64_t entfernungenVorher) const;
    // Takes off the static figures for which weg(figure) holds and the elements for which
    // wegElement(element) holds, then shows the surface without them (see Entfernen).
    template <typename Weg, typename WegElement>
    std::size_t entfernen(Weg&& weg, WegElement&& wegElement);
};

/// A new surface: a blank matrix, no figures, not dragging, zoom 1, no raster or zoom field.
[[nodiscard]] std::shared_ptr<Malflaeche> NewMalflaeche();

namespace detail {
// "Fehler: " and the exception's message (what() of a std::exception), for standard error and
// the text line.
[[nodiscard]] std::string fehlertext(std::exception_ptr fehler);

}  // namespace detail

/// The pixel function of a surface that may be null: black for a null surface.
[[nodiscard]] Grau16 zeichnen(const Malflaeche* flaeche, Ganzzahl xx, Ganzzahl yy, Ganzzahl w,
                              Ganzzahl h);

}  // namespace wirktafel
