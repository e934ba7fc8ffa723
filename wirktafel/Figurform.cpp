#include "wirktafel/Figurform.h"

#include <algorithm>

#include "wirktafel/Portabel.h"

namespace wirktafel {

namespace {

// One axis of umrissBis: from a to a + d, cut to [0, grenze).
void spanne(Ganzzahl a, Ganzzahl d, Ganzzahl grenze, Ganzzahl& von, Ganzzahl& bis) {
    Ganzzahl ende = 0;
    if (portabel::summeUeberlaeuft(a, d, ende)) {
        von = 0;
        bis = grenze - 1;
        return;
    }
    von = std::max<Ganzzahl>(std::min(a, ende), 0);
    bis = std::min<Ganzzahl>(std::max(a, ende), grenze - 1);
}

}  // namespace

Kasten detail::umrissBis(Ganzzahl x, Ganzzahl y, Ganzzahl dx, Ganzzahl dy) noexcept {
    Kasten k;
    spanne(x, dx, MatrixBreite, k.x0, k.x1);
    spanne(y, dy, MatrixHoehe, k.y0, k.y1);
    return k;
}

}  // namespace wirktafel

namespace wirktafel::detail {

std::optional<std::size_t> Figurform::malAuf(std::uint64_t flaeche) const noexcept {
    const std::uint64_t b = buch.load(std::memory_order_acquire);
    if (b == aufMehreren) return std::nullopt;
    if (b == 0 || (b >> malBits) != flaeche) return 0;
    return static_cast<std::size_t>(b & malMaske);
}

void Figurform::aufgenommen(std::uint64_t flaeche) const noexcept {
    std::uint64_t b = buch.load(std::memory_order_relaxed);
    for (;;) {
        std::uint64_t neu = aufMehreren;
        if (b == 0)
            neu = flaeche << malBits | 1;
        else if (b != aufMehreren && (b >> malBits) == flaeche && (b & malMaske) < malMaske)
            neu = b + 1;
        if (buch.compare_exchange_weak(b, neu, std::memory_order_acq_rel,
                                       std::memory_order_relaxed))
            return;
    }
}

void Figurform::abgegeben(std::uint64_t flaeche) const noexcept {
    std::uint64_t b = buch.load(std::memory_order_relaxed);
    for (;;) {
        if (b == 0 || b == aufMehreren || (b >> malBits) != flaeche) return;
        const std::uint64_t neu = (b & malMaske) == 1 ? 0 : b - 1;
        if (buch.compare_exchange_weak(b, neu, std::memory_order_acq_rel,
                                       std::memory_order_relaxed))
            return;
    }
}

std::uint64_t neueFlaechenkennung() noexcept {
    // 40 bits, as the figures' entries keep them: more surfaces than a program makes in years.
    static std::atomic<std::uint64_t> zahl{0};
    return (zahl.fetch_add(1, std::memory_order_relaxed) + 1) & ((std::uint64_t{1} << 40) - 1);
}

Figurform::~Figurform() {
    zugbuch.vergessen(*this);
}

Ganzzahl Zugbuch::ziehen(const Figurform& figur, std::atomic<Ganzzahl>& wert, Art art,
                         Ganzzahl zahl) noexcept {
    const std::lock_guard<std::mutex> lock(sperre);
    const Lage alt = figur.lage();
    const Ganzzahl vorher = wert.load(std::memory_order_relaxed);
    const Ganzzahl neu = neuerWert(vorher, art, zahl);
    if (neu == vorher) return vorher;
    const std::uint64_t n = zuege.load(std::memory_order_relaxed) + 1;
    ring[n % Plaetze] = {&figur, alt};
    // 0 stays for a figure never moved; a number whose low bits are 0 is kept as one less, which
    // makes the distances below at most one too long.
    const auto unten = static_cast<std::uint32_t>(n);
    figur.letzterZug.store(unten == 0 ? UINT32_MAX : unten, std::memory_order_relaxed);
    // Released after the figure's number: whoever read the new value and then fences sees that
    // the figure moved (see gezogenSeit).
    wert.store(neu, std::memory_order_release);
    zuege.store(n, std::memory_order_release);
    return vorher;
}

bool Zugbuch::gezogenSeit(const Figurform& figur, std::uint64_t seit) {
    // A figure never moved, without the lock: had the caller read a coordinate that a move
    // wrote, the figure's number would be seen after this fence.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (figur.letzterZug.load(std::memory_order_relaxed) == 0) return false;
    const std::lock_guard<std::mutex> lock(sperre);
    const std::uint64_t bis = zuege.load(std::memory_order_relaxed);
    if (bis - seit >= Plaetze) return true;
    const std::uint32_t zuletzt = figur.letzterZug.load(std::memory_order_relaxed);
    if (zuletzt == 0) return false;
    // The distance back to the figure's latest move, from its low 32 bits: exact, or one too
    // long, whenever that move is among the last Plaetze; otherwise it may say a move too many.
    const auto zurueck = static_cast<std::uint32_t>(static_cast<std::uint32_t>(bis) - zuletzt);
    return zurueck <= bis - seit;
}

void Zugbuch::vergessen(const Figurform& figur) noexcept {
    // Only a figure whose latest move may still be in the ring has entries there; its low 32
    // bits tell that, at worst sending a figure through the loop that has none.
    const std::uint32_t zuletzt = figur.letzterZug.load(std::memory_order_relaxed);
    if (zuletzt == 0) return;
    const auto jetzt = static_cast<std::uint32_t>(zuege.load(std::memory_order_acquire));
    if (static_cast<std::uint32_t>(jetzt - zuletzt) > Plaetze) return;
    const std::lock_guard<std::mutex> lock(sperre);
    for (Eintrag& e : ring)
        if (e.figur == &figur) e.figur = nullptr;
}

}  // namespace wirktafel::detail
