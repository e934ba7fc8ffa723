// A shown error in the window: cut in the text line as before, whole in the error field below
// the toolbar and as the text line's tooltip, on every path an error takes to the window.
#include <gmock/gmock.h>

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "../Kontrast.h"
#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Wartepruefung.h"
#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {
namespace {

using test::Log;
using test::Protokollempfaenger;
using test::Tastenprotokoll;

// What std::string::at says with libstdc++: far longer than the text line.
const std::string langerText = "basic_string::at: __n (which is 7) >= this->size() (which is 3)";

// A window on the offscreen platform, shown, with a circle K at (100, 100) of radius 20 and a
// keyboard receiver, both logging into log.
struct Fenster {
    Fenster() {
        kreis = std::make_shared<Protokollempfaenger>(log);
        tasten = std::make_shared<Tastenprotokoll>(log, "T");
        tafel.NeuerKreisInteraktiv(kreis, "K", 100, 100, 20);
        tafel.NeuerTastaturEmpfaenger(tasten);
        fenster.show();
        bereit = QTest::qWaitForWindowExposed(&fenster);
        natuerlich = fenster.size();
    }
    ~Fenster() { fenster.trennen(); }

    // A click into the circle, at its centre.
    void klickInDenKreis() {
        QTest::mousePress(fenster.flaeche, Qt::LeftButton, {}, {120, 120});
        QTest::mouseRelease(fenster.flaeche, Qt::LeftButton, {}, {120, 120});
    }

    Wirktafel tafel;
    Tafelfenster fenster{tafel};
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Protokollempfaenger> kreis;
    std::shared_ptr<Tastenprotokoll> tasten;
    bool bereit = false;
    QSize natuerlich;
};

// A receiver for the pointer on the whole surface that fails at every release.
struct Flaechenwerfer : FlaechenInterface {
    void MausLosgelassen(Ganzzahl, Ganzzahl, Mausknopf) override {
        throw std::out_of_range(langerText);
    }
};

struct Fehlerweg {
    const char* name;
    std::function<void(Fenster&)> ausloesen;
    std::string meldung;  // the whole error, as on standard error
};

void PrintTo(const Fehlerweg& weg, std::ostream* aus) {
    *aus << weg.name;
}

const Fehlerweg fehlerwege[] = {
    {"ProgramFunctionThrows",
     [](Fenster& f) {
         std::thread programm([&] {
             detail::programmAusfuehren(f.tafel,
                                        [](Wirktafel&) { throw std::out_of_range(langerText); });
         });
         programm.join();
     },
     "Fehler: " + langerText},
    {"CirclesReceiverThrows",
     [](Fenster& f) {
         f.kreis->waehrend = [](const std::string& was) {
             if (was == "angeklickt") throw std::out_of_range(langerText);
         };
         f.klickInDenKreis();
     },
     "Fehler: " + langerText},
    {"SurfaceReceiverThrows",
     [](Fenster& f) {
         f.tafel.NeuerFlaechenEmpfaenger(std::make_shared<Flaechenwerfer>());
         QTest::mousePress(f.fenster.flaeche, Qt::LeftButton, {}, {300, 300});
         QTest::mouseRelease(f.fenster.flaeche, Qt::LeftButton, {}, {300, 300});
     },
     "Fehler: " + langerText},
    {"KeyboardReceiverThrows",
     [](Fenster& f) {
         f.tasten->waehrend = [](const std::string&) { throw std::out_of_range(langerText); };
         f.fenster.flaeche->setFocus();
         QTest::keyClick(f.fenster.flaeche, Qt::Key_A);
     },
     "Fehler: " + langerText},
    {"PauseInAReceiverIsRefused",
     [](Fenster& f) {
         f.kreis->waehrend = [&f](const std::string& was) {
             if (was == "angeklickt") f.tafel.Pause(10);
         };
         f.klickInDenKreis();
     },
     detail::wartefehler("Pause", detail::Wartegrund::Empfaenger)},
    {"PauseWhileTheProgramHoldsTheSurfaceIsRefused",
     [](Fenster& f) {
         std::thread programm([&] {
             auto sperre = f.tafel.Sperren();
             f.tafel.Pause(10);
         });
         programm.join();
     },
     detail::wartefehler("Pause", detail::Wartegrund::Sperre)},
};

class Fehlerfeld : public testing::TestWithParam<Fehlerweg> {};

TEST_P(Fehlerfeld, ShowsTheWholeErrorBelowTheToolbarWhileTheTextLineShowsItCut) {
    const Fehlerweg& weg = GetParam();
    Fenster f;
    ASSERT_TRUE(f.bereit);
    Tafelfenster& fenster = f.fenster;
    EXPECT_TRUE(fenster.fehlerfeld->isHidden()) << "no error, no field";
    ASSERT_GT(weg.meldung.size(), maxLaenge + 20) << "the case's error is too short to show it";

    weg.ausloesen(f);
    const QString ganz = QString::fromStdString(weg.meldung);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.fehlerfeld->isVisible(); }));
    QApplication::processEvents();

    // The text line: cut as ever, to the bytes that fit, whole UTF-8 characters only.
    const std::string kurz = weg.meldung.substr(0, detail::ganzeZeichen(weg.meldung, maxLaenge));
    EXPECT_EQ(f.tafel.LabelText->Text(), kurz);
    EXPECT_TRUE(
        QString::fromStdString(kurz).startsWith(fenster.textzeile->text().remove(QChar(0x2026))))
        << fenster.textzeile->text().toStdString();
    // The field and the tooltip: all of it.
    EXPECT_EQ(fenster.fehlerfeld->toPlainText(), ganz);
    EXPECT_EQ(fenster.textzeile->toolTip(), ganz);
    // The text line is a disabled button; its tooltip shows all the same.
    const QPoint mitte = fenster.textzeile->rect().center();
    QHelpEvent frage(QEvent::ToolTip, mitte, fenster.textzeile->mapToGlobal(mitte));
    QApplication::sendEvent(fenster.textzeile, &frage);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), ganz);
    QToolTip::hideText();

    // Below the toolbar, inside the window, and all of the text in view without scrolling.
    const QRect feld = fenster.fehlerfeld->geometry();
    EXPECT_GT(feld.top(), fenster.textzeile->geometry().bottom());
    EXPECT_GT(feld.top(), fenster.zoomfeld->geometry().bottom());
    EXPECT_TRUE(fenster.rect().contains(feld)) << "field " << feld.y() << "+" << feld.height()
                                               << " in a window " << fenster.height() << " high";
    // All of the text in view without scrolling, unless it takes more than the field's five
    // lines (a wider font, as under Wine, breaks the longer messages into more): then the field
    // stays at five lines and scrolls.
    const int fuenfZeilen =
        static_cast<int>(std::ceil(5 * fenster.fehlerfeld->fontMetrics().lineSpacing() +
                                   2 * fenster.fehlerfeld->document()->documentMargin())) +
        2 * fenster.fehlerfeld->frameWidth();
    if (feld.height() < fuenfZeilen) {
        EXPECT_EQ(fenster.fehlerfeld->verticalScrollBar()->maximum(), 0);
    } else {
        EXPECT_EQ(feld.height(), fuenfZeilen);
    }
    // The window grew by the field; the surface kept its 400 by 500 units and its place.
    EXPECT_EQ(fenster.flaeche->size(), QSize(400, 500));
    EXPECT_EQ(fenster.flaeche->geometry().topLeft(), QPoint(4, 4));
    EXPECT_EQ(fenster.width(), f.natuerlich.width());
    EXPECT_EQ(fenster.height(), f.natuerlich.height() + 4 + feld.height());
}

INSTANTIATE_TEST_SUITE_P(Wege, Fehlerfeld, testing::ValuesIn(fehlerwege),
                         [](const testing::TestParamInfo<Fehlerweg>& p) {
                             return std::string(p.param.name);
                         });

// The field keeps the last error shown; the tooltip belongs to the text the text line shows.
TEST(Fehlerfeld, KeepsTheLastErrorWhileTheTooltipFollowsTheTextLine) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    Tafelfenster& fenster = f.fenster;
    const auto fehler = [&](const std::string& text) {
        detail::programmAusfuehren(f.tafel, [&](Wirktafel&) { throw std::runtime_error(text); });
        QTest::qWait(20);
        QApplication::processEvents();
    };
    fehler(langerText);
    fehler("zweiter Fehler, auch er zu lang für die Textzeile");
    EXPECT_EQ(fenster.fehlerfeld->toPlainText(),
              "Fehler: zweiter Fehler, auch er zu lang für die Textzeile");
    EXPECT_EQ(fenster.textzeile->toolTip(), fenster.fehlerfeld->toPlainText());
    const int hoehe = fenster.height();

    // The program writes the text line again: short, no tooltip; the error stays in its field.
    f.tafel.TextZeigen("Punkte: 3");
    QTest::qWait(20);
    EXPECT_EQ(fenster.textzeile->text(), "Punkte: 3");
    EXPECT_TRUE(fenster.textzeile->toolTip().isEmpty());
    EXPECT_EQ(fenster.fehlerfeld->toPlainText(),
              "Fehler: zweiter Fehler, auch er zu lang für die Textzeile");
    EXPECT_TRUE(fenster.fehlerfeld->isVisible());
    EXPECT_EQ(fenster.height(), hoehe);

    // A text the label shows cut with "…" has all of its 23 bytes in the tooltip.
    f.tafel.TextZeigen(std::string(23, 'W'));
    QTest::qWait(20);
    ASSERT_TRUE(fenster.textzeile->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(fenster.textzeile->toolTip(), QString(23, 'W'));
}

// An error of any length: the field shows a few lines and scrolls beyond them, and a word too
// long for a line breaks anywhere, so that the window neither widens nor grows past the screen.
TEST(Fehlerfeld, VeryLongErrorScrollsInsteadOfGrowingTheWindowWithoutBound) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    Tafelfenster& fenster = f.fenster;
    std::string lang;
    for (int i = 0; i < 30; ++i) lang += "Zeile " + std::to_string(i) + " eines langen Fehlers ";
    lang += std::string(300, 'x');
    detail::programmAusfuehren(f.tafel, [&](Wirktafel&) { throw std::runtime_error(lang); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.fehlerfeld->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(fenster.width(), f.natuerlich.width());
    EXPECT_LT(fenster.fehlerfeld->height(), 8 * fenster.fehlerfeld->fontMetrics().lineSpacing());
    EXPECT_GT(fenster.fehlerfeld->height(), 3 * fenster.fehlerfeld->fontMetrics().lineSpacing());
    EXPECT_GT(fenster.fehlerfeld->verticalScrollBar()->maximum(), 0) << "it scrolls";
    EXPECT_EQ(fenster.flaeche->size(), QSize(400, 500));
    EXPECT_EQ(fenster.fehlerfeld->toPlainText().toStdString(), "Fehler: " + lang);
}

// The learner can select the message with the mouse (to copy it), and it reads well: its text
// stands out from its background at least 4.5 to 1. A click into it leaves the keyboard to the
// window's hook, as one on a label does: the keys still reach the keyboard receiver.
TEST(Fehlerfeld, TextIsSelectableReadableAndTakesNoKeys) {
    Fenster f;
    ASSERT_TRUE(f.bereit);
    Tafelfenster& fenster = f.fenster;
    detail::programmAusfuehren(f.tafel, [](Wirktafel&) { throw std::out_of_range(langerText); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.fehlerfeld->isVisible(); }));
    QApplication::processEvents();

    const QImage bild = fenster.fehlerfeld->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double k = test::textkontrast(bild, fenster.fehlerfeld->viewport()->geometry());
    std::printf("contrast of the error field: %.2f : 1\n", k);
    EXPECT_GE(k, 4.5);

    QWidget* innen = fenster.fehlerfeld->viewport();
    const int y = fenster.fehlerfeld->fontMetrics().height() / 2 + 4;
    QTest::mousePress(innen, Qt::LeftButton, {}, {6, y});
    QTest::mouseMove(innen, {200, y});
    QTest::mouseRelease(innen, Qt::LeftButton, {}, {200, y});
    EXPECT_TRUE(fenster.fehlerfeld->textCursor().hasSelection());
    EXPECT_TRUE(fenster.fehlerfeld->textCursor().selectedText().startsWith("Fehler"))
        << fenster.fehlerfeld->textCursor().selectedText().toStdString();

    // The click ended the surface's focus as well: a key goes to the window's hook, which hands
    // it to the receivers.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    f.log->clear();
    QTest::keyClick(&fenster, Qt::Key_B);
    EXPECT_THAT(*f.log, testing::Contains("T:B"));
}

}  // namespace
}  // namespace wirktafel
