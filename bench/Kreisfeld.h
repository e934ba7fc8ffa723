#pragma once

// n circles of radius 20 at the places the click-tally program gives them, the same for every
// benchmark and every run.

#include <memory>
#include <vector>

#include "wirktafel/Kreis.h"
#include "wirktafel/MausInterface.h"
#include "wirktafel/Zufallsgenerator.h"

// The circles' receiver: agrees to everything, as the click-tally program's does.
class Einverstanden : public wirktafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, wirktafel::Ganzzahl, wirktafel::Ganzzahl) override {
        return true;
    }
    bool MitMausLosgelassen(const std::string&, wirktafel::Ganzzahl, wirktafel::Ganzzahl) override {
        return true;
    }
    bool MitMausVerschoben(const std::string&, wirktafel::Ganzzahl, wirktafel::Ganzzahl) override {
        return true;
    }
};

struct Kreisort {
    wirktafel::Ganzzahl x, y;
};

inline std::vector<Kreisort> kreisorte(std::size_t n) {
    wirktafel::zufallSaeen(20261221);
    std::vector<Kreisort> orte;
    orte.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = wirktafel::zufallImBereich(wirktafel::zufallsZahl(), 30, 300);
        const auto y = wirktafel::zufallImBereich(wirktafel::zufallsZahl(), 30, 400);
        orte.push_back({x, y});
    }
    return orte;
}
