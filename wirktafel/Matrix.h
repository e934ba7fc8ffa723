#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

struct Matrix;

namespace detail {
// Counts the changes that a surface cannot follow: a text given a new text (Text::SetText), a
// point written into a matrix through Punkte, a Koordinate that is no figure's. A surface
// compares it across its shortcuts, which hold only while it stays the same. Any matrix and any
// text counts, those of other surfaces too: a count too many costs a full redraw, never a wrong
// picture. The moves of the board's own figures are not counted here but written into the
// journal of moves (detail::Zugbuch, wirktafel/Figurform.h), which the surfaces follow figure by
// figure.
inline std::atomic<std::uint64_t> aenderungen{0};
// Counted after the change is made, so that whoever reads the new count sees the change too.
inline void geaendert() noexcept {
    aenderungen.fetch_add(1, std::memory_order_release);
}
[[nodiscard]] inline std::uint64_t aenderungsStand() noexcept {
    return aenderungen.load(std::memory_order_acquire);
}
}  // namespace detail

/// One point of the matrix: reads and writes like a bool (true: set).
class Punktwert {
public:
    constexpr Punktwert() noexcept = default;
    constexpr Punktwert(const Punktwert&) noexcept = default;
    [[nodiscard]] constexpr operator bool() const noexcept { return gesetzt; }
    /// Writing a point by hand is seen by the surfaces: their next full redraw is a real one.
    Punktwert& operator=(bool wert) noexcept {
        gesetzt = wert;
        detail::geaendert();
        return *this;
    }
    Punktwert& operator=(const Punktwert& anderer) noexcept { return *this = anderer.gesetzt; }

private:
    friend struct Matrix;
    bool gesetzt = false;
};

/// Width of the point matrix in points (x runs from 0 to 399).
inline constexpr Ganzzahl MatrixBreite = 400;
/// Height of the point matrix in points (y runs from 0 to 499).
inline constexpr Ganzzahl MatrixHoehe = 500;

/// Whether the point (x, y) lies on the matrix: 0 <= x < 400 and 0 <= y < 500.
[[nodiscard]] constexpr bool liegtAufDerMatrix(Ganzzahl x, Ganzzahl y) noexcept {
    return x >= 0 && x < MatrixBreite && y >= 0 && y < MatrixHoehe;
}

/// The board's picture: 400 columns of 500 points, each set (black) or clear (white).
///
/// Points are only ever set (but see the cover counts below, with which a surface takes back a
/// figure it drew). A picture is cleared by making a new matrix with NewMatrix.
struct Matrix {
    Matrix() noexcept = default;
    /// A copy of the points and of whether the matrix was written; never of the cover counts.
    Matrix(const Matrix& von) noexcept : Punkte(von.Punkte), geschrieben(von.geschrieben) {}
    /// Assigns every point as Punkte's own assignment does (a write by hand); the cover counts
    /// stop.
    Matrix& operator=(const Matrix& von) noexcept {
        Punkte = von.Punkte;
        geschrieben = von.geschrieben;
        zaehlend = nullptr;
        breit = false;
        return *this;
    }
    ~Matrix() = default;

    /// Punkte[x][y] is true when the point (x, y) is set. The points of one column lie together,
    /// one byte each. A program may read and write them; a surface notices the writes.
    std::array<std::array<Punktwert, MatrixHoehe>, MatrixBreite> Punkte{};

    /// Sets the point (x, y) when it lies on the matrix (0 <= x < 400, 0 <= y < 500); any other
    /// point is skipped. Every figure draws through this clipped write.
    [[gnu::always_inline]] void setzePunkt(Ganzzahl x, Ganzzahl y) noexcept {
        if (liegtAufDerMatrix(x, y)) {
            const auto sx = static_cast<std::size_t>(x);
            const auto sy = static_cast<std::size_t>(y);
            if (zaehlend) [[unlikely]]
                zaehlen(sx, sy);
            else
                Punkte[sx][sy].gesetzt = true;
        }
        // Outside the test, and a plain store: a figure's run of writes costs next to nothing.
        geschrieben = true;
    }

    /// Calls zeichnen(setzen) once; setzen(x, y) then sets the point (x, y) as setzePunkt does,
    /// without its test: for a figure that has found its whole outline on the matrix, every
    /// point it sets lying on the matrix (liegtAufDerMatrix).
    template <typename Zeichnen>
    [[gnu::always_inline]] void aufDerMatrix(Zeichnen&& zeichnen) noexcept {
        geschrieben = true;
        if (!zaehlend) {
            zeichnen(Setzen{*this});
        } else {
            ZaehlendSetzen setzen{*this, breit || rueckwaerts ? nullptr : zaehlend};
            zeichnen(setzen);
        }
    }

    /// Whether the point (x, y) is set; false for any point off the matrix.
    [[nodiscard]] bool IstGesetzt(Ganzzahl x, Ganzzahl y) const noexcept {
        return liegtAufDerMatrix(x, y) &&
               Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    /// Becomes a copy of von, as the copy constructor makes it (without cover counts), in one
    /// block copy and without a new allocation: for a surface that redraws into a matrix only it
    /// holds. Not a write.
    void kopieVon(const Matrix& von) noexcept;

    /// Whether setzePunkt wrote into this matrix (or into the one it was copied
    /// from) since geschriebenVergessen. A surface asks it to see whether anyone but itself drew.
    [[nodiscard]] bool wurdeGeschrieben() const noexcept { return geschrieben; }
    /// Forgets the writes so far; for the surface, right after it drew.
    void geschriebenVergessen() noexcept { geschrieben = false; }

    // Cover counts, for a surface that moves one figure among many. While they are on, the
    // matrix keeps beside every point how many setzePunkt calls set it, and a point is set while
    // its count is above 0. A figure of the board's own kinds draws the same calls each time
    // from the same fields, so drawing it again with abziehen(true) takes back exactly what it
    // drew: its points that no other drawing set become clear again. Copies never share counts.
    // The counts take one byte a point, 200 KB, so that with the points they fit one core's
    // second-level cache; the first count that would pass 255 widens them all to two bytes.

    /// Starts the counts at 0 for every point; only for a blank matrix, whose counts that are.
    /// Without the memory for them the matrix simply does not count (see zaehltGenau).
    void zaehlenBeginnen() noexcept;
    /// Stops the counts. Their memory stays with the matrix for the next zaehlenBeginnen: a
    /// surface that stops and starts them at many redraws does not take it afresh each time.
    void zaehlenBeenden() noexcept;
    /// Whether the counts are on and exact: no count went past its largest value or below 0
    /// since zaehlenBeginnen (the largest is 65,535; without the memory to widen the counts,
    /// 255). A count that would is left as it is; its points stay right, as long as no drawing
    /// is taken back.
    [[nodiscard]] bool zaehltGenau() const noexcept { return zaehlend && !zaehlfehler; }
    /// true: from now on setzePunkt takes one off the count instead of adding one, and clears
    /// the point when the count reaches 0. false: adds again.
    void abziehen(bool ja) noexcept { rueckwaerts = ja; }

private:
    // The setters of aufDerMatrix: without counts, and with them.
    struct Setzen {
        Matrix& m;
        [[gnu::always_inline]] void operator()(Ganzzahl x, Ganzzahl y) const noexcept {
            m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].gesetzt = true;
        }
    };
    // Counting up in one byte, the common case, with the counts' place held apart from the
    // matrix's members: a store of a byte could be to any of them, which the compiler would then
    // read again at every point. Any other case goes through zaehlen; once the counts have
    // widened, every further point does.
    struct ZaehlendSetzen {
        Matrix& m;
        std::uint8_t* eng;
        [[gnu::always_inline]] void operator()(Ganzzahl x, Ganzzahl y) noexcept {
            const auto sx = static_cast<std::size_t>(x);
            const auto sy = static_cast<std::size_t>(y);
            const std::size_t i = stelle(sx, sy);
            if (eng && eng[i] != UINT8_MAX) [[likely]] {
                ++eng[i];
                m.Punkte[sx][sy].gesetzt = true;
            } else {
                m.zaehlen(sx, sy);
                if (m.breit) eng = nullptr;
            }
        }
    };

    // The place of the point (sx, sy) among the counts, which lie column by column like Punkte.
    static constexpr std::size_t stelle(std::size_t sx, std::size_t sy) noexcept {
        return sx * static_cast<std::size_t>(MatrixHoehe) + sy;
    }

    // The counted write of a point on the matrix.
    [[gnu::always_inline]] void zaehlen(std::size_t sx, std::size_t sy) noexcept {
        const std::size_t i = stelle(sx, sy);
        if (breit) [[unlikely]] {
            zaehlenIn(zaehler16[i], sx, sy);
            return;
        }
        std::uint8_t& n = zaehlend[i];
        if (n == UINT8_MAX && !rueckwaerts && verbreitern()) [[unlikely]] {
            zaehlenIn(zaehler16[i], sx, sy);
            return;
        }
        zaehlenIn(n, sx, sy);
    }

    // One count up or down, caught at its ends: a count at its largest stays there, as one at 0.
    template <typename Zahl>
    [[gnu::always_inline]] void zaehlenIn(Zahl& n, std::size_t sx, std::size_t sy) noexcept {
        if (!rueckwaerts) {
            if (n == static_cast<Zahl>(~Zahl{0}))
                zaehlfehler = true;
            else
                ++n;
            Punkte[sx][sy].gesetzt = true;
        } else if (n == 0) {
            zaehlfehler = true;
        } else if (--n == 0) {
            Punkte[sx][sy].gesetzt = false;
        }
    }

    // Copies every count into two bytes and goes on there; false without the memory for it.
    [[gnu::cold]] bool verbreitern() noexcept;

    bool geschrieben = false;
    // The one-byte counts while the counts are on, null while off: a pointer, which no write of
    // a point can change, so that the test in setzePunkt need not be read again after every
    // point. It stays set once the counts have widened.
    std::uint8_t* zaehlend = nullptr;
    bool breit = false;  // the counts are in zaehler16
    bool rueckwaerts = false;
    bool zaehlfehler = false;
    // One count per point, column by column like Punkte, in one byte and, once widened, in two;
    // kept while the matrix is copied into again (kopieVon), so that a surface counting at
    // every full redraw takes them only once.
    std::unique_ptr<std::uint8_t[]> zaehler8;
    std::unique_ptr<std::uint16_t[]> zaehler16;
};

/// The blank template that NewMatrix copies: all points clear. Nothing writes it.
extern const Matrix basis;

/// A new matrix with all points clear, made by one block copy of basis.
[[nodiscard]] std::shared_ptr<Matrix> NewMatrix();

}  // namespace wirktafel
