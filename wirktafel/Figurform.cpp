#include "wirktafel/Figurform.h"

#include <algorithm>

#include "wirktafel/Portabel.h"

namespace wirktafel {

namespace {

// One axis of umrissBis: from a to a + d, cut to [0, grenze).
void spanne(Ganzzahl a, Ganzzahl d, Ganzzahl grenze, Ganzzahl& von, Ganzzahl& bis) {
    Ganzzahl ende = 0;
    if (portabel::summeUeberlaeuft(a, d, ende)) {
        von = 0;
        bis = grenze - 1;
        return;
    }
    von = std::max<Ganzzahl>(std::min(a, ende), 0);
    bis = std::min<Ganzzahl>(std::max(a, ende), grenze - 1);
}

}  // namespace

Kasten detail::umrissBis(Ganzzahl x, Ganzzahl y, Ganzzahl dx, Ganzzahl dy) noexcept {
    Kasten k;
    spanne(x, dx, MatrixBreite, k.x0, k.x1);
    spanne(y, dy, MatrixHoehe, k.y0, k.y1);
    return k;
}

}  // namespace wirktafel
