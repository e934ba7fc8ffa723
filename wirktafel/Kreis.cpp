// PLACEHOLDER: replaced by the figures work.
#include "wirktafel/Kreis.h"
namespace wirktafel {
bool Kreis::IstEnthalten(Ganzzahl, Ganzzahl) const { return false; }
void Kreis::Zeichnen(Matrix&) const {}
std::string Kreis::String() const { return ""; }
std::shared_ptr<Kreis> NewKreis(Ganzzahl x, Ganzzahl y, Ganzzahl r) { return std::make_shared<Kreis>(x, y, r); }
void setSymetricPixelCirle(Ganzzahl, Ganzzahl, Ganzzahl, Ganzzahl, Matrix&) {}
}
