/*
 * Checks the way from bytes to drawable characters: the glyph table, the lookup into it and the
 * UTF-8 reader. glyphennummer turns a character into an index into Schriftglyphen(), whose last
 * entry is the box for whatever has no glyph of its own. The reader is driven by lesen, which
 * hands the same position to naechstesZeichen again and again until the bytes are used up. Broken
 * input comes out as Ersatzzeichen, which the lookup in turn sends to the box. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "wirktafel/Schrift.h"

namespace wirktafel {
namespace {

std::string zeichenname(char32_t z) {
    return "U+" + std::to_string(static_cast<unsigned long>(z));
}

TEST(Schrift, EveryGlyphFitsItsCellShowsSomethingAndDiffersFromEveryOther) {
    const auto glyphen = Schriftglyphen();
    // Holds the row patterns seen so far; insert reports false for a pattern already present,
    // which compares each glyph with all earlier ones.
    std::set<std::vector<std::uint8_t>> bilder;
    for (const Glyphe& g : glyphen) {
        SCOPED_TRACE(zeichenname(g.Zeichen));
        bool etwas = false;
        for (const std::uint8_t zeile : g.Zeilen) {
            // A row is a bit pattern, one bit per column, so a value from 1 << Glyphenbreite
            // upwards would have a bit outside the cell.
            EXPECT_LT(zeile, 1U << Glyphenbreite) << "a row wider than the cell";
            etwas = etwas || zeile != 0;
        }
        EXPECT_EQ(etwas, g.Zeichen != U' ') << "only the space is empty";
        // Every glyph leaves the space between cells free by being 5 wide; none but the
        // replacement box looks like it, or any other.
        EXPECT_TRUE(bilder.insert({g.Zeilen.begin(), g.Zeilen.end()}).second)
            << "looks like another glyph";
    }
}

TEST(Schrift, HoldsPrintableAsciiAndTheGermanLettersAndABoxForTheRest) {
    const auto glyphen = Schriftglyphen();
    const std::size_t box = glyphen.size() - 1;
    EXPECT_EQ(glyphen[box].Zeichen, Ersatzzeichen);
    std::vector<char32_t> eigene;
    for (char32_t z = 32; z < 127; ++z) eigene.push_back(z);
    for (char32_t z : {U'\u00C4', U'\u00D6', U'\u00DC', U'\u00E4', U'\u00F6', U'\u00FC', U'\u00DF'})
        eigene.push_back(z);
    for (const char32_t z : eigene) {
        SCOPED_TRACE(zeichenname(z));
        const std::size_t i = glyphennummer(z);
        // Asserted, because i is used as an index next. An i equal to box would mean that the
        // character has no glyph of its own.
        ASSERT_LT(i, box);
        EXPECT_EQ(glyphen[i].Zeichen, z);
    }
    // Control characters, letters outside the set and even 0x110000, one past the last Unicode
    // code point, must yield the box and not an index beyond the table.
    for (const char32_t z : {U'\0', U'\t', U'\n', U'\x7F', U'\u00E9', U'\u20AC', U'\U0001F600',
                             Ersatzzeichen, char32_t{0x110000}}) {
        EXPECT_EQ(glyphennummer(z), box) << zeichenname(z);
    }
}

TEST(Schrift, GlyphPointsReadRowsFromTheTopAndColumnsFromTheLeft) {
    // 'L': the left column from row 2 to row 8 and the bottom row across; nothing outside the
    // cell, whatever the coordinates.
    const Glyphe& l = Schriftglyphen()[glyphennummer(U'L')];
    // Both loops run one step past the cell on each side, so IstGesetzt is also asked about
    // coordinates it must answer with false.
    for (Ganzzahl z = -1; z <= Glyphenhoehe; ++z) {
        for (Ganzzahl s = -1; s <= Glyphenbreite; ++s) {
            // s is the column and z the row: (0, 2) and (4, 8) are set, (0, 1) and (5, 8) are not.
            const bool soll = (s == 0 && z >= 2 && z <= 8) || (z == 8 && s >= 0 && s < 5);
            EXPECT_EQ(l.IstGesetzt(s, z), soll) << s << ", " << z;
        }
    }
}

// The characters of bytes, read by naechstesZeichen from a buffer exactly as long as the bytes,
// so that a read past the end shows under the address sanitizer.
std::u32string lesen(std::string_view bytes) {
    auto puffer = std::make_unique<char[]>(bytes.size());
    // An empty view may have a null data(), which memcpy must not be given even for a length of 0.
    if (!bytes.empty()) std::memcpy(puffer.get(), bytes.data(), bytes.size());
    const std::string_view text(puffer.get(), bytes.size());
    std::u32string zeichen;
    for (std::size_t stelle = 0; stelle < text.size();) {
        const std::size_t vorher = stelle;
        zeichen += naechstesZeichen(text, stelle);
        // Each call must move stelle forward, but not past the end. Without the break, a reader
        // that stood still would keep this loop running for ever.
        if (stelle <= vorher || stelle > text.size()) {
            ADD_FAILURE() << "stelle moved from " << vorher << " to " << stelle;
            break;
        }
    }
    return zeichen;
}

TEST(Schrift, ReadsUtf8AndEveryBrokenSequenceAsOneReplacementEach) {
    constexpr char32_t E = Ersatzzeichen;
    struct Fall {
        const char* was;
        // A std::string, so that a row can hold a NUL byte; that row gives its length explicitly.
        std::string bytes;
        std::u32string zeichen;
    };
    // A beginning that could still become a valid character counts as one error, and reading
    // resumes at the byte that broke it. So E2 82 at the end gives one replacement, but E0 80 AF
    // gives three: 80 may not follow E0, which leaves E0 alone and then two stray continuation
    // bytes.
    const Fall faelle[] = {
        {"ASCII", "Hi!", U"Hi!"},
        {"a NUL inside", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"two bytes", "\xC3\x84\xC3\x9F", U"\u00C4\u00DF"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"the largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a lone continuation byte", "a\x80z", {U'a', E, U'z'}},
        {"bytes that never start one", "\xC0\xC1\xF5\xFF", {E, E, E, E}},
        {"cut short by the end, two", "A\xC3", {U'A', E}},
        {"cut short by the end, three", "\xE2\x82", {E}},
        {"cut short by the end, four", "\xF0\x9F\x98", {E}},
        {"cut short by a letter, read anew", "\xE2\x82Q", {E, U'Q'}},
        {"cut short by another start", "\xC3\xC3\x84", {E, U'\u00C4'}},
        {"overlong two bytes", "\xC0\xAF", {E, E}},
        {"overlong three bytes", "\xE0\x80\xAF", {E, E, E}},
        {"a surrogate", "\xED\xA0\x80", {E, E, E}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {E, E, E, E}},
        {"the smallest of three bytes", "\xE0\xA0\x80", U"\u0800"},
        {"just below the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(lesen(f.bytes), f.zeichen) << f.was;
    }
}

}  // namespace
}  // namespace wirktafel
