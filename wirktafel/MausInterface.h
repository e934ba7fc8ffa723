#pragma once

#include <string>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// The receiver of a movable element: the surface asks it before a press, a drag step or a
/// release takes effect.
///
/// name is the element's name, so that one receiver can serve many elements; x and y are the
/// element's figure position at the moment of the call (never the pointer's). Answer true to let
/// the action proceed, false to refuse it. The calls come on the window's thread, one at a time.
class MausInterface {
public:
    virtual ~MausInterface() = default;

    /// The pointer went down on the element (a click, or the first step of a drag pressed on it,
    /// however far that step went). In a drag, true lets the element be taken and follow the
    /// pointer from the press at once, that first step included; MitMausVerschoben is asked for
    /// every step after it.
    virtual bool MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) = 0;
    /// The pointer was released: after the press of a click, or at the end of a drag.
    virtual bool MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) = 0;
    /// A drag step while the element is held.
    virtual bool MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) = 0;

    /// The text form that a movable element's text form ends with.
    [[nodiscard]] virtual std::string String() const { return "MausInterface"; }
};

}  // namespace wirktafel
