// Punktestand: Text auf der Fläche. Oben steht, was zu tun ist, darunter dein Punktestand. Klick
// auf den Kreis: er springt an einen neuen Platz, und der Punktestand zählt mit. Das Schild unten
// kannst du mit der Maus irgendwohin ziehen, wie eine Figur.
//
//     build/examples/punktestand
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;

constexpr Ganzzahl radius = 20;

// Der Empfänger für den Kreis und für das Schild: der Name sagt, welches gemeint ist.
class Spiel : public wirktafel::MausInterface {
public:
    Spiel(wirktafel::Wirktafel& wt, std::shared_ptr<wirktafel::Kreis> k,
          std::shared_ptr<wirktafel::Text> s)
        : tafel(wt), kreis(std::move(k)), stand(std::move(s)) {}

    // Auf den Kreis gedrückt: ein Punkt mehr, und der Kreis springt. Das Schild darf man nehmen.
    bool MitMausAngeklickt(const std::string& name, Ganzzahl, Ganzzahl) override {
        if (name != "Kreis") return true;
        punkte = punkte + 1;
        stand->SetText("Punkte: " + std::to_string(punkte));
        kreis->SetX(tafel.Zufall(1, 399 - 2 * radius));
        kreis->SetY(tafel.Zufall(60, 499 - 2 * radius));
        tafel.NeuZeichen();  // zeigt den neuen Text und den Kreis am neuen Platz
        return false;        // den Kreis zieht die Maus nicht mit
    }
    bool MitMausVerschoben(const std::string& name, Ganzzahl, Ganzzahl) override {
        return name != "Kreis";
    }
    bool MitMausLosgelassen(const std::string& name, Ganzzahl, Ganzzahl) override {
        return name != "Kreis";
    }

private:
    wirktafel::Wirktafel& tafel;
    std::shared_ptr<wirktafel::Kreis> kreis;
    std::shared_ptr<wirktafel::Text> stand;
    Ganzzahl punkte = 0;
};

void doLauf(wirktafel::Wirktafel& wt) {
    wt.NeuerText(10, 10, "Klick auf den Kreis!");
    auto stand = wirktafel::NewText(10, 30, "Punkte: 0");
    wt.Hinzu(stand);

    auto kreis = wirktafel::NewKreis(180, 230, radius);
    auto spiel = std::make_shared<Spiel>(wt, kreis, stand);
    wt.NeuesElementHinzu(spiel, "Kreis", kreis);
    // Zwei Zeilen; Umlaute und ß kennt die Schrift der Tafel auch.
    wt.NeuesElementHinzu(spiel, "Schild", wirktafel::NewText(10, 440, "Zieh mich!\nGrüße, Jörg"));
    wt.TextZeigen("Viel Spaß!");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
