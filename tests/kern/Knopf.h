#pragma once

// A stand-in for a toolbar button used as a label (the board's text line): keeps the text last
// set, "Wirktafel" before any, as the window's text line starts.

#include <string>

#include "wirktafel/Anbindung.h"

namespace wirktafel::test {

class Knopf : public KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override { text = t; }
    [[nodiscard]] std::string Text() const override { return text; }
    std::string text = "Wirktafel";
};

}  // namespace wirktafel::test
