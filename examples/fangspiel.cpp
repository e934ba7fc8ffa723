// Fangspiel: fang den Kreis! Klick ihn an, und er springt an einen neuen, zufälligen Platz. Das
// Uhrfeld unten links zählt die Sekunden; nach zehn Treffern hält es an und zeigt deine Zeit.
//
//     build/examples/fangspiel
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;

constexpr Ganzzahl radius = 20;
constexpr Ganzzahl ziel = 10;  // so viele Treffer zum Sieg

// Der Empfänger des Kreises: die Tafel fragt ihn bei jedem Drücken, Ziehen und Loslassen auf dem
// Kreis. Er antwortet jedes Mal false, so dass die Maus den Kreis nie mitzieht.
class Faenger : public wirktafel::MausInterface {
public:
    Faenger(wirktafel::Wirktafel& wt, std::shared_ptr<wirktafel::Kreis> k)
        : tafel(wt), kreis(std::move(k)) {}

    // Die Maustaste ging auf dem Kreis herunter: ein Treffer mehr.
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override {
        if (!tafel.UhrLaeuft()) return false;  // das Spiel ist vorbei
        treffer = treffer + 1;
        springen();
        if (treffer == ziel) {
            const Ganzzahl sekunden = tafel.StoppeUhr();
            tafel.TextZeigen("Geschafft in ", sekunden, " s!");
        } else {
            tafel.TextZeigen("Treffer: ", treffer);
        }
        return false;
    }

    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return false; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return false; }

    // Ein neuer Platz nach Zufall, mit dem ganzen Kreis innerhalb des Rahmens (1 bis 398,
    // 1 bis 498).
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
    faenger->springen();  // an seinen ersten Platz, bevor er erscheint
    wt.NeuesElementHinzu(faenger, "Ziel", kreis);
    wt.TextZeigen("Fang den Kreis!");
    wt.StarteUhr();
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
