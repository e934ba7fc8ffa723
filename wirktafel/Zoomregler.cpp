// PLACEHOLDER: replaced by the zoom work.
#include "wirktafel/Zoomregler.h"
namespace wirktafel {
void zoomAendern(Wirktafel&, ZoomfeldAnbindung&, FensterAnbindung&, const std::string&) {}
}
