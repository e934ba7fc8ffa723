#pragma once

// The board's text line as the click-tally tests see it: keeps every text it is given.

#include <mutex>
#include <string>
#include <vector>

#include "wirktafel/Anbindung.h"

class Textzeile : public wirktafel::KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override {
        std::lock_guard lock(sperre);
        texte.push_back(t);
    }
    /// The text shown now: the last one given, "Wirktafel" before any.
    [[nodiscard]] std::string Text() const override {
        std::lock_guard lock(sperre);
        return texte.empty() ? "Wirktafel" : texte.back();
    }
    /// Every text given, in order.
    [[nodiscard]] std::vector<std::string> alle() const {
        std::lock_guard lock(sperre);
        return texte;
    }

private:
    mutable std::mutex sperre;
    std::vector<std::string> texte;
};
