#pragma once

// The board's own bitmap font, with which text figures (Text) draw their characters as points of
// the matrix, and the reading of UTF-8 that turns a program's text into characters.
//
// Every glyph sits in a cell 5 points wide and 11 high; a character's top-left corner is the
// top-left corner of its cell. Capitals and digits stand in the rows 2 to 8, small letters in
// the rows 4 to 8 (their ascenders from row 2), and the baseline is row 8; descenders (g, j, p,
// q, y) reach down to row 10, the dots of Ä, Ö and Ü lie in row 0. Characters follow each other
// every 6 points, lines every 12, so one point of space stays between two cells either way: on
// the 400 by 500 surface 66 characters fit across and 41 lines down.
//
// The font holds the printable ASCII characters (32 to 126), Ä Ö Ü ä ö ü ß, and a hollow box
// that stands for every other character and for bytes that are not UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "wirktafel/Ganzzahl.h"

namespace wirktafel {

/// The width of a glyph's cell in points.
inline constexpr Ganzzahl Glyphenbreite = 5;
/// The height of a glyph's cell in points.
inline constexpr Ganzzahl Glyphenhoehe = 11;
/// From one character's cell to the next one's, across: the cell and one point of space.
inline constexpr Ganzzahl Zeichenschritt = 6;
/// From one line's cells to the next one's, down: the cell and one point of space.
inline constexpr Ganzzahl Zeilenschritt = 12;

/// One character of the font: its rows from the top, and in each row bit 4 (16) for the left
/// column down to bit 0 for the right one.
struct Glyphe {
    char32_t Zeichen;
    std::array<std::uint8_t, Glyphenhoehe> Zeilen;

    /// Whether the point (spalte, zeile) of the cell is set; false outside the cell.
    [[nodiscard]] constexpr bool IstGesetzt(Ganzzahl spalte, Ganzzahl zeile) const noexcept {
        if (spalte < 0 || spalte >= Glyphenbreite || zeile < 0 || zeile >= Glyphenhoehe)
            return false;
        const unsigned bit = static_cast<unsigned>(Glyphenbreite - 1 - spalte);
        return ((Zeilen[static_cast<std::size_t>(zeile)] >> bit) & 1U) != 0;
    }
};

/// Every glyph of the font, the ASCII characters 32 to 126 first, in their order; the last one
/// is the replacement box.
[[nodiscard]] std::span<const Glyphe> Schriftglyphen() noexcept;

/// The character that stands for any the font lacks and for bytes that are not UTF-8.
inline constexpr char32_t Ersatzzeichen = U'\uFFFD';

/// The number in Schriftglyphen of the glyph that shows the character zeichen: its own, or the
/// replacement box's for one the font lacks.
[[nodiscard]] std::size_t glyphennummer(char32_t zeichen) noexcept;

/// The character of text that begins at stelle, and stelle moved past it; stelle must lie below
/// text.size(). Bytes that are not UTF-8 read as Ersatzzeichen: a byte that cannot begin a
/// character alone, and a character cut short (by its end, or by a byte that cannot continue
/// it) up to the byte that breaks it, which is then read anew. Overlong forms, surrogates and
/// values above U+10FFFF are not UTF-8 either. Never reads past the end of text.
[[nodiscard]] char32_t naechstesZeichen(std::string_view text, std::size_t& stelle) noexcept;

}  // namespace wirktafel
