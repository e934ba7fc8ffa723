#pragma once

#include <string>

namespace wirktafel {

/// A keyboard receiver: told the name of every key pressed on the board ("A", "7", "Escape",
/// "Return", "Left", "F1", ...). Called on the window's thread.
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;

    virtual void TasteGedrueckt(const std::string& taste) = 0;
};

}  // namespace wirktafel
