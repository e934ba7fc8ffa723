// The zoom field as the user meets it: keys typed into Qt's real line edit, whose changes of text
// reach the zoom handler, which writes the field again while Qt is still handling the key.
#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>
#include <clocale>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../Gebietsschemata.h"
#include "../Kontrast.h"
#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {
namespace {

// Puts the C library's and Qt's default locale to German for as long as it lives.
class DeutschesGebietsschema {
public:
    DeutschesGebietsschema() : vorherC(std::setlocale(LC_ALL, nullptr)) {
        ok = test::deutschesGebietsschemaSetzen() != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~DeutschesGebietsschema() {
        QLocale::setDefault(vorherQt);
        std::setlocale(LC_ALL, vorherC.c_str());
    }
    bool ok = false;

private:
    std::string vorherC;
    QLocale vorherQt;
};

// One thing the user does in the field.
struct Taste {
    enum Art { Text, Links, Pos1, Ende, Rueck, AllesLoeschen, Einfuegen, Rad } art;
    const char* text = "";
};
Taste tippe(const char* t) {
    return {Taste::Text, t};
}
constexpr Taste links{Taste::Links};
constexpr Taste pos1{Taste::Pos1};
constexpr Taste ende{Taste::Ende};
constexpr Taste rueck{Taste::Rueck};
constexpr Taste allesLoeschen{Taste::AllesLoeschen};
Taste einfuegen(const char* t) {
    return {Taste::Einfuegen, t};
}
Taste rad(const char* t) {
    return {Taste::Rad, t};
}

void druecken(Tafelfenster& fenster, Wirktafel& tafel, const Taste& t) {
    QLineEdit* feld = fenster.zoomfeld;
    switch (t.art) {
        case Taste::Text:
            QTest::keyClicks(feld, t.text);
            break;
        case Taste::Links:
            QTest::keyClick(feld, Qt::Key_Left);
            break;
        case Taste::Pos1:
            QTest::keyClick(feld, Qt::Key_Home);
            break;
        case Taste::Ende:
            QTest::keyClick(feld, Qt::Key_End);
            break;
        case Taste::Rueck:
            QTest::keyClick(feld, Qt::Key_Backspace);
            break;
        case Taste::AllesLoeschen:
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(feld, Qt::Key_Delete);
            break;
        case Taste::Einfuegen:
            QGuiApplication::clipboard()->setText(t.text);
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
            break;
        case Taste::Rad:
            tafel.Mal->Zoomfeld->Aendern(t.text);
            break;
    }
}

struct Fall {
    const char* name;
    std::vector<Taste> tasten;
    const char* text;  // the field's text afterwards
    int spalte;        // the cursor's column afterwards
    float zoom;        // both zooms afterwards
};

const Fall faelle[] = {
    // The handler's write keeps the cursor behind the typed 2, before the point.
    {"TwoShowsTwoPointZeroWithTheCursorBeforeThePoint", {tippe("2")}, "2.0", 1, 2.0f},
    {"FiveTypedBeforeThePointGivesTwentyFive", {tippe("2"), tippe("5")}, "25.0", 2, 25.0f},
    {"DigitTypedAtTheStartGoesBeforeTheOthers", {tippe("2"), pos1, tippe("1")}, "12.0", 1, 12.0f},
    {"DigitTypedAfterTheFractionRoundsAwayAndTheCursorMovesToTheEnd",
     {tippe("1"), ende, tippe("5")},
     "1.0",
     3,
     1.0f},
    {"DigitTypedBeforeTheFraction", {tippe("2"), ende, links, tippe("5")}, "2.5", 3, 2.5f},
    {"BackspaceOverTheFractionIsWrittenBack", {tippe("2"), ende, rueck}, "2.0", 2, 2.0f},
    {"DeletingEverythingShowsTheZoomAgain", {tippe("2"), allesLoeschen}, "2.0", 0, 2.0f},
    {"FirstKeystrokeZeroRefused", {tippe("0")}, "1.0", 1, 1.0f},
    {"FirstKeystrokeLetterRefused", {tippe("x")}, "1.0", 1, 1.0f},
    {"FirstKeystrokePointRefused", {tippe(".")}, "1.0", 1, 1.0f},
    // 2 → 2.0, 9 → 29.0, the point → 29..0 refused, 9 → 29.90 → 29.9, 6 → 29.96 → 30.0.
    {"TypingTwentyNineNinetySixShowsThirtyAndKeepsTheZoom", {tippe("29.96")}, "30.0", 4, 29.96f},
    {"PastedPlusStepsFromOne", {einfuegen("plus")}, "1.1", 3, 1.1f},
    {"PastedCapitalPlusRefused", {einfuegen("Plus")}, "1.0", 3, 1.0f},
    {"WheelStepUpFromTheStart", {rad("plus")}, "1.1", 0, 1.1f},
    {"WheelStepDownKeepsTheCursor", {tippe("2"), rad("minus")}, "1.9", 1, 1.9f},
    {"RefusedWheelStepLeavesTheFieldAlone", {einfuegen("0.1"), pos1, rad("minus")}, "0.1", 0, 0.1f},
};

void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Zoomfeld : public testing::TestWithParam<std::tuple<Fall, bool>> {};

TEST_P(Zoomfeld, KeysGiveTheTextCursorAndZoomsOfTheCase) {
    const auto& [fall, deutsch] = GetParam();
    std::optional<DeutschesGebietsschema> gebiet;
    if (deutsch) {
        gebiet.emplace();
        ASSERT_TRUE(gebiet->ok) << "no German locale is installed";
    }
    SCOPED_TRACE(std::string(fall.name) + (deutsch ? " in German" : ""));

    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    fenster.zoomfeld->setFocus();

    for (const Taste& t : fall.tasten) druecken(fenster, tafel, t);

    EXPECT_EQ(fenster.zoomfeld->text().toStdString(), fall.text);
    EXPECT_EQ(fenster.zoomfeld->cursorPosition(), fall.spalte) << "cursor column";
    EXPECT_EQ(tafel.Zoom.load(), fall.zoom);
    EXPECT_EQ(tafel.Mal->Zoom, fall.zoom) << "the surface's zoom follows the board's";
    fenster.trennen();
}

INSTANTIATE_TEST_SUITE_P(Faelle, Zoomfeld,
                         testing::Combine(testing::ValuesIn(faelle), testing::Bool()),
                         [](const testing::TestParamInfo<Zoomfeld::ParamType>& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "_German" : "");
                         });

TEST(ZoomfeldAnzeige, SurfaceImageShowsTheNewZoomAfterTyping) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster.flaeche->bild().isNull(); }));
    ASSERT_EQ(fenster.flaeche->bild().pixel(1, 10), 0xffffffffu) << "at zoom 1 only column 0";

    QTest::keyClicks(fenster.zoomfeld, "2");
    // At zoom 2 the frame's column 0 is two pixels wide.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fenster.flaeche->bild().pixel(1, 10) == 0xff000000u; }));
    EXPECT_EQ(fenster.flaeche->bild().pixel(2, 10), 0xffffffffu);
    fenster.trennen();
}

TEST(ZoomfeldAnzeige, RefusalThatLeavesTheTextKeepsTheUsersSelection) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QTest::keyClicks(fenster.zoomfeld, "2");
    fenster.zoomfeld->selectAll();

    // The field shows 2.0 already, so the refusal leaves it alone.
    tafel.Mal->Zoomfeld->Aendern("0");
    EXPECT_EQ(fenster.zoomfeld->selectedText().toStdString(), "2.0")
        << "a refusal that leaves the text as it is must not drop the selection";
    EXPECT_EQ(tafel.Zoom.load(), 2.0f);
    fenster.trennen();
}

TEST(ZoomfeldBruecke, LineEditAndBridgeMayEachGoFirst) {
    int aufrufe = 0;
    {
        QLineEdit feld;
        {
            ZoomfeldBruecke bruecke(&feld);
            bruecke.SetzeHandler([&](const std::string&) { ++aufrufe; });
            feld.setText("2");
            EXPECT_EQ(aufrufe, 1);
        }
        feld.setText("3");
        EXPECT_EQ(aufrufe, 1) << "a bridge that is gone is no longer called";
    }
    auto feld = std::make_unique<QLineEdit>();
    ZoomfeldBruecke bruecke(feld.get());
    bruecke.SetzeHandler([&](const std::string&) { ++aufrufe; });
    feld.reset();
    EXPECT_EQ(bruecke.Text(), "") << "a line edit that is gone reads as empty";
    bruecke.SetzeText("4.0");
    EXPECT_EQ(aufrufe, 1) << "and takes no text";
}

// The field as it paints itself, unfocused so that no blinking cursor shows.
QImage bildMitCursorBei(QLineEdit* feld, int spalte) {
    feld->setCursorPosition(spalte);
    return feld->grab().toImage();
}

// Puts the application's style to name for as long as it lives.
class Stil {
public:
    explicit Stil(const QString& name) : vorher(QApplication::style()->name()) {
        QApplication::setStyle(name);
    }
    ~Stil() { QApplication::setStyle(vorher); }

private:
    QString vorher;
};

class ZoomfeldBreite : public testing::TestWithParam<std::string> {};

std::vector<std::string> alleStile() {
    std::vector<std::string> namen;
    for (const QString& name : QStyleFactory::keys()) namen.push_back(name.toStdString());
    return namen;
}

// Every style that this Qt offers: the frame and margins differ from style to style.
TEST_P(ZoomfeldBreite, IsNarrowButShowsTheLargestFactorsWhole) {
    const Stil stil(QString::fromStdString(GetParam()));
    SCOPED_TRACE("style " + GetParam());
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QLineEdit* feld = fenster.zoomfeld;

    // The room for text: the style's contents rectangle less the text margins and the line
    // edit's own margin of 2 on either side, with one cursor width to spare at the end.
    QStyleOptionFrame option;
    option.initFrom(feld);
    option.rect = feld->rect();
    option.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect inhalt = feld->style()->subElementRect(QStyle::SE_LineEditContents, &option, feld);
    const QMargins raender = feld->textMargins();
    const int platz = inhalt.width() - raender.left() - raender.right() - 2 * 2;
    const int cursor = feld->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, feld);
    const QFontMetrics metrik = feld->fontMetrics();
    for (const char* text : {"29.9", "30.0", "10.0"}) {
        EXPECT_GE(platz, metrik.horizontalAdvance(text) + cursor) << text << " does not fit";
    }
    EXPECT_LT(feld->width(), metrik.horizontalAdvance("29.9") * 2) << "the field is narrow";
    EXPECT_EQ(feld->minimumWidth(), feld->maximumWidth()) << "the field keeps its width";

    // What the user sees: a text that fits does not scroll when the cursor moves to its end.
    // A text too long for the field does, which shows that the comparison can tell.
    feld->clearFocus();
    const auto scrollt = [&](const char* text) {
        const QSignalBlocker stumm(feld);  // shown only, not handed to the zoom handler
        feld->setText(text);
        const int laenge = static_cast<int>(feld->text().size());
        return bildMitCursorBei(feld, 0) != bildMitCursorBei(feld, laenge);
    };
    EXPECT_TRUE(scrollt("29.999999")) << "the comparison does not see scrolling";
    EXPECT_FALSE(scrollt("29.9")) << "29.9 scrolls inside the field";
    EXPECT_FALSE(scrollt("30.0")) << "30.0 scrolls inside the field";
    fenster.trennen();
}

INSTANTIATE_TEST_SUITE_P(Stile, ZoomfeldBreite, testing::ValuesIn(alleStile()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// A dark palette as a desktop's dark theme gives it: light text on dark grey, and Qt's own
// placeholder colour, the text at half opacity.
QPalette dunklePalette() {
    QPalette farben(QColor(0x35, 0x35, 0x35));  // window and button
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        farben.setColor(gruppe, QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        farben.setColor(gruppe, QPalette::Text, QColor(0xee, 0xee, 0xee));
        farben.setColor(gruppe, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        farben.setColor(gruppe, QPalette::PlaceholderText, QColor(0xee, 0xee, 0xee, 128));
    }
    return farben;
}

// The placeholder "1.0" and a typed factor stand out from the field's background at least 4.5 to
// 1 on the field's image, under a light palette and a dark one, also when the palette changes
// while the window is open.
TEST(ZoomfeldAnzeige, PlaceholderAndTextShowAtAContrastOfAtLeastFourAndAHalf) {
    const QPalette vorher = QApplication::palette();
    const QPalette hell = QApplication::style()->standardPalette();
    QApplication::setPalette(hell);
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QLineEdit* feld = fenster.zoomfeld;
    feld->clearFocus();  // no cursor in the picture

    // Inside the field's frame, where the text is.
    QStyleOptionFrame option;
    option.initFrom(feld);
    option.rect = feld->rect();
    option.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld);
    option.state |= QStyle::State_Sunken;
    const QRect inhalt = feld->style()->subElementRect(QStyle::SE_LineEditContents, &option, feld);
    ASSERT_FALSE(inhalt.isEmpty());
    const auto bild = [&](const char* text) {
        const QSignalBlocker stumm(feld);  // shown only, not handed to the zoom handler
        feld->setText(text);
        return feld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    struct Palettenfall {
        const char* name;
        QPalette farben;
        bool dunkel;
    };
    for (const Palettenfall& fall :
         {Palettenfall{"light", hell, false}, Palettenfall{"dark", dunklePalette(), true},
          Palettenfall{"light again", hell, false}}) {
        SCOPED_TRACE(fall.name);
        QApplication::setPalette(fall.farben);
        QApplication::processEvents();
        const QImage platzhalter = bild("");
        const QImage faktor = bild("2.0");
        // The palette reached the field: its background right of the text is light or dark.
        const QRgb grund = platzhalter.pixel(inhalt.right() - 1, inhalt.center().y());
        EXPECT_EQ(test::leuchtdichte(grund) < 0.2, fall.dunkel) << std::hex << grund;
        const double kPlatzhalter = test::textkontrast(platzhalter, inhalt);
        const double kFaktor = test::textkontrast(faktor, inhalt);
        std::printf("%s: placeholder %.2f : 1, text %.2f : 1\n", fall.name, kPlatzhalter, kFaktor);
        EXPECT_GE(kPlatzhalter, 4.5);
        EXPECT_GE(kFaktor, 4.5);
        // Still a placeholder: fainter than a typed factor.
        EXPECT_LT(kPlatzhalter, kFaktor);
    }
    fenster.trennen();
    QApplication::setPalette(vorher);
}

}  // namespace
}  // namespace wirktafel
