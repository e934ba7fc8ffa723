// PLACEHOLDER: replaced by the figures work.
#include "wirktafel/Linie.h"
namespace wirktafel {
bool Linie::IstEnthalten(Ganzzahl, Ganzzahl) const { return false; }
void Linie::Zeichnen(Matrix&) const {}
std::string Linie::String() const { return ""; }
std::shared_ptr<Linie> NewLinie(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) { return std::make_shared<Linie>(x, y, b, h); }
}
