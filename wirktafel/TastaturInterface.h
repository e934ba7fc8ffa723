#pragma once

#include <string>

namespace wirktafel {

/// A keyboard receiver: told the name of every key pressed on the board ("A", "7", "Escape",
/// "Return", "Left", "F1", ...; wirktafel/Tasten.h has them all as constants), and, if it wants,
/// of every release. Called on the window's thread.
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;

    /// A key was pressed; taste is its name, e.g. "Left", "Right", "Up" and "Down" for the arrow
    /// keys, "A" for the A key with or without Shift, "Space" for the space bar. Keys without a
    /// name are not passed on.
    virtual void TasteGedrueckt(const std::string& taste) = 0;
    /// A key that was pressed on the board went up again. Does nothing unless you override it.
    virtual void TasteLosgelassen(const std::string& taste) { (void)taste; }
};

}  // namespace wirktafel
