#pragma once

#include "wirktafel/Ereignisse.h"
#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// A receiver for the pointer on the whole surface, empty places included: told of every press,
/// release and move with the point under the pointer and the button. Movable elements are told
/// of their presses, drags and releases as before; a surface receiver hears each press, move
/// and release first, before any movable element's receiver hears what it leads to. It only
/// listens: what it does changes nothing for the movable elements. The calls come on the
/// window's thread, one at a time. Each operation does nothing unless you override it.
///
/// x and y are the point under the pointer: its position divided by the zoom, truncated toward
/// zero. While a button is held they follow the pointer beyond the surface (negative, or 400 and
/// more); without a button held only moves over the surface are told.
class FlaechenInterface {
public:
    virtual ~FlaechenInterface() = default;

    /// A button went down over the surface.
    virtual void MausGedrueckt(Ganzzahl x, Ganzzahl y, Mausknopf knopf) {
        (void)x, (void)y, (void)knopf;
    }
    /// The button of a press on the surface went up, wherever the pointer is now.
    virtual void MausLosgelassen(Ganzzahl x, Ganzzahl y, Mausknopf knopf) {
        (void)x, (void)y, (void)knopf;
    }
    /// The pointer moved; knopf is the button held since a press on the surface, or Keiner.
    virtual void MausBewegt(Ganzzahl x, Ganzzahl y, Mausknopf knopf) {
        (void)x, (void)y, (void)knopf;
    }
};

}  // namespace wirktafel
