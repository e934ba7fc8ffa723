// What a learner writes to move many figures: it keeps every circle it adds (a shared_ptr, as
// Hinzu's docs suggest), adds them as movable elements whose receiver says in the text line what
// the pointer does with them, and moves one of them from a key receiver, drawing everything
// again afterwards. The number of circles comes from the command line:
//
//     build/bench/lernprogramm 100000
//
// The circles lie at the same places in every run, their bounding squares from (30, 30) to
// (300, 400) as the click-tally program's do, so that the surface's right and bottom edges stay
// empty; the last two circles, on top of the others, have their centres at (170, 220) and
// (250, 220). Right and Left move the last one by a point. The end-to-end benchmark
// (Fenstermessung.cpp) drives it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;

namespace {

Ganzzahl anzahl = 0;

// Told of the pointer on every circle under the circle's name.
class Anzeige : public wirktafel::MausInterface {
public:
    explicit Anzeige(wirktafel::Wirktafel& wt) : tafel(wt) {}
    bool MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        tafel.TextZeigen(name, " an ", x, " ", y);
        return true;
    }
    bool MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        tafel.TextZeigen(name, " bei ", x, " ", y);
        return true;
    }
    bool MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        tafel.TextZeigen(name, " los ", x, " ", y);
        return true;
    }

private:
    wirktafel::Wirktafel& tafel;
};

// Moves the top circle a point right or left and draws everything again.
class Steuerung : public wirktafel::TastaturInterface {
public:
    Steuerung(wirktafel::Wirktafel& wt, std::shared_ptr<wirktafel::Kreis> k)
        : tafel(wt), kreis(std::move(k)) {}
    void TasteGedrueckt(const std::string& taste) override {
        if (taste == wirktafel::Tasten::Right) {
            kreis->Verschieben(1, 0);
        } else if (taste == wirktafel::Tasten::Left) {
            kreis->Verschieben(-1, 0);
        } else {
            return;
        }
        tafel.NeuZeichen();
    }

private:
    wirktafel::Wirktafel& tafel;
    std::shared_ptr<wirktafel::Kreis> kreis;
};

void doLauf(wirktafel::Wirktafel& wt) {
    std::vector<std::shared_ptr<wirktafel::Kreis>> kreise;
    kreise.reserve(static_cast<std::size_t>(anzahl));
    auto anzeige = std::make_shared<Anzeige>(wt);
    // A fixed sequence (a linear congruential generator), so that every run has the same board.
    std::uint64_t zustand = 12345;
    const auto zufall = [&zustand](Ganzzahl von, Ganzzahl bis) {
        zustand = zustand * 6364136223846793005u + 1442695040888963407u;
        return von +
               static_cast<Ganzzahl>((zustand >> 33) % static_cast<std::uint64_t>(bis - von + 1));
    };
    for (Ganzzahl i = 0; i < anzahl; ++i) {
        // The last two on top, at places of their own.
        const bool oben = i + 1 == anzahl, zweiter = i + 2 == anzahl;
        auto kreis = oben      ? wirktafel::NewKreis(150, 200, 20)
                     : zweiter ? wirktafel::NewKreis(230, 200, 20)
                               : wirktafel::NewKreis(zufall(30, 300), zufall(30, 400), 20);
        wt.NeuesElementHinzu(anzeige, "K" + std::to_string(i), kreis);
        kreise.push_back(std::move(kreis));
    }
    if (!kreise.empty()) wt.NeuerTastaturEmpfaenger(std::make_shared<Steuerung>(wt, kreise.back()));
    wt.TextZeigen(anzahl, " Kreise");
    // The program keeps its figures to the end, as one that moves them later does.
    static std::vector<std::shared_ptr<wirktafel::Kreis>> behalten;
    behalten = std::move(kreise);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) anzahl = std::max<Ganzzahl>(0, std::strtoll(argv[1], nullptr, 10));
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
