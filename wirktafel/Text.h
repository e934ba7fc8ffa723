#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "wirktafel/Punkt.h"
#include "wirktafel/Schrift.h"

namespace wirktafel {

/// A text on the surface, drawn as points with the board's own font (see Schrift.h): each
/// character in a cell 5 points wide and 11 high, one every 6 points across, one line every 12
/// points down.
///
/// (X, Y) is the top-left corner of the text's box, and so of its first character's cell. The
/// text is UTF-8; a line break ('\n', also as "\r\n") starts a new line at X, so every line
/// break adds a line, an empty one at the end too. Any other character the font lacks (a tab,
/// an emoji) and every byte that is not UTF-8 shows as a hollow box.
///
/// The box covers 6 * Spalten() - 1 columns and 12 * Zeilen() - 1 rows: every cell of the
/// longest line and of every line, up to the cells' edges. It is also where the text is hit, so
/// that a movable text can be taken anywhere on it, also between the letters. A text without a
/// character (empty, or line breaks only) has no box and is hit nowhere.
///
/// Drawing takes time in proportion to the characters that lie on the matrix, whatever the text's
/// length; a new text is read once, in time in proportion to its length.
class Text : public Punkt {
public:
    /// A text whose box has its top-left corner at (x, y).
    Text(Ganzzahl x, Ganzzahl y, std::string_view text);

    /// Replaces the text; the position stays. Shows at the next full redraw (NeuZeichen), as a
    /// move does. Safe while the window draws the figure.
    void SetText(std::string_view text);
    /// The text as it was given.
    [[nodiscard]] std::string GetText() const;

    /// The characters of the longest line (a character of several bytes counts once).
    [[nodiscard]] Ganzzahl Spalten() const;
    /// The number of lines: the line breaks and one; 0 for the empty text.
    [[nodiscard]] Ganzzahl Zeilen() const;
    /// The extent of the box, as for a Rechteck: its opposite corner is (X + Breite(),
    /// Y + Hoehe()); both are -1 for a text without a box.
    [[nodiscard]] Ganzzahl Breite() const;
    [[nodiscard]] Ganzzahl Hoehe() const;

    /// True inside the text's closed box, between the letters too. Exact for any position: the
    /// box ends at the end of the 64-bit range instead of wrapping around.
    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override;
    /// Sets the points of the characters' glyphs; only the characters whose cells reach the
    /// matrix are visited.
    void Zeichnen(Matrix& punkte) const override;
    /// "Text: X Y " and the text.
    [[nodiscard]] std::string String() const override;

private:
    // A text read into glyphs once, shared by the drawings that use it: a SetText while the
    // window draws leaves the drawing with the text it began with.
    struct Inhalt {
        std::string text;
        std::vector<std::uint8_t> glyphen;  // numbers in Schriftglyphen, line after line
        std::vector<std::size_t> zeilen;    // where in glyphen each line begins
        Ganzzahl spalten = 0;
    };
    [[nodiscard]] static std::shared_ptr<const Inhalt> lesen(std::string_view text);
    [[nodiscard]] std::shared_ptr<const Inhalt> inhalt() const;

    mutable std::mutex sperre;
    std::shared_ptr<const Inhalt> aktuell;

protected:
    // The shape (see Figurform).
    void zeichnenBei(Matrix& punkte, detail::Lage l) const override;
    [[nodiscard]] Kasten umrissBei(detail::Lage l) const noexcept override;
    [[nodiscard]] std::optional<Kasten> trefferkasten() const noexcept override;

private:
    [[nodiscard]] const detail::Figurform* form() const noexcept override;
};

/// A new text whose box has its top-left corner at (x, y).
[[nodiscard]] std::shared_ptr<Text> NewText(Ganzzahl x, Ganzzahl y, std::string_view text);

}  // namespace wirktafel
