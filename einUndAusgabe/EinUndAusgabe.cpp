// PLACEHOLDER: replaced by the console reader work.
#include "einUndAusgabe/EinUndAusgabe.h"
namespace einUndAusgabe {
void EinUndAusgabe::Ausgeben(const std::string&) {}
std::string EinUndAusgabe::LeseString() { return ""; }
wirktafel::Ganzzahl EinUndAusgabe::LeseInteger() { return -1; }
std::shared_ptr<EinUndAusgabe> New() { return std::make_shared<EinUndAusgabe>(); }
}
