#include "wirktafel/Wirktafel.h"

#include "wirktafel/Zufallsgenerator.h"

namespace wirktafel {

void Wirktafel::TextZeigen(const std::string& t) {
    if (LabelText) LabelText->SetzeText(t.substr(0, maxLaenge));
}

std::string Wirktafel::String() const { return "String WT "; }

Ganzzahl Wirktafel::Zufall(Ganzzahl start, Ganzzahl ende) {
    return zufallImBereich(zufallsZahl(), start, ende);
}

void Wirktafel::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle,
                                     const std::string& name, Ganzzahl x, Ganzzahl y, Ganzzahl r) {
    Mal->NeuerKreisInteraktiv(std::move(quelle), name, x, y, r);
}

void Wirktafel::NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    Mal->NeuesRechteck(x, y, b, h);
}

void Wirktafel::NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2) {
    Mal->NeueLinie(x, y, x2, y2);
}

void Wirktafel::NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger) {
    Mal->NeuerTastaturEmpfaenger(std::move(empfaenger));
}

}  // namespace wirktafel
