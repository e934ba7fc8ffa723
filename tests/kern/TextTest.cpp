#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Eingabeprotokoll.h"
#include "Punktmengen.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Text.h"

namespace wirktafel {
namespace {

constexpr Ganzzahl kleinst = std::numeric_limits<Ganzzahl>::min();
constexpr Ganzzahl groesst = std::numeric_limits<Ganzzahl>::max();

// The points of m from (0, 0) to (breite - 1, hoehe - 1) as rows of '#' and '.'.
std::vector<std::string> ausschnitt(const Matrix& m, Ganzzahl breite, Ganzzahl hoehe) {
    std::vector<std::string> zeilen;
    for (Ganzzahl y = 0; y < hoehe; ++y) {
        std::string zeile;
        for (Ganzzahl x = 0; x < breite; ++x) zeile += m.IstGesetzt(x, y) ? '#' : '.';
        zeilen.push_back(zeile);
    }
    return zeilen;
}

std::vector<std::string> bild(const Text& text, Ganzzahl breite, Ganzzahl hoehe) {
    auto m = NewMatrix();
    text.Zeichnen(*m);
    return ausschnitt(*m, breite, hoehe);
}

// lagen moved by (dx, dy).
Lagen verschoben(const Lagen& lagen, Ganzzahl dx, Ganzzahl dy) {
    Lagen neu;
    for (const auto& [x, y] : lagen) neu.insert({x + dx, y + dy});
    return neu;
}

TEST(Text, DrawsItsGlyphsPointForPointFromTheCornerOfItsBox) {
    // Two letters one cell apart, the capital from row 2 of its cell, the dot of the i above
    // its stem; nothing drawn outside the cells.
    const std::vector<std::string> hi = {
        "..............",  // y 0
        "..............",  //
        "..............",  //
        "..............",  // y 3: the top of the cells
        "..............",  //
        "..#...#...#...",  // y 5: row 2 of the cells
        "..#...#.......",  //
        "..#...#..##...",  //
        "..#####...#...",  //
        "..#...#...#...",  //
        "..#...#...#...",  //
        "..#...#..###..",  // y 11: the baseline
        "..............",  //
        "..............",  // y 13: the bottom of the cells
        "..............",  //
    };
    EXPECT_EQ(bild(Text(2, 3, "Hi"), 14, 15), hi);

    // The dots of a capital umlaut in the cell's top row; a line break starts the next line
    // 12 points down at the same x; a byte that is not UTF-8 shows as the box.
    const std::vector<std::string> umlaut = {
        "..#.#..",  // y 0: the dots
        ".......",  //
        "..###..",  //
        ".#...#.",  //
        ".#...#.",  //
        ".#####.",  //
        ".#...#.",  //
        ".#...#.",  //
        ".#...#.",  // y 8
        ".......",  //
        ".......",  //
        ".......",  //
        ".......",  // y 12: the second line's cells
        ".......",  //
        ".#####.",  //
        ".#...#.",  //
        ".#...#.",  //
        ".#...#.",  //
        ".#...#.",  //
        ".#...#.",  //
        ".#####.",  // y 20
        ".......",  //
        ".......",  //
        ".......",  //
    };
    EXPECT_EQ(bild(Text(1, 0, "\xC3\x84\n\xFF"), 7, 24), umlaut);
}

TEST(Text, CharactersFollowEverySixPointsAndLinesEveryTwelve) {
    // Whatever the characters, each one's points are its glyph's at its cell.
    const Text text(30, 40, "ab\nc\xC3\xBC?");
    const auto glyphen = Schriftglyphen();
    const struct {
        char32_t zeichen;
        Ganzzahl x, y;
    } zellen[] = {
        {U'a', 30, 40}, {U'b', 36, 40}, {U'c', 30, 52}, {U'\u00FC', 36, 52}, {U'?', 42, 52}};
    Lagen soll;
    for (const auto& z : zellen) {
        const Glyphe& g = glyphen[glyphennummer(z.zeichen)];
        for (Ganzzahl r = 0; r < Glyphenhoehe; ++r)
            for (Ganzzahl s = 0; s < Glyphenbreite; ++s)
                if (g.IstGesetzt(s, r)) soll.insert({z.x + s, z.y + r});
    }
    EXPECT_EQ(gezeichnet(text), soll);
}

TEST(Text, ItsBoxCoversEveryCellAndIsWhereItIsHit) {
    struct Fall {
        const char* text;
        Ganzzahl spalten, zeilen, breite, hoehe;
    };
    const Fall faelle[] = {
        {"Hi", 2, 1, 10, 10},
        {"ab\ncde", 3, 2, 16, 22},
        {"\xC3\x84\xC3\xA4\xC3\x9F", 3, 1, 16, 10},  // a character of two bytes counts once
        {"a\r\nb", 1, 2, 4, 22},                     // "\r\n" is one line break
        {"a\rb", 3, 1, 16, 10},                      // a lone '\r' is a character, shown as a box
        {"x\n", 1, 2, 4, 22},                        // a break at the end adds an empty line
        {"\n\nlang", 4, 3, 22, 34},
        {"\xF0\x9F", 1, 1, 4, 10},  // a cut-off character is one box
        {"", 0, 0, -1, -1},
        {"\n", 0, 2, -1, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const Text text(100, 200, f.text);
        EXPECT_EQ(text.Spalten(), f.spalten);
        EXPECT_EQ(text.Zeilen(), f.zeilen);
        EXPECT_EQ(text.Breite(), f.breite);
        EXPECT_EQ(text.Hoehe(), f.hoehe);
        // Hit exactly on the closed box, between the letters too; a text without a box nowhere.
        for (Ganzzahl y = 195; y <= 240; ++y) {
            for (Ganzzahl x = 95; x <= 130; ++x) {
                const bool soll = f.breite >= 0 && x >= 100 && x <= 100 + f.breite && y >= 200 &&
                                  y <= 200 + f.hoehe;
                ASSERT_EQ(text.IstEnthalten(x, y), soll) << x << ", " << y;
            }
        }
        // Every point drawn lies in the box.
        for (const auto& [x, y] : gezeichnet(text)) EXPECT_TRUE(text.IstEnthalten(x, y));
    }
    // The descenders and the dots reach the box's bottom and top rows.
    const Text unten(0, 0, "\xC3\x9Cgy");
    const Lagen punkte = gezeichnet(unten);
    EXPECT_TRUE(punkte.count({1, 0}));                  // a dot of the Ü, in row 0
    EXPECT_TRUE(punkte.count({6 + 1, unten.Hoehe()}));  // the tail of the g
    EXPECT_EQ(unten.Breite(), 16);
}

TEST(Text, MovesWithItsCornerAndChangesItsTextInPlace) {
    auto text = NewText(10, 20, "Wir");
    const Lagen vorher = gezeichnet(*text);
    text->Verschieben(7, -4);
    EXPECT_EQ(gezeichnet(*text), verschoben(vorher, 7, -4));
    text->SetX(50);
    text->SetY(60);
    EXPECT_EQ(gezeichnet(*text), verschoben(vorher, 40, 40));
    EXPECT_TRUE(text->IstEnthalten(50, 60));
    EXPECT_FALSE(text->IstEnthalten(10, 20));
    EXPECT_EQ(text->String(), "Text: 50 60 Wir");

    // A new text keeps the corner, gives the new points and box, and is counted as a change,
    // so that a surface's shortcuts see it.
    const std::uint64_t stand = detail::aenderungsStand();
    text->SetText("Punkte: 12");
    EXPECT_GT(detail::aenderungsStand(), stand);
    EXPECT_EQ(text->GetText(), "Punkte: 12");
    EXPECT_EQ(gezeichnet(*text), gezeichnet(Text(50, 60, "Punkte: 12")));
    EXPECT_EQ(text->Spalten(), 10);
    EXPECT_TRUE(text->IstEnthalten(50 + 6 * 10 - 2, 60));
    EXPECT_EQ(text->String(), "Text: 50 60 Punkte: 12");
}

TEST(Text, PartlyOffTheMatrixShowsExactlyItsPointsOnIt) {
    // The same text, shifted: the points that stay on the matrix, and no others, however far
    // out the first lines and characters lie; also where only a cell's last column or row (a
    // descender's) reaches the matrix.
    const struct {
        const char* text;
        Ganzzahl x, y;
    } faelle[] = {
        {"Abc\nDefg\nhij", -5, -8},
        {"Abc\nDefg\nhij", -7, 0},
        {"Abc\nDefg\nhij", 0, -12},
        {"Abc\nDefg\nhij", -13, -25},
        {"Abc\nDefg\nhij", 396, 495},
        {"Abc\nDefg\nhij", 380, 480},
        {"Abc\nDefg\nhij", -14, 490},
        {"Abc\nDefg\nhij", 398, -30},
        {"HHH", -10, 0},
        {"HHH", -16, 0},
        {"g\ng\ng", 0, -22},
        {"g\ng\ng", 0, -34},
        {"H\nH", 395, 0},
        {"j", 0, 489},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + " at " + std::to_string(f.x) + ", " +
                     std::to_string(f.y));
        const Lagen mitten = gezeichnet(Text(100, 100, f.text));
        const Lagen soll = aufDerMatrix(verschoben(mitten, f.x - 100, f.y - 100));
        EXPECT_FALSE(soll.empty()) << "a case that shows something";
        EXPECT_EQ(gezeichnet(Text(f.x, f.y, f.text)), soll);
    }
}

TEST(Text, AtTheEndsOfTheRangeDrawsNothingAndIsHitExactly) {
    const struct {
        Ganzzahl x, y;
    } weit[] = {{groesst, 0},       {0, groesst}, {kleinst, 0}, {0, kleinst},    {kleinst, kleinst},
                {groesst, groesst}, {400, 0},     {0, 500},     {-6 * 4 + 1, 0}, {0, -12 * 3 + 1}};
    for (const auto& l : weit) {
        EXPECT_TRUE(gezeichnet(Text(l.x, l.y, "abcd\nef\ng")).empty()) << l.x << ", " << l.y;
    }
    // The box ends at the end of the range instead of wrapping around to the other end.
    const Text rechts(groesst - 3, groesst - 3, "Hallo");
    EXPECT_TRUE(rechts.IstEnthalten(groesst, groesst));
    EXPECT_TRUE(rechts.IstEnthalten(groesst - 3, groesst - 3));
    EXPECT_FALSE(rechts.IstEnthalten(groesst - 4, groesst));
    EXPECT_FALSE(rechts.IstEnthalten(kleinst, kleinst));
    EXPECT_FALSE(rechts.IstEnthalten(0, 0));
    const Text links(kleinst, kleinst, "Hallo");
    EXPECT_TRUE(links.IstEnthalten(kleinst, kleinst));
    EXPECT_TRUE(links.IstEnthalten(kleinst + 28, kleinst + 10));
    EXPECT_FALSE(links.IstEnthalten(kleinst + 29, kleinst));
    EXPECT_FALSE(links.IstEnthalten(groesst, groesst));
}

TEST(Text, AHugeTextDrawsWhatItsPartOnTheMatrixDraws) {
    // A megabyte in one line, and half a million lines: only the characters whose cells reach
    // the matrix count, from the front or from far along the text.
    std::string zeile(1 << 20, 'x');
    zeile.replace(0, 5, "Hallo");
    zeile.replace(zeile.size() - 3, 3, "Ende");
    const auto n = static_cast<Ganzzahl>(zeile.size());  // characters, as all are ASCII
    EXPECT_EQ(gezeichnet(Text(0, 0, zeile)), gezeichnet(Text(0, 0, zeile.substr(0, 67))));
    EXPECT_EQ(gezeichnet(Text(-6 * (n - 4), 0, zeile)), gezeichnet(Text(0, 0, "Ende")));
    const Text lang(0, 0, zeile);
    EXPECT_EQ(lang.Spalten(), n);
    EXPECT_TRUE(lang.IstEnthalten(6 * n - 2, 10));
    EXPECT_FALSE(lang.IstEnthalten(6 * n - 1, 10));

    std::string zeilen;
    for (int i = 0; i < 500000; ++i) zeilen += i % 2 ? "b\n" : "a\n";
    const Text viele(0, -12 * 1000, zeilen);
    EXPECT_EQ(viele.Zeilen(), 500001);
    std::string sichtbar;
    for (int i = 0; i < 42; ++i) sichtbar += i % 2 ? "b\n" : "a\n";
    EXPECT_EQ(gezeichnet(viele), gezeichnet(Text(0, 0, sichtbar)));
}

TEST(Text, OnTheSurfaceShowsAtOnceAndCanBeDraggedByAnyPointOfItsBox) {
    auto mal = NewMalflaeche();
    mal->NeuerText(20, 30, "Hallo");
    EXPECT_EQ(gesetzteLagen(*mal->Matrix), gezeichnet(Text(20, 30, "Hallo")));

    // Pressed in the gap between two letters, where no point of the text is set, and dragged.
    auto log = std::make_shared<test::Log>();
    auto empfaenger = std::make_shared<test::Protokollempfaenger>(log);
    auto text = NewText(100, 200, "Zieh mich");
    mal->NeuesElementHinzu(empfaenger, "T", text);
    ASSERT_FALSE(gezeichnet(*text).count({105, 205}));
    mal->Gezogen({105.0F, 205.0F});
    mal->Gezogen({145.0F, 255.0F});
    mal->ZiehenBeendet();
    mal->Angetippt({145.0F, 255.0F});
    EXPECT_EQ(text->GetX(), 140);
    EXPECT_EQ(text->GetY(), 250);
    EXPECT_EQ(*log,
              (test::Log{"angeklickt T 100 200", "verschoben T 100 200", "losgelassen T 140 250"}));
    Lagen soll = gezeichnet(Text(20, 30, "Hallo"));
    for (const Lage& l : gezeichnet(Text(140, 250, "Zieh mich"))) soll.insert(l);
    EXPECT_EQ(gesetzteLagen(*mal->Matrix), soll);

    // Just beside its box the text is not taken.
    log->clear();
    mal->Gezogen({139.0F, 250.0F});
    mal->Gezogen({100.0F, 100.0F});
    mal->ZiehenBeendet();
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(text->GetX(), 140);
}

}  // namespace
}  // namespace wirktafel
