#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Ereignisse.h"
#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Geo.h"
#include "wirktafel/MausInterface.h"
#include "wirktafel/Matrix.h"
#include "wirktafel/TastaturInterface.h"
#include "wirktafel/Verschiebbar.h"

namespace wirktafel {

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
    /// The raster image that shows the matrix; null until SetzeRaster.
    std::shared_ptr<RasterAnbindung> Raster;
    /// The current point matrix. A full redraw replaces it; nothing clears a matrix in place.
    std::shared_ptr<wirktafel::Matrix> Matrix = NewMatrix();
    /// The static figures, in the order added.
    std::vector<std::shared_ptr<Geo>> Objekte;
    /// The keyboard receivers, in the order added.
    std::vector<std::shared_ptr<TastaturInterface>> Tasteninteressiert;
    /// The movable elements, in the order added.
    std::vector<std::shared_ptr<Verschiebbar>> Klickbar;
    /// The element taken by the latest grab; null until the first grab.
    std::shared_ptr<Verschiebbar> Selektiert;
    /// True from a grab until the drag is over.
    bool Dragging = false;
    /// At the grab: the pointer's point minus the grabbed figure's position.
    Ganzzahl DragX = 0;
    Ganzzahl DragY = 0;
    /// The latest drag event that the surface accepted (the grab or an accepted step).
    std::optional<Zeigerereignis> DragEv;
    /// The zoom factor: toolkit units (and pixels) per point, from 0.1 up to below 30.
    float Zoom = 1;
    /// The toolbar's zoom field; null until SetzeZoomfeld.
    std::shared_ptr<ZoomfeldAnbindung> Zoomfeld;

    /// Holds the surface's lock for as long as the returned object lives.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Sperren() const {
        return std::unique_lock(sperre);
    }

    // Construction (the board's constructor).

    /// Installs the raster image that shows the matrix.
    void SetzeRaster(std::shared_ptr<RasterAnbindung> ras);
    /// Installs the zoom field, whose change handler the wheel drives.
    void SetzeZoomfeld(std::shared_ptr<ZoomfeldAnbindung> wis);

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
    /// Adds g as a movable element with the name and receiver given, then redraws everything.
    /// A null figure or receiver is ignored.
    void NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, const std::string& name,
                           std::shared_ptr<Geo> g);

    // Drawing.

    /// Draws every figure into the current matrix: the static ones, then the movable ones.
    void AlleZeichnen();
    /// Full redraw: a new blank matrix, every figure drawn at its current place, a refresh.
    void NeuZeichen();
    /// Asks the window to make the surface image again at its next frame.
    void Repaint();

    /// The pixel function: the grey of the image pixel (xx, yy). The pixel shows the point
    /// (xx / Zoom, yy / Zoom), divided in 32-bit float and truncated toward zero; a set point is
    /// black, and so are the point rows 0 and 499 and the columns 0 and 399, which run on across
    /// the whole image. Everything else is white. w and h, the image size, are not used.
    [[nodiscard]] Grau16 zeichnen(Ganzzahl xx, Ganzzahl yy, Ganzzahl w, Ganzzahl h) const;

    /// Fills a whole image of w by h pixels with what zeichnen gives for each pixel, as 32-bit
    /// pixels 0xffRRGGBB; zeilenSchritt is the distance between two rows in pixels. Takes the
    /// lock once for the image, not once a pixel.
    void Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h, std::ptrdiff_t zeilenSchritt) const;

private:
    // What zeichnen does, with the lock already held.
    [[nodiscard]] Grau16 pixel(Ganzzahl xx, Ganzzahl yy) const;

    mutable std::recursive_mutex sperre;
};

/// A new surface: a blank matrix, no figures, not dragging, zoom 1, no raster or zoom field.
[[nodiscard]] std::shared_ptr<Malflaeche> NewMalflaeche();

/// The pixel function of a surface that may be null: black for a null surface.
[[nodiscard]] Grau16 zeichnen(const Malflaeche* flaeche, Ganzzahl xx, Ganzzahl yy, Ganzzahl w,
                              Ganzzahl h);

}  // namespace wirktafel
