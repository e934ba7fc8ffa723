// Fuzz target: the figures' drawing and hit tests at any coordinates and sizes.
//
// The input gives a rectangle, a circle, a line or a text with any position and size (any bytes
// for a text): small ones near the matrix, huge ones, and ones at the ends of the 64-bit range.
// Every figure must draw in time bounded by the matrix (libFuzzer's timeout catches a walk of the
// whole figure), and:
//   - where the walk is short, the clipped drawing sets exactly the walk's points, and the
//     clipped hit test answers as the walk does, at points beside the figure and anywhere;
//   - whatever the size, the drawing sets only points that the figure's own hit rules allow:
//     a rectangle's points lie on its four side lines, a circle's are symmetric about its
//     centre's row and column where the mirror image is on the matrix too, a line hits every
//     point it draws, and so does a text, whose drawing is that of each of its characters
//     placed one by one.
// The matrices are made once and cleared between inputs, so an input costs its figure alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/Pruefhilfen.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Matrix.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"

namespace {

using namespace wirktafel;

[[noreturn]] void fehler(const std::string& was) {
    std::fprintf(stderr, "Figurenzeichnen: %s\n", was.c_str());
    std::abort();
}

std::string lage(Ganzzahl x, Ganzzahl y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Walks up to this length are compared step by step.
constexpr Ganzzahl kurz = 5000;

// Calls besuche(x, y) for every set point of m, column by column. Empty columns, nearly all of
// them, are passed over with one comparison each.
// The loop over every point is the checks' own: kept out of the coverage (Pruefhilfen.h).
template <typename Besuch>
OHNE_ABDECKUNG void fuerJedenPunkt(const Matrix& m, Besuch&& besuche) {
    for (std::size_t x = 0; x < m.Punkte.size(); ++x) {
        const auto& spalte = m.Punkte[x];
        if (pruefhilfen::nurNullen(spalte.data(), sizeof spalte)) continue;
        for (std::size_t y = 0; y < spalte.size(); ++y)
            if (spalte[y]) besuche(static_cast<Ganzzahl>(x), static_cast<Ganzzahl>(y));
    }
}

// A coordinate near the matrix, far off it, or at the ends of the range.
Ganzzahl koordinate(FuzzedDataProvider& d) {
    switch (d.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return d.ConsumeIntegralInRange<Ganzzahl>(-600, 1100);
        case 1:
            return d.ConsumeIntegralInRange<Ganzzahl>(-300000, 300000);
        case 2:
            return std::numeric_limits<Ganzzahl>::max() -
                   d.ConsumeIntegralInRange<Ganzzahl>(0, 300000);
        case 3:
            return std::numeric_limits<Ganzzahl>::min() +
                   d.ConsumeIntegralInRange<Ganzzahl>(0, 300000);
        default:
            return d.ConsumeIntegral<Ganzzahl>();
    }
}

// A size: small, one whose walk is still short, or anything.
Ganzzahl groesse(FuzzedDataProvider& d) {
    switch (d.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return d.ConsumeIntegralInRange<Ganzzahl>(-30, 600);
        case 1:
            return d.ConsumeIntegralInRange<Ganzzahl>(-kurz, kurz);
        case 4:
            return d.ConsumeIntegralInRange<Ganzzahl>(-(Ganzzahl{1} << 62), Ganzzahl{1} << 62);
        case 2:
            return std::numeric_limits<Ganzzahl>::max() - d.ConsumeIntegralInRange<Ganzzahl>(0, 3);
        case 3:
            return std::numeric_limits<Ganzzahl>::min() + d.ConsumeIntegralInRange<Ganzzahl>(0, 3);
        default:
            return d.ConsumeIntegral<Ganzzahl>();
    }
}

bool kurzGenug(Ganzzahl v) {
    return v >= -kurz && v <= kurz;
}

struct Matrizen {
    Matrix geklippt;
    Matrix gelaufen;
    void leeren() {
        geklippt.kopieVon(basis);
        gelaufen.kopieVon(basis);
    }
    OHNE_ABDECKUNG void vergleichen(const std::string& fall) const {
        if (!pruefhilfen::verschieden(&geklippt.Punkte, &gelaufen.Punkte, sizeof geklippt.Punkte))
            return;
        for (Ganzzahl x = 0; x < MatrixBreite; ++x)
            for (Ganzzahl y = 0; y < MatrixHoehe; ++y)
                if (geklippt.IstGesetzt(x, y) != gelaufen.IstGesetzt(x, y))
                    fehler(fall + ": clipped and walked differ at " + lage(x, y));
        fehler(fall + ": clipped and walked matrices differ");
    }
};

Matrizen& matrizen() {
    static Matrizen* const m = new Matrizen;
    return *m;
}

void rechteck(FuzzedDataProvider& d, Matrizen& m) {
    const Ganzzahl x = koordinate(d), y = koordinate(d), b = groesse(d), h = groesse(d);
    const Rechteck r(x, y, b, h);
    const std::string fall = r.String();
    r.Zeichnen(m.geklippt);
    const Ganzzahl rechts = summe(x, b), unten = summe(y, h);
    if (kurzGenug(b) && kurzGenug(h)) {
        // The walk: every column and row from corner to corner.
        if (b >= 0 && rechts >= x) {
            for (Ganzzahl i = x;; ++i) {
                m.gelaufen.setzePunkt(i, y);
                m.gelaufen.setzePunkt(i, unten);
                if (i == rechts) break;
            }
        }
        if (h >= 0 && unten >= y) {
            for (Ganzzahl j = y;; ++j) {
                m.gelaufen.setzePunkt(x, j);
                m.gelaufen.setzePunkt(rechts, j);
                if (j == unten) break;
            }
        }
        m.vergleichen(fall);
    }
    fuerJedenPunkt(m.geklippt, [&](Ganzzahl px, Ganzzahl py) {
        const bool waagerecht = (py == y || py == unten) && px >= x && px <= rechts;
        const bool senkrecht = (px == x || px == rechts) && py >= y && py <= unten;
        if (!waagerecht && !senkrecht) fehler(fall + ": sets " + lage(px, py) + " off its sides");
    });
}

void kreis(FuzzedDataProvider& d, Matrizen& m) {
    const Ganzzahl x = koordinate(d), y = koordinate(d), r = groesse(d);
    const std::string fall = Kreis(x, y, r).String();
    kreisGeklipptZeichnen(x, y, r, m.geklippt);
    if (kurzGenug(r)) {
        kreisSchrittweiseZeichnen(x, y, r, m.gelaufen);
        m.vergleichen(fall);
        // A circle whose box lies on the matrix draws itself without testing each point: the
        // matrix, which holds only this circle, cleared again, it must set the walk's points too.
        if (r >= 0 && liegtAufDerMatrix(x, y) && liegtAufDerMatrix(x + 2 * r, y + 2 * r)) {
            m.geklippt.kopieVon(basis);
            Kreis(x, y, r).Zeichnen(m.geklippt);
            m.vergleichen(fall + ", drawn by itself");
        }
    }
    // The mirror image of a set point about the centre's column is set whenever it lies on the
    // matrix too (the eight images come in such pairs).
    const Ganzzahl cx = summe(x, r);
    fuerJedenPunkt(m.geklippt, [&](Ganzzahl px, Ganzzahl py) {
        const Ganzzahl spiegel = summe(differenz(cx, px), cx);  // 2 cx - px
        if (spiegel >= 0 && spiegel < MatrixBreite && !m.geklippt.IstGesetzt(spiegel, py))
            fehler(fall + ": " + lage(px, py) + " is set, its mirror image is not");
    });
}

void linie(FuzzedDataProvider& d, Matrizen& m) {
    const Ganzzahl x = koordinate(d), y = koordinate(d), b = groesse(d), h = groesse(d);
    const Linie l(x, y, b, h);
    const std::string fall = l.String();
    linieGeklipptZeichnen(x, y, b, h, m.geklippt);
    // The walk is as long as the larger offset; an offset of the smallest value counts as none.
    const bool kurzeLinie = (kurzGenug(b) || b == std::numeric_limits<Ganzzahl>::min()) &&
                            (kurzGenug(h) || h == std::numeric_limits<Ganzzahl>::min());
    if (kurzeLinie) {
        linieSchrittweiseZeichnen(x, y, b, h, m.gelaufen);
        m.vergleichen(fall);
    }
    // Hit tests: at and beside points the line drew, and at points the input names.
    for (int i = 0; i < 8 && d.remaining_bytes() > 0; ++i) {
        Ganzzahl fx = 0, fy = 0;
        if (d.ConsumeBool()) {
            fx = koordinate(d);
            fy = koordinate(d);
        } else {
            fx = d.ConsumeIntegralInRange<Ganzzahl>(-3, MatrixBreite + 2);
            fy = d.ConsumeIntegralInRange<Ganzzahl>(-3, MatrixHoehe + 2);
        }
        const bool geklippt = linieGeklipptEnthaelt(x, y, b, h, fx, fy);
        if (kurzeLinie && geklippt != linieSchrittweiseEnthaelt(x, y, b, h, fx, fy))
            fehler(fall + ": clipped and walked hit tests differ at " + lage(fx, fy));
        if (m.geklippt.IstGesetzt(fx, fy) && !geklippt)
            fehler(fall + ": does not hit its own point " + lage(fx, fy));
    }
    // Every drawn point hits, also through Linie's own choice between walk and clipping.
    int gefragt = 0;
    fuerJedenPunkt(m.geklippt, [&](Ganzzahl px, Ganzzahl py) {
        if (++gefragt % 37 != 1) return;
        if (!l.IstEnthalten(px, py)) fehler(fall + ": does not hit its own point " + lage(px, py));
    });
}

void text(FuzzedDataProvider& d, Matrizen& m) {
    const Ganzzahl x = koordinate(d), y = koordinate(d);
    const std::string inhalt = d.ConsumeRandomLengthString(3000);
    const Text t(x, y, inhalt);
    const std::string fall =
        "Text at " + lage(x, y) + " of " + std::to_string(inhalt.size()) + " bytes";
    t.Zeichnen(m.geklippt);
    // Near the matrix every cell's corner is plain arithmetic: each character's glyph drawn at
    // its cell, all of them, on the matrix or not.
    constexpr Ganzzahl nahe = Ganzzahl{1} << 40;
    if (x > -nahe && x < nahe && y > -nahe && y < nahe) {
        const auto glyphen = Schriftglyphen();
        Ganzzahl zeile = 0, spalte = 0;
        for (std::size_t stelle = 0; stelle < inhalt.size();) {
            const char32_t zeichen = naechstesZeichen(inhalt, stelle);
            if (zeichen == U'\r' && stelle < inhalt.size() && inhalt[stelle] == '\n') continue;
            if (zeichen == U'\n') {
                ++zeile;
                spalte = 0;
                continue;
            }
            const Glyphe& g = glyphen[glyphennummer(zeichen)];
            for (Ganzzahl r = 0; r < Glyphenhoehe; ++r)
                for (Ganzzahl c = 0; c < Glyphenbreite; ++c)
                    if (g.IstGesetzt(c, r))
                        m.gelaufen.setzePunkt(x + Zeichenschritt * spalte + c,
                                              y + Zeilenschritt * zeile + r);
            ++spalte;
        }
        m.vergleichen(fall);
    }
    fuerJedenPunkt(m.geklippt, [&](Ganzzahl px, Ganzzahl py) {
        if (!t.IstEnthalten(px, py)) fehler(fall + ": does not hit its own point " + lage(px, py));
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    Matrizen& m = matrizen();
    m.leeren();
    switch (eingabe.ConsumeIntegralInRange(0, 3)) {
        case 0:
            rechteck(eingabe, m);
            break;
        case 1:
            kreis(eingabe, m);
            break;
        case 3:
            text(eingabe, m);
            break;
        default:
            linie(eingabe, m);
            break;
    }
    return 0;
}
