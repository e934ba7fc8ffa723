/*
 * Counts running saves under one mutex, so that speichernBeenden can refuse new ones and wait, up
 * to frist, for the rest.
 */
#include "wirktafel/Speicherlaeufe.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace wirktafel::detail {

namespace {

// Never destroyed: a save may end while the process does.
struct Laeufe {
    std::mutex sperre;
    std::condition_variable fertig;
    std::size_t laufend = 0;
    bool beendet = false;
};

Laeufe& laeufe() {
    static auto* const einzige = new Laeufe;
    return *einzige;
}

}  // namespace

Speicherlauf::Speicherlauf() noexcept {
    Laeufe& l = laeufe();
    std::lock_guard lock(l.sperre);
    // Check and count share one lock, so no save slips in after beendet is set.
    laeuft = !l.beendet;
    if (laeuft) ++l.laufend;
}

Speicherlauf::~Speicherlauf() {
    // A refused save was never counted; decrementing for it could wrap laufend below 0.
    if (!laeuft) return;
    Laeufe& l = laeufe();
    std::lock_guard lock(l.sperre);
    if (--l.laufend == 0) l.fertig.notify_all();
}

bool speichernBeenden(std::chrono::milliseconds frist) noexcept {
    Laeufe& l = laeufe();
    std::unique_lock lock(l.sperre);
    l.beendet = true;
    // Waiting releases sperre, so that ending saves can count down.
    return l.fertig.wait_for(lock, frist, [&] { return l.laufend == 0; });
}

}  // namespace wirktafel::detail
