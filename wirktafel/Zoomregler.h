#pragma once

#include <string>

#include "wirktafel/Anbindung.h"

namespace wirktafel {

class Wirktafel;

/// The zoom as the zoom field shows it: fixed point with one decimal, the exact value of the
/// float rounded half to even, and always a decimal point, whatever the locale.
[[nodiscard]] std::string zoomText(float zoom);

/// The zoom field's change handler: sets the board's and the surface's zoom from the text s.
///
/// s is a number in either form of Zahlform::DezimalOderHex ("2", "1.5", "1e1", "0x1p1", but
/// not "0x10"), or "plus" / "minus" for one step of 0.1 up or down. A factor from 0.1 up to below
/// 30 is stored in the board and the surface, written back into the field with zoomText, and
/// the window is refreshed. Anything else only writes the current zoom back into the field.
/// Writing the field calls the handler again when the text changes, so an accepted factor ends
/// rounded to the one decimal that the field shows. Call it on the window's thread only.
void zoomAendern(Wirktafel& tafel, ZoomfeldAnbindung& feld, FensterAnbindung& fenster,
                 const std::string& s);

}  // namespace wirktafel
