#include "wirktafel/Bildtakt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "wirktafel/Zeitgeber.h"

namespace wirktafel {

void Bildtakt::SetzeQuelle(std::shared_ptr<BildquelleAnbindung> neu) {
    std::lock_guard lock(sperre);
    quelle = std::move(neu);
}

double Bildtakt::bildrate() const {
    const double gegeben = quelle ? quelle->Bildrate() : Standardrate;
    // Not a number fails both tests, and so counts as not known.
    return gegeben >= 20 && gegeben <= 1000 ? gegeben : Standardrate;
}

Bildtakt::Uhr::time_point Bildtakt::moment(std::int64_t k) const {
    // From the start each time, in nanoseconds to the nearest: at 60 a second the sixth moment
    // is 100 ms after the start exactly, where six rounded frame lengths would lie beyond it.
    const double ns = static_cast<double>(k) * (1e9 / rate);
    return start + std::chrono::nanoseconds(std::llround(ns));
}

Ganzzahl Bildtakt::Warten() {
    std::unique_lock lock(sperre);
    const double r = bildrate();
    Uhr::time_point jetzt = zeitMonoton();
    // The first wait, or a time source that went back (the check kit's clock replaced by the
    // system's, or the other way round): the grid starts now, a frame before its first moment.
    if (!begonnen || jetzt < letzter) {
        begonnen = true;
        start = letzter = jetzt;
        rate = r;
        rest = {};
    } else if (r != rate) {
        start = letzter;
        rate = r;
    }
    // The first moment of the grid after now: the pace is the grid's, not the work's. Found by
    // the rate, then put right where the rounding of either way differs.
    const double sekunden = std::chrono::duration<double>(jetzt - start).count();
    auto k = static_cast<std::int64_t>(sekunden * rate) + 1;
    while (moment(k) <= jetzt) ++k;
    while (k > 1 && moment(k - 1) > jetzt) --k;
    const Uhr::time_point frist = moment(k);

    const std::uint64_t schliessungenVorher = schliessungen;
    const std::function<bool()> geschlossen = [&] { return schliessungen != schliessungenVorher; };
    while (!geschlossen()) {
        jetzt = zeitMonoton();
        if (jetzt >= frist) break;
        // Whole milliseconds, rounded up, as the time source waits: the wait ends at the moment
        // or a little after it, never before, and the next moment stays where the grid has it.
        const auto bis = std::chrono::ceil<std::chrono::milliseconds>(frist - jetzt);
        (void)zeitWartenAuf(lock, wecker, geschlossen, bis.count());
    }
    const Uhr::time_point ende = geschlossen() ? std::clamp(zeitMonoton(), letzter, frist) : frist;
    const Uhr::duration seit = ende - letzter + rest;
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(seit);
    rest = seit - ms;
    letzter = ende;
    return ms.count();
}

void Bildtakt::Schliessen() {
    {
        std::lock_guard lock(sperre);
        ++schliessungen;
    }
    wecker.notify_all();
}

}  // namespace wirktafel
