// The surface image: what the pixel function gives for every pixel of an image or of a part of
// it, made from the matrix's points eight pixels at a time instead of one call per pixel.
//
// Every pixel of a column shows the same point column and every pixel of a row the same point
// row. So the image is made in two steps: first, under the surface's lock, the points that the
// pixel columns show are copied as bits, one bit per pixel column and point row, eight columns
// of sixteen rows at a time in a vector (32 rows where the processor has AVX2); then, without
// the lock, every row of the image is made from its point row's bits, eight pixels per byte from
// a table (32 bytes in one move where the processor has AVX2; which code runs is chosen when the
// program runs), and every image row that shows the same point row as the one above is a copy of
// it. Rows off the matrix, and point rows as blank as they are, are white but for the frame's
// columns: when the rows lie together, a run of them is filled in one memset. Which point each
// pixel column and row shows is kept from one image to the next of the same zoom and size.
// Everything but the AVX2 code is plain C++ or GCC's and Clang's vectors, which every processor
// they build for has; other compilers take the word-wide fallback. A build with WIRKTAFEL_OHNE_AVX2
// leaves the AVX2 code out, so that the rest is tested on machines that have AVX2 too.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "wirktafel/Bildzeilen.h"
#include "wirktafel/Portabel.h"

#if defined(__x86_64__) && WIRKTAFEL_GNU && !WIRKTAFEL_OHNE_AVX2
#define WIRKTAFEL_MIT_AVX2 1
#include <immintrin.h>
#else
#define WIRKTAFEL_MIT_AVX2 0
#endif

#include "wirktafel/Malflaeche.h"

namespace wirktafel {

namespace {

constexpr std::uint32_t schwarz = 0xff000000u;
constexpr std::uint32_t weiss = 0xffffffffu;

// Stands for every point column, or row, off the matrix: they all look alike.
constexpr std::uint16_t nebenSpalte = MatrixBreite;
constexpr std::uint16_t nebenZeile = MatrixHoehe;

// The point that image pixel wert shows, of grenze points: divided in 32-bit float and truncated
// toward zero, as the pixel function does (NaN giving 0); aus for a point off the matrix. Written
// without the general truncation's branches, so that the compiler can divide several at once.
std::uint16_t punktBei(Ganzzahl wert, float zoom, float grenze, std::uint16_t aus) {
    const float q = static_cast<float>(wert) / zoom;
    if (q != q) return 0;  // NaN
    // From -1 exclusive up the quotient truncates to 0 and on, as its own conversion does.
    return q > -1.0f && q < grenze ? static_cast<std::uint16_t>(static_cast<int>(q)) : aus;
}

// Where the pixels von to bis - 1 of one axis of an image fall at one zoom: the point each shows
// and what the image needs to know of them. The window makes image after image at one zoom and
// of one size, so each thread keeps the last one it made of each axis and makes it anew only
// when the zoom or the pixels differ.
struct Achse {
    bool gilt = false;           // false while it is made, in case an allocation fails on the way
    std::uint32_t zoomBits = 0;  // the zoom as bits: NaN equals itself, -0 differs from 0
    Ganzzahl von = 0, bis = 0;
    std::vector<std::uint16_t> punkte;  // per pixel its point, grenze for a point off the matrix
    std::size_t ende = 0;               // from here on every pixel lies beyond the matrix
    std::size_t kleinster = 0, groesster = 0;  // the points shown; kleinster > groesster: none
    std::vector<std::size_t> rahmen;  // the pixels before ende that show point 0 or grenze - 1
};

// Gives a vector back the memory of a far larger one it held before, so that one huge image
// does not leave its axes' memory with the thread for good.
template <typename T>
void nichtZuGross(std::vector<T>& v) {
    if (v.capacity() > 2 * v.size() + 1024) v.shrink_to_fit();
}

const Achse& achseVon(Achse& achse, Ganzzahl von, Ganzzahl bis, float zoom, std::uint16_t grenze) {
    std::uint32_t zoomBits = 0;
    std::memcpy(&zoomBits, &zoom, sizeof zoomBits);
    const auto pixel = static_cast<std::size_t>(bis - von);
    if (achse.gilt && achse.zoomBits == zoomBits && achse.von == von && achse.bis == bis)
        return achse;
    achse.gilt = false;
    achse.punkte.resize(pixel);
    nichtZuGross(achse.punkte);
    for (std::size_t i = 0; i < pixel; ++i)
        achse.punkte[i] = punktBei(von + static_cast<Ganzzahl>(i), zoom, grenze, grenze);
    achse.ende = pixel;
    while (achse.ende > 0 && achse.punkte[achse.ende - 1] == grenze) --achse.ende;
    achse.kleinster = grenze;
    achse.groesster = 0;
    achse.rahmen.clear();
    for (std::size_t i = 0; i < achse.ende; ++i) {
        const std::uint16_t punkt = achse.punkte[i];
        if (punkt == grenze) continue;
        achse.kleinster = std::min<std::size_t>(achse.kleinster, punkt);
        achse.groesster = std::max<std::size_t>(achse.groesster, punkt);
        if (punkt == 0 || punkt == grenze - 1) achse.rahmen.push_back(i);
    }
    nichtZuGross(achse.rahmen);
    achse.zoomBits = zoomBits;
    achse.von = von;
    achse.bis = bis;
    achse.gilt = true;
    return achse;
}

thread_local Achse spaltenAchse;
thread_local Achse zeilenAchse;

#if WIRKTAFEL_MIT_AVX2
// Whether this processor has AVX2's 32-byte vectors (the system keeping their registers), asked
// once.
bool hatAvx2() {
    static const bool ja = [] {
        __builtin_cpu_init();  // in case an image is made before the program's constructors ran
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return ja;
}
#endif

// The eight pixels that each value of a byte of pixel bits stands for, lowest bit first.
struct alignas(32) Achterpixel {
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

// Columns of one byte per point row, 0 or 1, like a column of Punkte: for pixel columns that
// show a column off the matrix (all clear) and for the frame's columns 0 and 399 (all black).
// One more byte than the matrix has rows, so that the last eight rows read as a word.
struct Festspalten {
    std::array<std::uint8_t, MatrixHoehe + 8> leer{};
    std::array<std::uint8_t, MatrixHoehe + 8> voll{};
    constexpr Festspalten() {
        for (auto& punkt : voll) punkt = 1;
    }
};
constexpr Festspalten festspalten;

#if WIRKTAFEL_GNU
// GCC's and Clang's vectors of 16 and 32 bytes, as bytes and as words of two bytes. (Spelled
// out for each size: GCC takes no vector size that depends on a template's parameter.)
template <std::size_t bytes>
struct Vektor;
template <>
struct Vektor<16> {
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Worte = std::uint16_t __attribute__((vector_size(16)));
};
template <>
struct Vektor<32> {
    using Bytes = std::uint8_t __attribute__((vector_size(32)));
    using Worte = std::uint16_t __attribute__((vector_size(32)));
};
#endif

// The pixel bits of a part: bit k of byte g of row y is the colour (1 for black) of pixel column
// 8g + k of the part in an image row that shows point row y; row nebenZeile stands for the rows
// off the matrix. The bytes are kept by groups of eight pixel columns (all rows of group g, then
// those of g + 1), so that the rows of a group are written as one word or vector.
class Pixelbits {
public:
    // Bytes from one group to the next: the 500 rows, the one off the matrix, and room, but not a
    // multiple of the page size's eighth, so that a row's bytes do not all fall into the same few
    // sets of the processor's cache.
    static constexpr std::size_t schritt = detail::BitgruppenSchritt;
    static_assert(schritt > MatrixHoehe);

    // pixelspalten: how many pixel columns the bits are for.
    explicit Pixelbits(std::size_t pixelspalten)
        : gruppen((pixelspalten + 7) / 8), bytes(new std::uint8_t[gruppen * schritt]) {}

    // Fills rows yVon to yBis (both on the matrix) from the matrix's points, after nebenFuellen.
    // spalten: the point column of each pixel column, nebenSpalte off the matrix.
    void fuellen(const Matrix& m, std::span<const std::uint16_t> spalten, std::size_t yVon,
                 std::size_t yBis) {
        std::vector<const std::uint8_t*> quelle(gruppen * 8, festspalten.leer.data());
        for (std::size_t i = 0; i < spalten.size(); ++i) quelle[i] = spalteVon(m, spalten[i]);
#if WIRKTAFEL_MIT_AVX2
        if (hatAvx2()) {
            gruppenFuellenAvx2(quelle, yVon, yBis);
            return;
        }
#endif
        gruppenFuellen<16>(quelle, yVon, yBis);
    }

    // The row that stands for the rows off the matrix: only the frame's columns are black.
    // rahmen: the pixel columns that show them.
    void nebenFuellen(const std::vector<std::size_t>& rahmen) {
        for (std::size_t g = 0; g < gruppen; ++g) bytes[g * schritt + nebenZeile] = 0;
        for (const std::size_t i : rahmen)
            bytes[i / 8 * schritt + nebenZeile] |= static_cast<std::uint8_t>(1u << (i % 8));
    }

    // Whether point row y (filled, on the matrix) looks like the rows off the matrix: white but
    // for the frame's columns.
    [[nodiscard]] bool wieNeben(std::size_t y) const {
        return anders[y] == 0;
    }

    // The bits of row y: group g's byte is zeile(y)[g * schritt].
    [[nodiscard]] const std::uint8_t* zeile(std::size_t y) const {
        return &bytes[y];
    }

private:
    using Acht = std::array<const std::uint8_t*, 8>;

    // The groups' rows yVon to yBis from the columns in quelle, eight per group: block rows at
    // a time in a vector of block bytes where the compiler has such vectors, eight at a time
    // in a word for the rest.
    template <std::size_t block>
    [[gnu::always_inline]] inline void gruppenFuellen(
        const std::vector<const std::uint8_t*>& quelle, std::size_t yVon, std::size_t yBis) {
        for (std::size_t g = 0; g < gruppen; ++g) {
            const Acht acht{quelle[g * 8],     quelle[g * 8 + 1], quelle[g * 8 + 2],
                            quelle[g * 8 + 3], quelle[g * 8 + 4], quelle[g * 8 + 5],
                            quelle[g * 8 + 6], quelle[g * 8 + 7]};
            std::uint8_t* ziel = &bytes[g * schritt];
            const std::uint8_t neben = ziel[nebenZeile];
            std::size_t y = yVon / 8 * 8;
#if WIRKTAFEL_GNU
            for (; y + block <= MatrixHoehe && y <= yBis; y += block)
                blockZeilen<block>(acht, y, ziel, neben);
#endif
            for (; y <= yBis; y += 8) {
                // The last block has 500 % 8 = 4 rows; the read must not run past the matrix.
                if (y + 8 <= MatrixHoehe) {
                    achtZeilen<8>(acht, y, ziel, neben);
                } else {
                    achtZeilen<MatrixHoehe % 8>(acht, y, ziel, neben);
                }
            }
        }
    }
#if WIRKTAFEL_MIT_AVX2
    // The same with AVX2's 32-byte vectors: 32 rows at a time.
    __attribute__((target("avx2"))) void gruppenFuellenAvx2(
        const std::vector<const std::uint8_t*>& quelle, std::size_t yVon, std::size_t yBis) {
        gruppenFuellen<32>(quelle, yVon, yBis);
    }
#endif

    static const std::uint8_t* spalteVon(const Matrix& m, std::uint16_t spalte) {
        if (spalte == nebenSpalte) return festspalten.leer.data();
        if (spalte == 0 || spalte == MatrixBreite - 1) return festspalten.voll.data();
        return reinterpret_cast<const std::uint8_t*>(&m.Punkte[spalte][0]);
    }

    // Rows y to y + zeilen - 1 of a group whose columns start at acht[0] to acht[7]. A column
    // is bytes that follow each other, one per point, 0 or 1, read as one word; shifted by the
    // column's place in the group and or-ed together, the eight columns give eight rows of
    // eight bits at once. Each row's difference from the row off the matrix (neben, in this
    // group) is or-ed into anders.
    template <std::size_t zeilen>
    void achtZeilen(const Acht& acht, std::size_t y, std::uint8_t* ziel, std::uint8_t neben) {
        const auto spalte = [&](std::size_t k) {
            std::uint64_t wort = 0;
            std::memcpy(&wort, acht[k] + y, zeilen);
            return wort << k;
        };
        const std::uint64_t bits = ((spalte(0) | spalte(1)) | (spalte(2) | spalte(3))) |
                                   ((spalte(4) | spalte(5)) | (spalte(6) | spalte(7)));
        // The word's bytes in memory order are the rows, as they were the points.
        std::memcpy(ziel + y, &bits, zeilen);
        std::uint64_t verschieden = 0;
        std::memcpy(&verschieden, &anders[y], zeilen);
        verschieden |= bits ^ (neben * 0x0101010101010101u);
        std::memcpy(&anders[y], &verschieden, zeilen);
    }

#if WIRKTAFEL_GNU
    // The same for block rows at once, in a vector of block bytes (GCC and Clang make it SSE2
    // or AVX2 on x86-64 and NEON on ARM).
    template <std::size_t block>
    [[gnu::always_inline]] inline void blockZeilen(const Acht& acht, std::size_t y,
                                                   std::uint8_t* ziel, std::uint8_t neben) {
        using Block = typename Vektor<block>::Bytes;
        using Worte = typename Vektor<block>::Worte;
        static_assert(sizeof(Block) == block && sizeof(Worte) == block);
        // Shifted as words of two bytes, one instruction each (processors shift no single
        // bytes): every byte is 0 or 1, so no bit moves on into the next byte.
        Worte woerter{};
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) {
            Worte spalte;
            std::memcpy(&spalte, acht[k] + y, sizeof spalte);
            woerter |= spalte << static_cast<std::uint16_t>(k);
        }
        Block bits;
        std::memcpy(&bits, &woerter, sizeof bits);
        std::memcpy(ziel + y, &bits, sizeof bits);
        Block verschieden;
        std::memcpy(&verschieden, &anders[y], sizeof verschieden);
        verschieden |= bits ^ neben;
        std::memcpy(&anders[y], &verschieden, sizeof verschieden);
    }
#endif

    std::size_t gruppen;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::array<std::uint8_t, schritt> anders{};  // per point row: not 0 where it differs
};

// The pixels of groups 0 to gruppen - 1 of a row from its bits (bits[g * Pixelbits::schritt] is
// group g's), eight from the table per byte.
void zeileEinfach(std::uint32_t* ziel, const std::uint8_t* bits, std::size_t gruppen) {
#pragma GCC unroll 4
    for (std::size_t g = 0; g < gruppen; ++g) {
        std::memcpy(ziel + g * 8, achterpixel.pixel[bits[g * Pixelbits::schritt]].data(),
                    8 * sizeof(std::uint32_t));
    }
}
#if WIRKTAFEL_MIT_AVX2
// The same in one 32-byte move per group (GCC makes two of 16 bytes of a 32-byte memcpy).
__attribute__((target("avx2"))) void zeileAvx2(std::uint32_t* ziel, const std::uint8_t* bits,
                                               std::size_t gruppen) {
#pragma GCC unroll 4
    for (std::size_t g = 0; g < gruppen; ++g) {
        const __m256i acht = _mm256_load_si256(reinterpret_cast<const __m256i*>(
            achterpixel.pixel[bits[g * Pixelbits::schritt]].data()));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(ziel + g * 8), acht);
    }
}
#endif

}  // namespace

detail::Zeilenmacher detail::zeilenmacher() {
#if WIRKTAFEL_MIT_AVX2
    return hatAvx2() ? zeileAvx2 : zeileEinfach;
#else
    return zeileEinfach;
#endif
}

void Malflaeche::Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h,
                           std::ptrdiff_t zeilenSchritt) const {
    Bildmalen(bild, w, h, zeilenSchritt, {0, 0, w - 1, h - 1});
}

void Malflaeche::Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h,
                           std::ptrdiff_t zeilenSchritt, Kasten teil) const {
    // The part, cut to the image: from xa to before xe, from ya to before ye.
    if (teil.leer()) return;
    const Ganzzahl xa = std::max<Ganzzahl>(teil.x0, 0);
    const Ganzzahl ya = std::max<Ganzzahl>(teil.y0, 0);
    const Ganzzahl xe = teil.x1 < w ? teil.x1 + 1 : w;
    const Ganzzahl ye = teil.y1 < h ? teil.y1 + 1 : h;
    if (xa >= xe || ya >= ye) return;

    auto lock = ansehen();
    const float zoom = Zoom;
    // The columns beyond the matrix's right edge are left out of the bits and filled in one go.
    const Achse& quer = achseVon(spaltenAchse, xa, xe, zoom, nebenSpalte);
    const Achse& hoch = achseVon(zeilenAchse, ya, ye, zoom, nebenZeile);
    const std::span<const std::uint16_t> spalten(quer.punkte.data(), quer.ende);
    const std::vector<std::uint16_t>& zeilen = hoch.punkte;

    Pixelbits bits(spalten.size());
    bits.nebenFuellen(quer.rahmen);
    if (hoch.kleinster <= hoch.groesster)
        bits.fuellen(*Matrix, spalten, hoch.kleinster, hoch.groesster);
    // The rest works from the copy of the points: a program task that adds figures meanwhile
    // waits for the copy only, not for the whole image.
    lock.unlock();

    const std::size_t breite = quer.punkte.size();
    const std::size_t ende = quer.ende;
    const auto zeileBei = [&](std::size_t j) {
        return bild + (ya + static_cast<Ganzzahl>(j)) * zeilenSchritt + xa;
    };
    const std::size_t gruppen = ende / 8;  // whole groups of eight before the end
    const detail::Zeilenmacher machen = detail::zeilenmacher();
    // The point row that image row j is made from: point rows that look like the rows off the
    // matrix (blank ones, as most are on a new board) are made as those are.
    const auto vorlage = [&](std::size_t j) {
        const std::uint16_t punkt = zeilen[j];
        return punkt != 0 && punkt != MatrixHoehe - 1 && punkt != nebenZeile && bits.wieNeben(punkt)
                   ? nebenZeile
                   : punkt;
    };
    // Runs of image rows made from the same point row: the first made, the others copies.
    for (std::size_t j = 0, bis = 0; j < zeilen.size(); j = bis) {
        const std::uint16_t punkt = vorlage(j);
        for (bis = j + 1; bis < zeilen.size() && vorlage(bis) == punkt;) ++bis;
        std::uint32_t* ziel = zeileBei(j);
        if (punkt == nebenZeile) {
            // White but for the frame's columns; rows that lie together in one go.
            if (zeilenSchritt == static_cast<std::ptrdiff_t>(breite)) {
                fuellen(ziel, (bis - j) * breite, weiss);
            } else {
                for (std::size_t k = j; k < bis; ++k) fuellen(zeileBei(k), breite, weiss);
            }
            for (std::size_t k = j; k < bis; ++k) {
                std::uint32_t* zeile = zeileBei(k);
                for (const std::size_t i : quer.rahmen) zeile[i] = schwarz;
            }
            continue;
        }
        if (punkt == 0 || punkt == MatrixHoehe - 1) {
            fuellen(ziel, breite, schwarz);  // the frame's rows run on across the image
        } else {
            const std::uint8_t* zeilenbits = bits.zeile(punkt);
            machen(ziel, zeilenbits, gruppen);
            for (std::size_t i = gruppen * 8; i < ende; ++i) {
                ziel[i] =
                    (zeilenbits[gruppen * Pixelbits::schritt] >> (i % 8)) & 1 ? schwarz : weiss;
            }
            if (ende < breite) fuellen(ziel + ende, breite - ende, weiss);  // beyond the matrix
        }
        for (std::size_t k = j + 1; k < bis; ++k)
            std::memcpy(zeileBei(k), ziel, breite * sizeof(std::uint32_t));
    }
}

}  // namespace wirktafel
