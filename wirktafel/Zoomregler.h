#pragma once

#include <memory>
#include <optional>
#include <string>

namespace wirktafel {

class FensterAnbindung;
class Malflaeche;
class ZoomfeldAnbindung;

/// The zoom as the zoom field shows it: fixed point with one decimal, the exact value of the
/// float rounded half to even, and always a decimal point, whatever the locale.
[[nodiscard]] std::string zoomText(float zoom);

/// The zoom's one owner: checks a requested factor, stores it as the surface's Zoom, writes it
/// back into the zoom field and has the window repainted. The wheel and the field's binding both
/// hand it their text; nothing else writes the zoom.
class Zoomregler {
public:
    /// The zoom of mal, shown in feld, repainted through fenster. The surface holds the owner
    /// (Malflaeche::SetzeZoomfeld) and so outlives it.
    Zoomregler(Malflaeche& mal, std::shared_ptr<ZoomfeldAnbindung> feld,
               std::shared_ptr<FensterAnbindung> fenster);
    Zoomregler(const Zoomregler&) = delete;
    Zoomregler& operator=(const Zoomregler&) = delete;

    /// A request for a new zoom: the field's new text as the user left it, or "plus" / "minus"
    /// for one step of 0.1 up or down (the wheel's).
    ///
    /// s is a number in either form of Zahlform::DezimalOderHex ("2", "1.5", "1e1", "0x1p1", but
    /// not "0x10"). A factor from 0.1 up to below 30 is stored, written back into the field with
    /// zoomText, and the window is refreshed. Anything else only writes the current zoom back
    /// into the field. Whenever that write changes the field's text, the text written is taken
    /// as the next request at once, so an accepted factor ends rounded to the one decimal that
    /// the field shows. A change that the field reports while the owner writes it (a toolkit's
    /// echo of the owner's own write) is ignored. Call it on the window's thread only.
    void Aendern(const std::string& s);

    /// The field the zoom is shown in.
    [[nodiscard]] ZoomfeldAnbindung& Feld() const { return *feld; }

private:
    // One request: checks s, stores and writes, and unless it is itself the follow-up of
    // another, takes a text that its write changed the field to as the next request.
    void anwenden(const std::string& s, bool folge);
    // Writes the current zoom into the field; the field's new text if that changed it.
    std::optional<std::string> zurueckschreiben();

    Malflaeche& mal;
    std::shared_ptr<ZoomfeldAnbindung> feld;
    std::shared_ptr<FensterAnbindung> fenster;
    bool schreibt = false;  // while the owner writes the field
};

/// The board's face of the zoom: its surface's Zoom, read whole under the surface's lock, from
/// any thread; 1 while the board has no surface. It stores nothing of its own.
class Zoomansicht {
public:
    explicit Zoomansicht(const std::shared_ptr<Malflaeche>& flaeche) : mal(flaeche) {}
    Zoomansicht(const Zoomansicht&) = delete;
    Zoomansicht& operator=(const Zoomansicht&) = delete;

    [[nodiscard]] float load() const;
    // NOLINTNEXTLINE(google-explicit-constructor): reads as the float it shows
    operator float() const { return load(); }

private:
    const std::shared_ptr<Malflaeche>& mal;
};

}  // namespace wirktafel
