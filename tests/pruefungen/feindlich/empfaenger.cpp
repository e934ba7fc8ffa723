// Ein Empfänger, der bei einer Taste eine Ausnahme wirft, die niemand fängt.
#include <memory>
#include <stdexcept>
#include <string>

#include "wirktafel/Wirktafel.h"

struct Tasten : wirktafel::TastaturInterface {
    void TasteGedrueckt(const std::string& taste) override {
        throw std::invalid_argument("Taste " + taste + " kenne ich nicht");
    }
};

void doLauf(wirktafel::Wirktafel& wt) {
    wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>());
    wt.TextZeigen("Drück eine Taste");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
