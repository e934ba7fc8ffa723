#pragma once

#include <string>

namespace wirktafel {

/// A keyboard receiver: told the name of every key pressed on the board ("A", "7", "Escape",
/// "Return", "Left", "F1", ...). Called on the window's thread.
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;

    /// A key was pressed; taste is its name, e.g. "Left", "Right", "Up" and "Down" for the arrow
    /// keys, "A" for the A key with or without Shift, "Space" for the space bar. Keys without a
    /// name are not passed on.
    virtual void TasteGedrueckt(const std::string& taste) = 0;
};

}  // namespace wirktafel
