// The Windows side of Pipesignal.h: a write to a pipe without reader only fails there.
#include "einUndAusgabe/Pipesignal.h"

namespace einUndAusgabe {

void ohnePipesignal(const std::function<void()>& schreiben) noexcept {
    try {
        schreiben();
    } catch (...) {
    }
}

}  // namespace einUndAusgabe
