#include "wirktafel/Bildtakt.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "wirktafel/Zeitgeber.h"

namespace wirktafel {

void Bildtakt::SetzeQuelle(std::shared_ptr<BildquelleAnbindung> neu) {
    std::lock_guard lock(sperre);
    quelle = std::move(neu);
}

Bildtakt::Uhr::duration Bildtakt::bilddauer() const {
    double rate = quelle ? quelle->Bildrate() : Standardrate;
    // Not a number fails both tests, and so counts as not known.
    if (!(rate >= 20 && rate <= 1000)) rate = Standardrate;
    return std::chrono::round<Uhr::duration>(std::chrono::duration<double>(1 / rate));
}

Ganzzahl Bildtakt::Warten() {
    std::unique_lock lock(sperre);
    const Uhr::duration d = bilddauer();
    Uhr::time_point jetzt = zeitMonoton();
    // The first wait, or a time source that went back (the check kit's clock replaced by the
    // system's, or the other way round): the grid starts now, a frame before its first moment.
    if (!begonnen || jetzt < letzter) {
        begonnen = true;
        start = letzter = jetzt;
        dauer = d;
        rest = {};
    } else if (d != dauer) {
        start = letzter;
        dauer = d;
    }
    // The first moment of the grid after now: the pace is the grid's, not the work's.
    const Uhr::time_point frist = start + ((jetzt - start) / dauer + 1) * dauer;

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
