#pragma once

#include <string>

#include "wirktafel/Anbindung.h"

namespace wirktafel {

class Wirktafel;

/// The zoom field's change handler: sets the board's and the surface's zoom from the text s.
void zoomAendern(Wirktafel& tafel, ZoomfeldAnbindung& feld, FensterAnbindung& fenster,
                 const std::string& s);

}  // namespace wirktafel
