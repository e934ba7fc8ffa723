#pragma once

// What the tests, the benchmarks and the fuzz targets read of a surface beyond its operations:
// counts that tell a shortcut from a full redraw and a receiver's failed call from none. Not for
// programs, the window or the check kit; nothing in the library includes it.

#include <cstdint>

#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Malflaeche.h"

namespace wirktafel::detail {

struct Flaechenzugang {
    /// How many full redraws mal has made: tells a shortcut from a redraw, which may draw into
    /// the same matrix again when nobody but the surface holds it.
    [[nodiscard]] static std::uint64_t VolleNeuzeichnungen(const Malflaeche& mal) {
        auto lock = mal.ansehen();
        return mal.volleNeuzeichnungen;
    }
    /// How many receiver and figure calls of mal ended with an exception so far.
    [[nodiscard]] static Ganzzahl Fehlerzahl(const Malflaeche& mal) {
        auto lock = mal.ansehen();
        return mal.fehlerzahl;
    }
};

}  // namespace wirktafel::detail
