#pragma once

// What the board needs of a window toolkit, as small interfaces that the Qt layer implements.
// The board's rules stay free of the toolkit, and tests give them stand-ins.

#include <string>

#include "wirktafel/Kasten.h"

namespace wirktafel {

/// The raster image that shows the point matrix.
class RasterAnbindung {
public:
    virtual ~RasterAnbindung() = default;
    /// Marks the image as stale; it is made again at the next frame. Safe from any thread;
    /// several calls between two frames cost one new image.
    virtual void Auffrischen() = 0;
    /// Like Auffrischen, but only the pixels that show the points of the box (a box of points,
    /// on the matrix) are stale: the rest of the image still shows the matrix as it is. Several
    /// boxes before a frame are made again together.
    virtual void AuffrischenIn(Kasten /*punkte*/) { Auffrischen(); }
};

/// A button used as a label (the clock field and the text line).
class KnopfAnbindung {
public:
    virtual ~KnopfAnbindung() = default;
    /// Replaces the text and has the button repainted. Safe from any thread.
    virtual void SetzeText(const std::string& text) = 0;
    /// The text last set. Safe from any thread.
    [[nodiscard]] virtual std::string Text() const = 0;
};

/// The one-line zoom field. Used on the window's thread only. What the user types into it, its
/// binding reports to the zoom's owner (Zoomregler::Aendern), which answers by writing the text.
class ZoomfeldAnbindung {
public:
    virtual ~ZoomfeldAnbindung() = default;
    /// Replaces the text. A binding may report the change as it reports the user's; the zoom's
    /// owner ignores such an echo of its own write.
    virtual void SetzeText(const std::string& text) = 0;
    [[nodiscard]] virtual std::string Text() const = 0;
};

/// The board's window.
class FensterAnbindung {
public:
    virtual ~FensterAnbindung() = default;
    /// Has the whole content repainted at the next frame, the surface image made again.
    /// Safe from any thread.
    virtual void InhaltAuffrischen() = 0;
    /// Asks the window to close, as the user's close button does; it closes soon after, on the
    /// window's thread. Safe from any thread. A window that a program cannot close (a stand-in
    /// in a test) ignores it.
    virtual void Schliessen() {}
};

}  // namespace wirktafel
