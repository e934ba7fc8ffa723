#pragma once
// PLACEHOLDER: replaced by the console reader work.
#include <memory>
#include <string>
#include "wirktafel/Ganzzahl.h"
namespace einUndAusgabe {
class EinUndAusgabe {
public:
    void Ausgeben(const std::string& text);
    [[nodiscard]] std::string LeseString();
    [[nodiscard]] wirktafel::Ganzzahl LeseInteger();
};
std::shared_ptr<EinUndAusgabe> New();
}
