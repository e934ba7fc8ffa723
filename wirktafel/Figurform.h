#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <vector>

#include "wirktafel/Geo.h"
#include "wirktafel/Kasten.h"

namespace wirktafel::detail {

/// A figure's reference point (X, Y).
struct Lage {
    Ganzzahl x = 0;
    Ganzzahl y = 0;
    friend bool operator==(const Lage&, const Lage&) = default;
};

class Zugbuch;

/// What the surface may know of the shape of a figure of the board's own kinds (Punkt, Rechteck,
/// Linie, Kreis, Text), from its fields as they are now. Each kind gives its own, so that a new
/// kind is one file. A kind of a program's own gives none: it is drawn and tested through its
/// own operations only.
///
/// It also keeps what the surfaces need to follow the figure's moves (see Zugbuch): on which
/// surface it is and how often, and where among that surface's elements. That takes 16 bytes a
/// figure here, and 8 in each of its two coordinates for the figure they belong to.
class Figurform {
public:
    /// A box on the matrix, cut to it, that holds every point the figure draws; empty when it
    /// draws none there.
    [[nodiscard]] Kasten umriss() const noexcept { return umrissBei(lage()); }
    /// A box that holds every point (x, y) at which the figure's IstEnthalten(x, y) can be true
    /// (empty when there is none); nothing when that cannot be said by plain arithmetic, where
    /// the figure's own wraps around.
    [[nodiscard]] virtual std::optional<Kasten> trefferkasten() const noexcept = 0;

    /// The reference point now.
    [[nodiscard]] virtual Lage lage() const noexcept = 0;
    /// Sets the points that Zeichnen sets when the reference point is l, with every other field
    /// as it is now; the same calls in the same order, so that a matrix's cover counts can take
    /// them back.
    virtual void zeichnenBei(Matrix& punkte, Lage l) const = 0;
    /// The box umriss gives when the reference point is l.
    [[nodiscard]] virtual Kasten umrissBei(Lage l) const noexcept = 0;

    // Where the figure is, for the surfaces (each with a number of its own, below 2^40): on no
    // surface, on exactly one and how many times its two lists hold it, or on several (then no
    // surface can tell from here, and asks its lists). Only the surface whose number it is
    // changes its own entry, with its lock held.

    /// How many times the lists of the surface flaeche hold the figure; nothing when it is on
    /// several surfaces.
    [[nodiscard]] std::optional<std::size_t> malAuf(std::uint64_t flaeche) const noexcept;
    /// The surface flaeche has put the figure into one of its lists once more.
    void aufgenommen(std::uint64_t flaeche) const noexcept;
    /// The surface flaeche has taken one of its entries of the figure out.
    void abgegeben(std::uint64_t flaeche) const noexcept;
    /// Where the figure stands among the movable elements of the surface it is on (only while
    /// malAuf gives a number above 0): keine, the index, or mehrere (also: not known).
    static constexpr std::uint32_t keine = 0;
    static constexpr std::uint32_t mehrere = UINT32_MAX;
    [[nodiscard]] std::uint32_t klickstelle() const noexcept {
        return klick.load(std::memory_order_relaxed);
    }
    /// keine, mehrere, or index + 1 (mehrere for an index that does not fit).
    void klickstelleSetzen(std::uint32_t stelle) const noexcept {
        klick.store(stelle, std::memory_order_relaxed);
    }

protected:
    Figurform() = default;
    // A copy is another figure: on no surface, never moved.
    Figurform(const Figurform&) noexcept {}
    Figurform& operator=(const Figurform&) noexcept { return *this; }
    // Takes the figure's moves out of the journal, so that no surface looks at it once it is
    // gone.
    ~Figurform();

private:
    friend class Zugbuch;
    static constexpr int malBits = 24;
    static constexpr std::uint64_t malMaske = (std::uint64_t{1} << malBits) - 1;
    static constexpr std::uint64_t aufMehreren = UINT64_MAX;
    // 0: on no surface; aufMehreren; else the surface's number << malBits | how many times.
    mutable std::atomic<std::uint64_t> buch{0};
    mutable std::atomic<std::uint32_t> klick{keine};
    // The low 32 bits of the number of the figure's latest move in the journal.
    mutable std::atomic<std::uint32_t> letzterZug{0};
};

/// The journal of moves: every change of the position of a figure of the board's own kinds, in
/// order, with where the figure was before it, so that a surface can take back just the figures
/// that moved and draw them at their new places instead of drawing every figure again. It holds
/// the last Plaetze moves of the whole program; a surface that fell further behind redraws in
/// full. Thread-safe: a program may move figures from any thread while a surface reads.
class Zugbuch {
public:
    static constexpr std::size_t Plaetze = 256;
    enum class Art { Setzen, Dazu, Weg };
    /// wert changed as art says: zahl (Setzen), wert + zahl (Dazu) or wert - zahl (Weg),
    /// wrapping around at the ends of the range.
    [[nodiscard]] static Ganzzahl neuerWert(Ganzzahl wert, Art art, Ganzzahl zahl) noexcept {
        const auto w = static_cast<std::uint64_t>(wert), z = static_cast<std::uint64_t>(zahl);
        switch (art) {
            case Art::Setzen:
                return zahl;
            case Art::Dazu:
                return static_cast<Ganzzahl>(w + z);
            case Art::Weg:
                break;
        }
        return static_cast<Ganzzahl>(w - z);
    }

    /// Changes wert, a coordinate of figur, to zahl (Setzen), by zahl (Dazu) or by -zahl (Weg),
    /// wrapping around at the ends of the range, and writes the move down when the value
    /// changed. Gives the value before.
    Ganzzahl ziehen(const Figurform& figur, std::atomic<Ganzzahl>& wert, Art art,
                    Ganzzahl zahl) noexcept;

    /// How many moves there were so far.
    [[nodiscard]] std::uint64_t stand() const noexcept {
        return zuege.load(std::memory_order_acquire);
    }

    /// A figure that moved: where it was, where it is, and how many times to draw it.
    struct Bewegt {
        const Figurform* figur;
        Lage alt;
        Lage neu;
        std::size_t mal;
    };
    /// Reads the moves after the first seit ones, up to now: for each figure that moved, once,
    /// waehlen(figur, mal) says whether the reader can follow it (false: it cannot, and lesen
    /// gives nothing) and sets mal to how many times it draws the figure (0: not at all). The
    /// figures drawn go into aus with their place before the first of those moves and their
    /// place now. Gives the number of moves read up to, or nothing when moves after seit are
    /// lost. waehlen runs with the journal's lock held: it may only look at the figure's entries
    /// above, as the figure may be on its way out.
    template <typename Waehlen>
    [[nodiscard]] std::optional<std::uint64_t> lesen(std::uint64_t seit, std::vector<Bewegt>& aus,
                                                     Waehlen&& waehlen) {
        const std::lock_guard<std::mutex> lock(sperre);
        const std::uint64_t bis = zuege.load(std::memory_order_relaxed);
        if (bis - seit > Plaetze) return std::nullopt;
        const std::size_t anfang = aus.size();
        for (std::uint64_t n = seit + 1; n <= bis; ++n) {
            const Eintrag& e = ring[n % Plaetze];
            if (!e.figur) continue;
            const auto schonDa =
                std::any_of(aus.begin() + static_cast<std::ptrdiff_t>(anfang), aus.end(),
                            [&](const Bewegt& b) { return b.figur == e.figur; });
            if (schonDa) continue;
            std::size_t mal = 0;
            if (!waehlen(*e.figur, mal)) return std::nullopt;
            // Drawn by the reader, so on one of its lists and alive.
            if (mal > 0) aus.push_back({e.figur, e.alt, e.figur->lage(), mal});
        }
        return bis;
    }

    /// Whether figur may have moved after the first seit moves (true also when that cannot be
    /// told any more).
    [[nodiscard]] bool gezogenSeit(const Figurform& figur, std::uint64_t seit);

    /// For a figure's end: forgets its moves.
    void vergessen(const Figurform& figur) noexcept;

private:
    struct Eintrag {
        const Figurform* figur = nullptr;  // null: the figure is gone
        Lage alt;
    };
    std::mutex sperre;
    std::atomic<std::uint64_t> zuege{0};
    std::array<Eintrag, Plaetze> ring{};
};

/// A number for a new surface, for the figures' entries (Figurform::malAuf): never one given
/// before.
[[nodiscard]] std::uint64_t neueFlaechenkennung() noexcept;

/// The program's one journal of moves.
inline Zugbuch zugbuch;

/// The shape of figur when it is of exactly one of the board's own kinds; null otherwise, also
/// for a kind a program derived from one of ours. Ours draw from nothing but their fields, only
/// set points, never call back, and every change of their position goes into the journal
/// (Koordinate, Zugbuch; their other fields are constant, but for a Text's text, whose SetText
/// counts as a change no surface can follow, detail::geaendert). A kind of a program's own may
/// draw from anything and change without a trace.
[[nodiscard]] inline const Figurform* formVon(const Geo& figur) noexcept {
    return figur.form();
}

/// What a kind of the board's own gives as its shape: form when figur is of exactly the kind
/// Art, null for a kind derived from it. By address: the board's kinds have one type_info each in
/// the program, and a kind that would compare equal by name only at most costs a shortcut, never
/// a wrong answer.
template <typename Art>
[[nodiscard]] const Figurform* formDerArt(const Art& figur, const Figurform* form) noexcept {
    return &typeid(figur) == &typeid(Art) ? form : nullptr;
}

/// Whether figur is of exactly one of the board's own kinds (see formVon).
[[nodiscard]] inline bool vonDerTafel(const Geo& figur) noexcept {
    return formVon(figur) != nullptr;
}

/// The box on the matrix from (x, y) to (x + dx, y + dy) (dx and dy may be negative), cut to the
/// matrix; when an end lies beyond the 64-bit range the figure's own arithmetic wraps around, so
/// its points may lie anywhere along that axis: then the matrix's whole width or height.
[[nodiscard]] Kasten umrissBis(Ganzzahl x, Ganzzahl y, Ganzzahl dx, Ganzzahl dy) noexcept;

}  // namespace wirktafel::detail
