#include <gmock/gmock.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTest>
#include <QThread>
#include <cmath>
#include <memory>
#include <thread>

#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {
namespace {

using Leerempfaenger = test::Einverstanden;

// Long texts of wide letters in the text line: the window keeps its width, the text line stays
// inside it, and what does not fit shows cut with "…"; the board still has the whole text.
TEST(Tafelfenster, TextLineCutsALongTextInsteadOfWideningTheWindow) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const int breite = fenster.width();
    const std::string faelle[] = {
        std::string(23, 'W'),
        "\xef\xbc\xb7\xef\xbc\xb7\xef\xbc\xb7\xef\xbc\xb7\xef\xbc\xb7\xef\xbc\xb7\xef\xbc\xb7",
        "Treffer: 12",
    };
    for (const std::string& text : faelle) {
        tafel.TextZeigen(text);
        QTest::qWait(50);
        QApplication::processEvents();
        EXPECT_EQ(fenster.width(), breite) << text;
        EXPECT_LE(fenster.textzeile->geometry().right(), fenster.zoomLabel->geometry().left())
            << text;
        EXPECT_EQ(tafel.LabelText->Text(), text);
    }
    EXPECT_EQ(fenster.textzeile->text(), "Treffer: 12") << "a short text shows whole";
    tafel.TextZeigen(std::string(23, 'W'));
    QTest::qWait(50);
    EXPECT_TRUE(fenster.textzeile->text().endsWith(QChar(0x2026))) << "cut with an ellipsis";
    fenster.trennen();
}

TEST(Tafelfenster, HasTitleToolbarAndA400By500Surface) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

    EXPECT_EQ(fenster.windowTitle(), "Wirktafel");
    EXPECT_EQ(fenster.flaeche->size(), QSize(400, 500));
    EXPECT_EQ(fenster.flaeche->geometry().topLeft(), QPoint(4, 4));

    // The toolbar below the surface: clock field, spacer, text line, spacer, label, zoom field.
    auto* bodenzeile = fenster.findChild<QHBoxLayout*>();
    // These two stop the test on failure, since the itemAt calls below are dereferenced and return
    // null for an index past the end.
    ASSERT_NE(bodenzeile, nullptr);
    ASSERT_EQ(bodenzeile->count(), 6);
    EXPECT_EQ(bodenzeile->itemAt(0)->widget(), fenster.uhrfeld);
    EXPECT_NE(bodenzeile->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(bodenzeile->itemAt(2)->widget(), fenster.textzeile);
    EXPECT_NE(bodenzeile->itemAt(3)->spacerItem(), nullptr);
    EXPECT_EQ(bodenzeile->itemAt(4)->widget(), fenster.zoomLabel);
    EXPECT_EQ(bodenzeile->itemAt(5)->widget(), fenster.zoomfeld);

    struct Label {
        QPushButton* knopf;
        const char* text;
    };
    for (const Label& l : {Label{fenster.uhrfeld, "0000"}, Label{fenster.textzeile, "Wirktafel"},
                           Label{fenster.zoomLabel, "Zoom:"}}) {
        EXPECT_EQ(l.knopf->text(), l.text);
        EXPECT_FALSE(l.knopf->isEnabled()) << l.text << " is a label and takes no taps";
        // QRect::bottom() is top + height - 1, here 4 + 500 - 1 = 503, so a label may start no
        // higher than that row.
        EXPECT_GE(l.knopf->geometry().top(), fenster.flaeche->geometry().bottom()) << l.text;
    }
    // The order of items in the layout does not settle the order on screen, which a right-to-left
    // layout reverses, so the positions are compared too.
    EXPECT_LT(fenster.uhrfeld->x(), fenster.textzeile->x());
    EXPECT_LT(fenster.textzeile->x(), fenster.zoomLabel->x());
    EXPECT_LT(fenster.zoomLabel->x(), fenster.zoomfeld->x());
    // The 1.0 the user sees at first is only the placeholder; the field's text stays empty until
    // something is entered.
    EXPECT_TRUE(fenster.zoomfeld->text().isEmpty());
    EXPECT_EQ(fenster.zoomfeld->placeholderText(), "1.0");
    EXPECT_TRUE(fenster.zoomfeld->isEnabled());

    EXPECT_EQ(tafel.Zoom.load(), 1.0f);
    EXPECT_EQ(tafel.Mal->Zoom, 1.0f);
    EXPECT_FALSE(tafel.TimerLaeuft.load());
    // A default time_point is the clock's epoch, the value Startzeit holds while the clock has not
    // been started.
    EXPECT_EQ(tafel.Startzeit, std::chrono::system_clock::time_point{});
    EXPECT_EQ(tafel.LabelTime->Text(), "0000");
    fenster.trennen();
}

// Counts the layout requests a widget gets.
struct Layoutzaehler : QObject {
    int anfragen = 0;
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::LayoutRequest) ++anfragen;
        return false;
    }
};

// The text line is as wide as its text, up to its room. A new text of the same width repaints
// the line and lays out nothing (klickSpur writes one at every drag step); one of another width
// has the toolbar laid out anew, and the line follows it.
TEST(Tafelfenster, TextLineOfTheSameWidthLaysOutNothingAndOneOfAnotherWidthDoes) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    const auto zeigen = [&](const std::string& text) {
        tafel.TextZeigen(text);
        QTest::qWait(30);
        QApplication::processEvents();
    };
    // The font decides how many digits the texts need: enough that the line is wider than a
    // button's least width (one digit more widens it), few enough that a text one character
    // longer still fits the room whole (Wine's font is much wider than the offscreen one).
    const std::string alle = "1234567890";
    std::size_t n = 1;
    for (; n < alle.size(); ++n) {
        zeigen("Treffer " + alle.substr(0, n - 1));
        const int kuerzer = fenster.textzeile->width();
        zeigen("Treffer " + alle.substr(0, n) + "!");
        const bool passt = fenster.textzeile->toolTip().isEmpty();
        zeigen("Treffer " + alle.substr(0, n));
        if (fenster.textzeile->width() > kuerzer && passt) break;
    }
    ASSERT_LT(n, alle.size()) << "no text fits the room and is wider than a button's least width";
    const std::string ziffern = alle.substr(0, n);
    const std::string umgekehrt(ziffern.rbegin(), ziffern.rend());
    const std::string gedreht = ziffern.substr(1) + ziffern.front();
    const std::string basis = "Treffer " + ziffern;
    const int schmal = fenster.textzeile->width();
    Layoutzaehler zaehler;
    fenster.installEventFilter(&zaehler);
    struct Fall {
        std::string text;
        bool gleichBreit;
    };
    int geprueft = 0;  // the cases whose widths the font gives as meant
    for (const Fall& fall :
         {Fall{"Treffer " + umgekehrt, true}, Fall{"Treffer " + gedreht, true},
          Fall{basis + "!", false}, Fall{"Treffer " + umgekehrt + "!", true}, Fall{basis, false}}) {
        const QString vorher = fenster.textzeile->text();
        const int breite = fenster.textzeile->width();
        zaehler.anfragen = 0;
        zeigen(fall.text);
        ASSERT_EQ(fenster.textzeile->text(), QString::fromStdString(fall.text));
        // The same letters have the same width in any font without kerning; the font decides.
        const bool gleich =
            fenster.textzeile->fontMetrics().horizontalAdvance(vorher) ==
            fenster.textzeile->fontMetrics().horizontalAdvance(QString::fromStdString(fall.text));
        if (gleich != fall.gleichBreit) continue;
        ++geprueft;
        if (fall.gleichBreit) {
            EXPECT_EQ(zaehler.anfragen, 0) << fall.text;
            EXPECT_EQ(fenster.textzeile->width(), breite) << fall.text;
        } else {
            EXPECT_GT(zaehler.anfragen, 0) << fall.text;
            EXPECT_NE(fenster.textzeile->width(), breite) << fall.text;
            EXPECT_EQ(fenster.textzeile->width(), fenster.textzeile->sizeHint().width())
                << fall.text;
        }
    }
    fenster.removeEventFilter(&zaehler);
    EXPECT_GE(geprueft, 3) << "the font gave too few of the widths the cases mean";
    EXPECT_EQ(fenster.textzeile->width(), schmal) << "back to the first text's width";
    // A text wider than the room: cut to the room, whole in the tooltip.
    zeigen(std::string(23, 'W'));
    EXPECT_LE(fenster.textzeile->width(), fenster.textzeile->Raum());
    EXPECT_EQ(fenster.textzeile->toolTip(), QString(23, 'W'));
    zeigen(basis);
    EXPECT_TRUE(fenster.textzeile->toolTip().isEmpty()) << "a text shown whole has none";
    fenster.trennen();
}

// The texts the line had at each of its paints.
class Malprotokoll : public QObject {
public:
    explicit Malprotokoll(QPushButton* zeile_) : zeile(zeile_) { zeile->installEventFilter(this); }
    std::vector<QString> texte;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (objekt == zeile && ereignis->type() == QEvent::Paint) texte.push_back(zeile->text());
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    QPushButton* zeile;
};

// Texts that come faster than the frames show at the frames' pace: one after a quiet while at
// once, one within the frame of the last waits, the newest waiting wins and shows on its own a
// frame later, or with the window's first paint a frame after the last text shown. The same
// text again does nothing.
TEST(Tafelfenster, TextLineShowsTextsThatComeFasterThanTheFramesAtMostOnceAFrame) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    Textzeile& zeile = *fenster.textzeile;
    Malprotokoll protokoll(&zeile);
    const auto ruhe = [] { QTest::qWait(60); };
    ruhe();

    zeile.Zeigen("eins");
    EXPECT_EQ(zeile.text(), "eins") << "after a quiet while: at once";
    zeile.Zeigen("zwei");
    zeile.Zeigen("drei");
    EXPECT_EQ(zeile.text(), "eins") << "within the frame: the text waits";
    EXPECT_TRUE(QTest::qWaitFor([&] { return zeile.text() == "drei"; }, 1000));
    ruhe();
    EXPECT_THAT(protokoll.texte, testing::Contains(QString("drei")));
    EXPECT_THAT(protokoll.texte, testing::Not(testing::Contains(QString("zwei"))))
        << "a text that waited and was replaced never shows";

    // A paint of the window a frame after the last text takes the text that waits, before the
    // line's own timer runs (no timer runs here: only the window's paint is delivered).
    zeile.Zeigen("vier");
    ASSERT_EQ(zeile.text(), "vier");
    zeile.Zeigen("fünf");
    ASSERT_EQ(zeile.text(), "vier");
    QThread::msleep(static_cast<unsigned long>(std::ceil(bilddauerVon(zeile.screen()))) + 5);
    protokoll.texte.clear();
    fenster.flaeche->update(0, 0, 4, 4);
    QCoreApplication::sendPostedEvents(&fenster, QEvent::UpdateRequest);
    EXPECT_EQ(zeile.text(), "fünf");
    EXPECT_THAT(protokoll.texte, testing::ElementsAre(QString("fünf")))
        << "painted in the window's paint";
    ruhe();

    // The same text again: nothing to show, nothing painted.
    protokoll.texte.clear();
    zeile.Zeigen("fünf");
    ruhe();
    EXPECT_TRUE(protokoll.texte.empty());

    // A text that waits shows at once when asked.
    zeile.Zeigen("sechs");
    zeile.Zeigen("sieben");
    ASSERT_EQ(zeile.text(), "sechs");
    zeile.WartendesZeigen();
    EXPECT_EQ(zeile.text(), "sieben");
    fenster.trennen();
}

TEST(Tafelfenster, TextLineTakesTextFromAnyThread) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

    std::thread programm([&] { tafel.TextZeigen("zuletzt K12345 an 100 200 und mehr"); });
    programm.join();
    EXPECT_EQ(tafel.LabelText->Text(), "zuletzt K12345 an 100 2");
    // Whole, or cut with "…" where the font is too wide for the label (Wine's).
    const QString ganz = "zuletzt K12345 an 100 2";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QString t = fenster.textzeile->text();
        return t == ganz ||
               (t.size() > 1 && t.endsWith(QChar(0x2026)) && ganz.startsWith(t.chopped(1)));
    })) << fenster.textzeile->text().toStdString();

    tafel.TextZeigen("");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster.textzeile->text().isEmpty(); }));

    // Once the window is gone, the board's operations no longer reach its widgets.
    fenster.trennen();
    tafel.TextZeigen("danach");
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenster.textzeile->text().isEmpty());
}

// A text from the window's thread (a receiver of the window's input) shows at once; texts from
// another thread in a row cost the window one queued call, which shows the newest.
TEST(Tafelfenster, TextLineShowsTheWindowsOwnTextAtOnceAndAnotherThreadsNewestThroughOneCall) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    QTest::qWait(60);
    tafel.TextZeigen("vom Fenster");
    EXPECT_EQ(fenster.textzeile->text(), "vom Fenster") << "without the event loop";

    class Aufrufzaehler : public QObject {
    public:
        int aufrufe = 0;

    protected:
        bool eventFilter(QObject* objekt, QEvent* ereignis) override {
            if (ereignis->type() == QEvent::MetaCall) ++aufrufe;
            return QObject::eventFilter(objekt, ereignis);
        }
    } zaehler;
    fenster.textzeile->installEventFilter(&zaehler);
    std::thread programm([&] {
        for (int i = 1; i <= 100; ++i) tafel.TextZeigen("Runde " + std::to_string(i));
    });
    programm.join();
    EXPECT_EQ(fenster.textzeile->text(), "vom Fenster") << "not before the window's thread runs";
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster.textzeile->text() == "Runde 100"; }));
    QTest::qWait(60);
    EXPECT_EQ(zaehler.aufrufe, 1);
    EXPECT_EQ(fenster.textzeile->text(), "Runde 100");
    // And again, once that call has run.
    std::thread([&] { tafel.TextZeigen("danach"); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster.textzeile->text() == "danach"; }));
    fenster.textzeile->removeEventFilter(&zaehler);
    fenster.trennen();
}

TEST(Tafelfenster, SurfaceImageFollowsTheMatrixAfterARefresh) {
    Wirktafel tafel;
    Tafelfenster fenster(tafel);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fenster.flaeche->bild().isNull(); }));
    EXPECT_EQ(fenster.flaeche->bild().size(), QSize(400, 500));
    EXPECT_EQ(fenster.flaeche->bild().pixel(0, 0), 0xff000000u);
    EXPECT_EQ(fenster.flaeche->bild().pixel(50, 60), 0xffffffffu);

    // Unlike a direct write into Matrix->Punkte, Hinzu needs no Repaint call after it: adding the
    // point refreshes the image by itself.
    std::thread programm([&] { tafel.Mal->Hinzu(std::make_shared<Punkt>(50, 60)); });
    programm.join();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fenster.flaeche->bild().pixel(50, 60) == 0xff000000u; }));
    fenster.trennen();
}

TEST(Tafelfenster, RefreshesAfterTheWindowIsGoneTouchNoWidget) {
    // When the user closes the window, NewWirktafel destroys it while the program task may still
    // be adding figures, each of which refreshes the surface image. Those refreshes must not
    // touch the destroyed widgets (which AddressSanitizer reports), and the surface itself goes
    // on working.
    Wirktafel tafel;
    // Held by pointer so that the window can be destroyed in mid-test while the board lives on.
    auto fenster = std::make_unique<Tafelfenster>(tafel);
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    // The order matters: trennen cuts the board off from the widgets while they still exist, and
    // only then are they destroyed.
    fenster->trennen();
    fenster.reset();

    std::thread programm([&] {
        tafel.Mal->Hinzu(std::make_shared<Punkt>(50, 60));
        tafel.NeuerKreisInteraktiv(std::make_shared<Leerempfaenger>(), "K0", 100, 100, 20);
        tafel.Fenster->InhaltAuffrischen();
        tafel.TextZeigen("danach");
    });
    programm.join();
    // Delivers anything the thread left queued for this thread, so that a stray access to a
    // destroyed widget happens inside the test.
    QCoreApplication::processEvents();
    auto sperre = tafel.Mal->Sperren();
    EXPECT_TRUE(tafel.Mal->Matrix->IstGesetzt(50, 60));
    // With the centre at 100, 100 and radius 20, the point 100 + 20, 100 lies on the circle.
    EXPECT_TRUE(tafel.Mal->Matrix->IstGesetzt(120, 100)) << "the circle's top point";
    EXPECT_EQ(tafel.LabelText->Text(), "danach");
}

}  // namespace
}  // namespace wirktafel
