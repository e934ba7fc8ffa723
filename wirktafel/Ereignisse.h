#pragma once

#include <string>

#include "wirktafel/Ganzzahl.h"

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

/// A mouse button.
enum class Mausknopf {
    Keiner,  ///< no button: a move with no button held
    Links,   ///< the primary (left) button
    Rechts,  ///< the secondary (right) button
    Mitte,   ///< the middle button, or the wheel pressed
};

/// What happened, as the program task takes it from the board's queue
/// (Wirktafel::WarteAufEreignis, Wirktafel::NaechstesEreignis).
struct Ereignis {
    enum Arten {
        Keins,             ///< nothing happened (the queue was empty, or the wait ran out)
        TasteGedrueckt,    ///< a key went down (Taste); holding it down gives no repeats
        TasteLosgelassen,  ///< a key went up (Taste)
        MausGedrueckt,     ///< a button went down over the surface (X, Y, Knopf)
        MausLosgelassen,   ///< that button went up (X, Y, Knopf), wherever the pointer is
        MausBewegt,        ///< the pointer moved (X, Y; Knopf the button held, or Keiner)
    };
    Arten Art = Keins;
    /// The key's name, for key events: compare it with the constants of wirktafel/Tasten.h.
    std::string Taste;
    /// The point under the pointer, for pointer events: x = position / zoom, truncated toward
    /// zero. Beyond the surface while a button is held (-3 left of it, 420 right of it).
    Ganzzahl X = 0;
    Ganzzahl Y = 0;
    /// The button, for pointer events.
    Mausknopf Knopf = Mausknopf::Keiner;
};

}  // namespace wirktafel
