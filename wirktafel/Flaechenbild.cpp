// The surface image: what the pixel function gives for every pixel of an image or of a part of
// it, made from the matrix's points a row at a time instead of one call per pixel.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "wirktafel/Malflaeche.h"

namespace wirktafel {

namespace {

constexpr std::uint32_t schwarz = 0xff000000u;
constexpr std::uint32_t weiss = 0xffffffffu;

// Stands for every point column, or row, off the matrix: they all look alike.
constexpr std::uint16_t nebenSpalte = MatrixBreite;
constexpr std::uint16_t nebenZeile = MatrixHoehe;

// The point that image pixel wert shows: divided in 32-bit float and truncated toward zero, as
// the pixel function does.
Ganzzahl punktBei(Ganzzahl wert, float zoom) {
    return abgeschnitten(static_cast<float>(wert) / zoom);
}

// The eight pixels that each value of a byte of point bits stands for, lowest bit first.
struct Achterpixel {
    std::array<std::array<std::uint32_t, 8>, 256> pixel{};
    constexpr Achterpixel() {
        for (std::size_t wert = 0; wert < 256; ++wert)
            for (std::size_t bit = 0; bit < 8; ++bit)
                pixel[wert][bit] = (wert >> bit) & 1 ? schwarz : weiss;
    }
};
constexpr Achterpixel achterpixel;

// Fills n pixels with one colour, a block of sixteen at a time: a plain loop over the pixels
// is written four bytes at a time, several times slower.
void fuellen(std::uint32_t* ziel, std::size_t n, std::uint32_t farbe) {
    if (farbe == weiss) {
        std::memset(ziel, 0xff, n * sizeof(std::uint32_t));
        return;
    }
    std::array<std::uint32_t, 16> block;
    block.fill(farbe);
    std::size_t i = 0;
    for (; i + block.size() <= n; i += block.size())
        std::memcpy(ziel + i, block.data(), sizeof block);
    std::memcpy(ziel + i, block.data(), (n - i) * sizeof(std::uint32_t));
}

// One row of point bits, eight to a byte: bit x % 8 of byte(x / 8) is the colour of point x of
// the row, 1 for black. The bytes of a row lie Zeilenbits::schritt apart.
struct Zeile {
    const std::uint8_t* erstes;

    [[nodiscard]] unsigned byte(std::size_t b) const;
    [[nodiscard]] bool bit(std::size_t x) const { return (byte(x / 8) >> (x % 8)) & 1; }
    // The eight bits from point x on.
    [[nodiscard]] unsigned fenster(std::size_t x) const {
        const unsigned zwei = byte(x / 8) | byte(x / 8 + 1) << 8;
        return (zwei >> (x % 8)) & 0xffu;
    }
};

// The matrix's points as rows of bits. The frame's columns 0 and 399 are set in every row, and
// one more row, for the rows off the matrix, holds just them. The bytes are kept by columns
// (byte b of every row, then byte b + 1), so that eight rows of a byte are written as one word.
class Zeilenbits {
public:
    static constexpr std::size_t schritt = 512;  // the 500 rows, the one off the matrix, room
    static constexpr std::size_t bytesJeZeile = MatrixBreite / 8 + 1;  // one for wide reads

    Zeilenbits() : bytes(new std::uint8_t[bytesJeZeile * schritt]) {}

    // Fills rows yVon to yBis and point columns xVon to xBis (both ends included, all on the
    // matrix) from Punkte. Whole bytes are filled, so the bytes that hold columns xVon to xBis
    // are complete, and the byte after them is 0; no other byte is read afterwards.
    void fuellen(const Matrix& m, std::size_t xVon, std::size_t xBis, std::size_t yVon,
                 std::size_t yBis) {
        const std::size_t byteVon = xVon / 8, byteBis = xBis / 8;
        for (std::size_t b = byteVon; b <= byteBis; ++b) {
            // The eight columns of a byte are 4000 bytes in a row, read in stretches too short
            // for the processor to notice the stream: the next eight are fetched ahead.
            if (b < byteBis) {
                const auto* naechste = reinterpret_cast<const char*>(&m.Punkte[b * 8 + 8][0]);
                for (std::size_t o = 0; o < 8 * MatrixHoehe; o += 64)
                    __builtin_prefetch(naechste + o);
            }
            for (std::size_t y8 = yVon / 8 * 8; y8 <= yBis; y8 += 8) {
                // The last block has 500 % 8 = 4 rows; the read must not run past the matrix.
                if (y8 + 8 <= MatrixHoehe) {
                    achtZeilen<8>(m, y8, b);
                } else {
                    achtZeilen<MatrixHoehe % 8>(m, y8, b);
                }
            }
        }
        // Read beside the last byte by a window of eight bits.
        std::memset(&bytes[(byteBis + 1) * schritt + yVon], 0, yBis - yVon + 1);
        if (xVon == 0)
            for (std::size_t y = yVon; y <= yBis; ++y) bytes[y] |= 1u;
        if (xBis == MatrixBreite - 1)
            for (std::size_t y = yVon; y <= yBis; ++y) bytes[letztesByte + y] |= letztesBit;
    }

    // Fills the row that stands for the rows off the matrix.
    void nebenFuellen() {
        for (std::size_t b = 0; b < bytesJeZeile; ++b) bytes[b * schritt + nebenZeile] = 0;
        bytes[nebenZeile] = 1u;
        bytes[letztesByte + nebenZeile] = letztesBit;
    }

    [[nodiscard]] Zeile zeile(std::size_t y) const { return {bytes.get() + y}; }

private:
    static constexpr std::size_t letztesByte = (MatrixBreite - 1) / 8 * schritt;
    static constexpr std::uint8_t letztesBit = 1u << ((MatrixBreite - 1) % 8);

    // Rows y8 to y8 + zeilen - 1 of byte b. A point column is bytes that follow each other, one
    // per point, 0 or 1, read as one word; shifted by the column's place among the eight and
    // or-ed together, the eight columns give eight rows of eight bits at once.
    template <std::size_t zeilen>
    void achtZeilen(const Matrix& m, std::size_t y8, std::size_t b) {
        const auto spalte = [&](std::size_t k) {
            std::uint64_t wort = 0;
            std::memcpy(&wort, &m.Punkte[b * 8 + k][y8], zeilen);
            return wort << k;
        };
        const std::uint64_t acht = ((spalte(0) | spalte(1)) | (spalte(2) | spalte(3))) |
                                   ((spalte(4) | spalte(5)) | (spalte(6) | spalte(7)));
        // The word's bytes in memory order are the rows, as they were the points.
        std::memcpy(&bytes[b * schritt + y8], &acht, zeilen);
    }

    std::unique_ptr<std::uint8_t[]> bytes;
};

unsigned Zeile::byte(std::size_t b) const {
    return erstes[b * Zeilenbits::schritt];
}

// How the pixels of every row of a part are made from a row of point bits, worked out once per
// image from the point column that each pixel column shows.
//
// The pixels go eight at a time, as one byte of pixel bits that a table turns into eight pixels.
// Eight neighbouring pixels show at most eight neighbouring point columns from a zoom of 1 up,
// so their byte is a table's entry for the eight point bits from the first of them on; the
// table depends only on which of the eight columns each pixel shows, and the few patterns that
// a zoom gives are shared by all groups. Below 1, four, two or one pixel share a lookup.
// Pixels beyond the matrix's right edge are filled in one go.
class Zeilenplan {
public:
    explicit Zeilenplan(std::vector<std::uint16_t> spalten_) : spalten(std::move(spalten_)) {
        ende = spalten.size();
        while (ende > 0 && spalten[ende - 1] == nebenSpalte) --ende;
        gruppen = ende / 8;
        griffEnde.reserve(gruppen);
        for (std::size_t g = 0; g < gruppen; ++g) {
            gruppePlanen(g * 8);
            griffEnde.push_back(static_cast<std::uint32_t>(griffe.size()));
            einzeln = einzeln && griffe.size() == g + 1;
        }
    }

    // Writes the part's row from the point bits of one row (in the layout of Zeilenbits).
    void malen(Zeile zeile, std::uint32_t* ziel) const {
        if (einzeln) {
            // From a zoom of 1 up every group is one lookup: the loop without the general case.
            for (std::size_t g = 0; g < gruppen; ++g) {
                const Griff& griff = griffe[g];
                const unsigned maske = tabellen[griff.tabelle][zeile.fenster(griff.spalte)];
                std::memcpy(ziel + g * 8, achterpixel.pixel[maske].data(),
                            8 * sizeof(std::uint32_t));
            }
        } else {
            allgemeinMalen(zeile, ziel);
        }
        for (std::size_t i = gruppen * 8; i < ende; ++i) ziel[i] = pixel(zeile, spalten[i]);
        fuellen(ziel + ende, spalten.size() - ende, weiss);
    }

private:
    void allgemeinMalen(Zeile zeile, std::uint32_t* ziel) const {
        std::size_t von = 0;
        for (std::size_t g = 0; g < gruppen; ++g) {
            const std::size_t bis = griffEnde[g];
            std::uint32_t* acht = ziel + g * 8;
            if (von == bis) {
                for (std::size_t k = 0; k < 8; ++k) acht[k] = pixel(zeile, spalten[g * 8 + k]);
                continue;
            }
            unsigned maske = 0;
            for (std::size_t i = von; i < bis; ++i) {
                const Griff& griff = griffe[i];
                maske |= static_cast<unsigned>(tabellen[griff.tabelle][zeile.fenster(griff.spalte)])
                         << griff.schiebung;
            }
            std::memcpy(acht, achterpixel.pixel[maske].data(), 8 * sizeof(std::uint32_t));
            von = bis;
        }
    }

    // One lookup: the table's entry for the bits from point column spalte on, shifted to the
    // place of its pixels in the group's byte.
    struct Griff {
        std::uint16_t spalte;
        std::uint8_t tabelle;
        std::uint8_t schiebung;
    };

    static std::uint32_t pixel(Zeile zeile, std::uint16_t spalte) {
        return spalte != nebenSpalte && zeile.bit(spalte) ? schwarz : weiss;
    }

    // The lookups of the group of eight pixels from pixel i on; none when it must go pixel by
    // pixel (a pixel off the matrix, or a zoom that shows columns out of order).
    void gruppePlanen(std::size_t i) {
        for (std::size_t k = 0; k < 8; ++k)
            if (spalten[i + k] == nebenSpalte) return;
        for (std::size_t teil = 8; teil >= 1; teil /= 2) {
            if (!passt(i, teil)) continue;
            const std::size_t vorher = griffe.size();
            for (std::size_t q = 0; q < 8; q += teil) {
                const auto t = tabelleFuer(i + q, teil);
                if (!t) {
                    griffe.resize(vorher);
                    return;
                }
                griffe.push_back({spalten[i + q], *t, static_cast<std::uint8_t>(q)});
            }
            return;
        }
    }

    // Whether each run of teil pixels from pixel i on shows columns within eight of its first.
    bool passt(std::size_t i, std::size_t teil) const {
        for (std::size_t q = 0; q < 8; q += teil)
            for (std::size_t k = 1; k < teil; ++k)
                if (spalten[i + q + k] < spalten[i + q] || spalten[i + q + k] - spalten[i + q] > 7)
                    return false;
        return true;
    }

    // The table for the teil pixels from pixel i on, shared with every run of the same pattern.
    std::optional<std::uint8_t> tabelleFuer(std::size_t i, std::size_t teil) {
        std::uint32_t muster = static_cast<std::uint32_t>(teil) << 24;
        for (std::size_t k = 0; k < teil; ++k)
            muster |= static_cast<std::uint32_t>(spalten[i + k] - spalten[i]) << (3 * k);
        for (std::size_t t = 0; t < muster_.size(); ++t)
            if (muster_[t] == muster) return static_cast<std::uint8_t>(t);
        if (muster_.size() == 256) return std::nullopt;
        // bits[b]: the pixels that show the b-th column; an entry is the or of its bits' pixels.
        std::array<std::uint8_t, 8> bits{};
        for (std::size_t k = 0; k < teil; ++k)
            bits[spalten[i + k] - spalten[i]] |= static_cast<std::uint8_t>(1u << k);
        std::array<std::uint8_t, 256> tabelle{};
        for (unsigned wert = 1; wert < 256; ++wert)
            tabelle[wert] = tabelle[wert & (wert - 1)] | bits[std::countr_zero(wert)];
        muster_.push_back(muster);
        tabellen.push_back(tabelle);
        return static_cast<std::uint8_t>(muster_.size() - 1);
    }

    std::vector<std::uint16_t> spalten;  // per pixel of a row: its point column, or nebenSpalte
    std::size_t ende = 0;                // from here on every pixel lies beyond the matrix
    std::size_t gruppen = 0;             // whole groups of eight before ende
    std::vector<Griff> griffe;
    std::vector<std::uint32_t> griffEnde;  // per group: one past its last lookup
    bool einzeln = true;                   // every group is one lookup
    std::vector<std::uint32_t> muster_;
    std::vector<std::array<std::uint8_t, 256>> tabellen;
};

}  // namespace

void Malflaeche::Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h,
                           std::ptrdiff_t zeilenSchritt) const {
    Bildmalen(bild, w, h, zeilenSchritt, {0, 0, w, h});
}

void Malflaeche::Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h,
                           std::ptrdiff_t zeilenSchritt, Bildteil teil) const {
    // The part, cut to the image.
    const Ganzzahl xa = std::max<Ganzzahl>(teil.x, 0);
    const Ganzzahl ya = std::max<Ganzzahl>(teil.y, 0);
    const Ganzzahl xe = std::min(summe(teil.x, std::max<Ganzzahl>(teil.w, 0)), w);
    const Ganzzahl ye = std::min(summe(teil.y, std::max<Ganzzahl>(teil.h, 0)), h);
    if (xa >= xe || ya >= ye) return;
    const auto breite = static_cast<std::size_t>(xe - xa);

    auto lock = Sperren();
    const float zoom = Zoom;

    // Every pixel of a column shows the same point column and every pixel of a row the same
    // point row, so the divisions are made once per column and once per row.
    std::vector<std::uint16_t> spalten(breite);
    std::size_t xVon = MatrixBreite, xBis = 0;  // the point columns shown
    bool deckungsgleich = true;                 // pixel column xx shows point column xx
    for (std::size_t i = 0; i < breite; ++i) {
        const Ganzzahl xx = xa + static_cast<Ganzzahl>(i);
        const Ganzzahl x = punktBei(xx, zoom);
        const bool drauf = x >= 0 && x < MatrixBreite;
        spalten[i] = drauf ? static_cast<std::uint16_t>(x) : nebenSpalte;
        if (drauf) {
            xVon = std::min(xVon, static_cast<std::size_t>(x));
            xBis = std::max(xBis, static_cast<std::size_t>(x));
        }
        if (drauf ? x != xx : xx < MatrixBreite) deckungsgleich = false;
    }
    std::vector<std::uint16_t> zeilen(static_cast<std::size_t>(ye - ya));
    std::size_t yVon = MatrixHoehe, yBis = 0;  // the point rows shown
    for (std::size_t j = 0; j < zeilen.size(); ++j) {
        const Ganzzahl y = punktBei(ya + static_cast<Ganzzahl>(j), zoom);
        const bool drauf = y >= 0 && y < MatrixHoehe;
        zeilen[j] = drauf ? static_cast<std::uint16_t>(y) : nebenZeile;
        if (drauf) {
            yVon = std::min(yVon, static_cast<std::size_t>(y));
            yBis = std::max(yBis, static_cast<std::size_t>(y));
        }
    }

    Zeilenbits bits;
    if (xVon <= xBis && yVon <= yBis) bits.fuellen(*Matrix, xVon, xBis, yVon, yBis);
    bits.nebenFuellen();
    // The rest works from the copy of the points: a program task that adds figures meanwhile
    // waits for the copy only, not for the whole image.
    lock.unlock();

    const std::optional<Zeilenplan> plan =
        deckungsgleich ? std::nullopt : std::optional<Zeilenplan>(std::move(spalten));

    std::uint32_t* vorige = nullptr;
    std::uint16_t vorigeZeile = 0;
    for (std::size_t j = 0; j < zeilen.size(); ++j) {
        std::uint32_t* ziel = bild + (ya + static_cast<Ganzzahl>(j)) * zeilenSchritt + xa;
        const std::uint16_t y = zeilen[j];
        if (vorige && y == vorigeZeile) {
            std::memcpy(ziel, vorige, breite * sizeof(std::uint32_t));
            vorige = ziel;
            continue;
        }
        vorige = ziel;
        vorigeZeile = y;
        if (y == 0 || y == MatrixHoehe - 1) {
            fuellen(ziel, breite, schwarz);  // the frame's rows run on across the image
            continue;
        }
        const Zeile zeile = bits.zeile(y);
        if (deckungsgleich) {
            // Eight pixels at a time from a table, from the first whole byte of points on.
            const std::size_t drauf = std::min<std::size_t>(
                breite, static_cast<std::size_t>(std::max<Ganzzahl>(MatrixBreite - xa, 0)));
            std::size_t i = 0;
            const auto x = [&](std::size_t k) { return static_cast<std::size_t>(xa) + k; };
            for (; i < drauf && x(i) % 8 != 0; ++i) ziel[i] = zeile.bit(x(i)) ? schwarz : weiss;
            for (; i + 8 <= drauf; i += 8) {
                std::memcpy(ziel + i, achterpixel.pixel[zeile.byte(x(i) / 8)].data(),
                            8 * sizeof(std::uint32_t));
            }
            for (; i < drauf; ++i) ziel[i] = zeile.bit(x(i)) ? schwarz : weiss;
            fuellen(ziel + i, breite - i, weiss);  // the columns beyond the matrix
            continue;
        }
        plan->malen(zeile, ziel);
    }
}

}  // namespace wirktafel
