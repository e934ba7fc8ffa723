#include "wirktafel/Text.h"

#include <algorithm>
#include <limits>

#include "wirktafel/Portabel.h"

namespace wirktafel {

namespace {

constexpr Ganzzahl groesst = std::numeric_limits<Ganzzahl>::max();

// The extent of anzahl cells a schritt apart, less the space after the last: anzahl * schritt
// - 2, the far side of the box counted from its corner; -1 for no cells. Cannot overflow: a
// count that large does not fit in memory, but the box would end at the range's end anyway.
constexpr Ganzzahl ausdehnung(Ganzzahl anzahl, Ganzzahl schritt) {
    if (anzahl <= 0) return -1;
    if (anzahl > groesst / schritt) return groesst;
    return anzahl * schritt - 2;
}

// Whether wert lies in [anfang, anfang + laenge], exactly: the far end may lie past the end of
// the range, which then ends the box.
constexpr bool imBereich(Ganzzahl wert, Ganzzahl anfang, Ganzzahl laenge) {
    if (laenge < 0 || wert < anfang) return false;
    const std::uint64_t abstand =
        static_cast<std::uint64_t>(wert) - static_cast<std::uint64_t>(anfang);
    return abstand <= static_cast<std::uint64_t>(laenge);
}

// The first of the cells at anfang, anfang + schritt, ... whose breite points reach 0 or
// beyond; anfang itself lies below grenze. Exact, whatever anfang.
constexpr std::uint64_t ersteSichtbare(Ganzzahl anfang, Ganzzahl schritt, Ganzzahl breite) {
    if (anfang > -breite) return 0;
    // -(breite - 1) - anfang is positive and below 2^63, as anfang is at least the smallest
    // value; rounded up to whole steps.
    const auto fehlt = static_cast<std::uint64_t>(differenz(-(breite - 1), anfang));
    const auto s = static_cast<std::uint64_t>(schritt);
    return (fehlt + s - 1) / s;
}

}  // namespace

Text::Text(Ganzzahl x, Ganzzahl y, std::string_view text) : Punkt(x, y), aktuell(lesen(text)) {}

std::shared_ptr<const Text::Inhalt> Text::lesen(std::string_view text) {
    auto neu = std::make_shared<Inhalt>();
    neu->text = std::string(text);
    if (text.empty()) return neu;
    // At most one glyph a byte; the text is taken as it is, so this is what it costs anyway.
    neu->glyphen.reserve(text.size());
    neu->zeilen.push_back(0);
    Ganzzahl spalten = 0;
    const auto zeileEnde = [&] {
        spalten =
            std::max(spalten, static_cast<Ganzzahl>(neu->glyphen.size() - neu->zeilen.back()));
    };
    std::size_t stelle = 0;
    while (stelle < text.size()) {
        const char32_t zeichen = naechstesZeichen(text, stelle);
        if (zeichen == U'\r' && stelle < text.size() && text[stelle] == '\n') continue;
        if (zeichen == U'\n') {
            zeileEnde();
            neu->zeilen.push_back(neu->glyphen.size());
            continue;
        }
        neu->glyphen.push_back(static_cast<std::uint8_t>(glyphennummer(zeichen)));
    }
    zeileEnde();
    neu->spalten = spalten;
    return neu;
}

std::shared_ptr<const Text::Inhalt> Text::inhalt() const {
    const std::lock_guard<std::mutex> lock(sperre);
    return aktuell;
}

void Text::SetText(std::string_view text) {
    auto neu = lesen(text);
    {
        const std::lock_guard<std::mutex> lock(sperre);
        aktuell = std::move(neu);
    }
    // After the change, as for a move: the surfaces' shortcuts see that the text is another.
    detail::geaendert();
}

std::string Text::GetText() const {
    return inhalt()->text;
}

Ganzzahl Text::Spalten() const {
    return inhalt()->spalten;
}

Ganzzahl Text::Zeilen() const {
    return static_cast<Ganzzahl>(inhalt()->zeilen.size());
}

Ganzzahl Text::Breite() const {
    const auto i = inhalt();
    return i->spalten > 0 ? ausdehnung(i->spalten, Zeichenschritt) : -1;
}

Ganzzahl Text::Hoehe() const {
    const auto i = inhalt();
    return i->spalten > 0 ? ausdehnung(static_cast<Ganzzahl>(i->zeilen.size()), Zeilenschritt) : -1;
}

bool Text::IstEnthalten(Ganzzahl x1, Ganzzahl y1) const {
    const auto i = inhalt();
    if (i->spalten == 0) return false;
    return imBereich(x1, GetX(), ausdehnung(i->spalten, Zeichenschritt)) &&
           imBereich(y1, GetY(),
                     ausdehnung(static_cast<Ganzzahl>(i->zeilen.size()), Zeilenschritt));
}

void Text::Zeichnen(Matrix& punkte) const {
    zeichnenBei(punkte, {GetX(), GetY()});
}

void Text::zeichnenBei(Matrix& punkte, detail::Lage l) const {
    // The corner is given once (Zeichnen reads it once) and the text is read once, so that a
    // move or a SetText meanwhile cannot tear the text apart.
    const Ganzzahl x = l.x;
    const Ganzzahl y = l.y;
    const auto i = inhalt();
    if (x >= MatrixBreite || y >= MatrixHoehe) return;
    const auto glyphen = Schriftglyphen();
    const std::size_t zeilen = i->zeilen.size();
    // Only the lines and, in each, the characters whose cells reach the matrix: at most 42
    // lines of 67 characters, however long the text. A cell's corner is computed only for
    // those, where it lies near the matrix and so within the range.
    const std::uint64_t ersteZeile = ersteSichtbare(y, Zeilenschritt, Glyphenhoehe);
    const std::uint64_t ersteSpalte = ersteSichtbare(x, Zeichenschritt, Glyphenbreite);
    for (std::uint64_t z = ersteZeile; z < zeilen; ++z) {
        const Ganzzahl oben = summe(y, produkt(static_cast<Ganzzahl>(z), Zeilenschritt));
        if (oben >= MatrixHoehe) break;
        const std::size_t anfang = i->zeilen[z];
        const std::size_t ende = z + 1 < zeilen ? i->zeilen[z + 1] : i->glyphen.size();
        for (std::uint64_t s = ersteSpalte; s < ende - anfang; ++s) {
            const Ganzzahl links = summe(x, produkt(static_cast<Ganzzahl>(s), Zeichenschritt));
            if (links >= MatrixBreite) break;
            const Glyphe& g = glyphen[i->glyphen[anfang + s]];
            for (Ganzzahl r = 0; r < Glyphenhoehe; ++r) {
                for (Ganzzahl c = 0; c < Glyphenbreite; ++c) {
                    if (g.IstGesetzt(c, r)) punkte.setzePunkt(links + c, oben + r);
                }
            }
        }
    }
}

std::string Text::String() const {
    return "Text: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + GetText();
}

std::shared_ptr<Text> NewText(Ganzzahl x, Ganzzahl y, std::string_view text) {
    return std::make_shared<Text>(x, y, text);
}

// The text's box, which holds every glyph's cell; a text without one draws nothing.
Kasten Text::umrissBei(detail::Lage l) const noexcept {
    const Ganzzahl b = Breite(), h = Hoehe();
    if (b < 0 || h < 0) return {};
    return detail::umrissBis(l.x, l.y, b, h);
}

std::optional<Kasten> Text::trefferkasten() const noexcept {
    // The closed box, whose test is exact and ends at the end of the range; none for a text
    // without a character.
    constexpr Ganzzahl groesst = std::numeric_limits<Ganzzahl>::max();
    const Ganzzahl b = Breite(), h = Hoehe();
    if (b < 0 || h < 0) return Kasten{};
    const Ganzzahl x = GetX(), y = GetY();
    Ganzzahl rechts = 0, unten = 0;
    if (portabel::summeUeberlaeuft(x, b, rechts)) rechts = groesst;
    if (portabel::summeUeberlaeuft(y, h, unten)) unten = groesst;
    return Kasten{x, y, rechts, unten};
}

const detail::Figurform* Text::form() const noexcept {
    return detail::formDerArt(*this, this);
}

}  // namespace wirktafel
