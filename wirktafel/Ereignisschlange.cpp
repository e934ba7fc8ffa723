#include "wirktafel/Ereignisschlange.h"

#include <utility>

#include "wirktafel/Zeitgeber.h"

namespace wirktafel {

void Ereignisschlange::Rein(Ereignis ev) {
    {
        std::lock_guard lock(sperre);
        if (ereignisse.size() >= Platz) {
            ereignisse.pop_front();
            ++verworfen;
        }
        ereignisse.push_back(std::move(ev));
    }
    neu.notify_one();
}

Ereignis Ereignisschlange::vorneNehmen() {
    Ereignis ev = std::move(ereignisse.front());
    ereignisse.pop_front();
    return ev;
}

std::optional<Ereignis> Ereignisschlange::Holen() {
    std::lock_guard lock(sperre);
    if (ereignisse.empty()) return std::nullopt;
    return vorneNehmen();
}

Ereignis Ereignisschlange::Warten() {
    std::unique_lock lock(sperre);
    // Through the board's time source, so that a check of the program sees it waiting.
    zeitWartenAuf(
        lock, neu, [this] { return !ereignisse.empty(); }, -1);
    return vorneNehmen();
}

std::optional<Ereignis> Ereignisschlange::Warten(std::chrono::milliseconds frist) {
    std::unique_lock lock(sperre);
    // wait_for adds frist to the steady clock's now, which overflows for huge frists; a frist of
    // more than a year is taken as a year, which is waiting as long as it takes, near enough.
    const auto hoechstens = std::chrono::milliseconds(std::chrono::hours(24 * 366));
    if (frist > hoechstens) frist = hoechstens;
    if (frist.count() <= 0 && ereignisse.empty()) return std::nullopt;
    if (!zeitWartenAuf(
            lock, neu, [this] { return !ereignisse.empty(); }, frist.count()))
        return std::nullopt;
    return vorneNehmen();
}

std::size_t Ereignisschlange::Anzahl() const {
    std::lock_guard lock(sperre);
    return ereignisse.size();
}

std::size_t Ereignisschlange::Verworfen() const {
    std::lock_guard lock(sperre);
    return verworfen;
}

}  // namespace wirktafel
