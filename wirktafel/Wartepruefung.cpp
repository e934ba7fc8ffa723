#include "wirktafel/Wartepruefung.h"

#include <cstddef>

#include "wirktafel/Flaechensperre.h"

namespace wirktafel::detail {

namespace {
thread_local bool istFensterfaden = false;
thread_local std::size_t empfaengerTiefe = 0;
}  // namespace

void fensterfadenMerken(bool ist) noexcept {
    istFensterfaden = ist;
}

Wartegrund wartegrund() noexcept {
    if (empfaengerTiefe > 0) return Wartegrund::Empfaenger;
    if (istFensterfaden) return Wartegrund::Fensterfaden;
    if (Flaechensperre::GehaltenVonDiesemFaden()) return Wartegrund::Sperre;
    return Wartegrund::Erlaubt;
}

Empfaengeraufruf::Empfaengeraufruf() noexcept {
    ++empfaengerTiefe;
}

Empfaengeraufruf::~Empfaengeraufruf() {
    --empfaengerTiefe;
}

}  // namespace wirktafel::detail
