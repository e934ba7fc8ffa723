#pragma once

#include <string>

namespace wirktafel {

/// A pointer position in toolkit units, relative to the surface's top-left corner. A drag may
/// carry positions outside the surface, negative ones included.
struct Zeigerereignis {
    float X = 0;
    float Y = 0;
};

/// A turn of the wheel: +10 per notch away from the user, -10 per notch towards the user.
struct Radereignis {
    float DX = 0;
    float DY = 0;
};

/// A key, by the toolkit's name for it ("A", "7", "Escape", "Return", "Left", "F1", ...).
struct Tastenereignis {
    std::string Name;
};

}  // namespace wirktafel
