// PLACEHOLDER: replaced by the figures work.
#include "wirktafel/Rechteck.h"
namespace wirktafel {
bool Rechteck::IstEnthalten(Ganzzahl, Ganzzahl) const { return false; }
void Rechteck::Zeichnen(Matrix&) const {}
std::string Rechteck::String() const { return ""; }
std::shared_ptr<Rechteck> NewRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) { return std::make_shared<Rechteck>(x, y, b, h); }
}
