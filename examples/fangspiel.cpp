// Fangspiel: catch the circle! Click it, and it jumps to a new place at random. The clock field
// at the bottom left counts the seconds; after ten catches it stops and shows your time.
//
//     build/examples/fangspiel
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;

constexpr Ganzzahl radius = 20;
constexpr Ganzzahl ziel = 10;  // catches to win

// The circle's receiver: the board asks it about every press, drag step and release on the
// circle. It answers false each time, so the circle is never dragged along with the pointer.
class Faenger : public wirktafel::MausInterface {
public:
    Faenger(wirktafel::Wirktafel& wt, std::shared_ptr<wirktafel::Kreis> k)
        : tafel(wt), kreis(std::move(k)) {}

    // The pointer went down on the circle: one more catch.
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override {
        if (!tafel.UhrLaeuft()) return false;  // the game is over
        treffer = treffer + 1;
        springen();
        if (treffer == ziel) {
            const Ganzzahl sekunden = tafel.StoppeUhr();
            tafel.TextZeigen("Geschafft in " + std::to_string(sekunden) + " s!");
        } else {
            tafel.TextZeigen("Treffer: " + std::to_string(treffer));
        }
        return false;
    }

    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return false; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return false; }

    // A new place at random, with the whole circle inside the frame (1 to 398, 1 to 498).
    void springen() {
        kreis->SetX(tafel.Zufall(1, 399 - 2 * radius));
        kreis->SetY(tafel.Zufall(1, 499 - 2 * radius));
        tafel.NeuZeichen();
    }

private:
    wirktafel::Wirktafel& tafel;
    std::shared_ptr<wirktafel::Kreis> kreis;
    Ganzzahl treffer = 0;
};

void doLauf(wirktafel::Wirktafel& wt) {
    auto kreis = wirktafel::NewKreis(0, 0, radius);
    auto faenger = std::make_shared<Faenger>(wt, kreis);
    faenger->springen();  // to its first place, before it shows
    wt.NeuesElementHinzu(faenger, "Ziel", kreis);
    wt.TextZeigen("Fang den Kreis!");
    wt.StarteUhr();
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
