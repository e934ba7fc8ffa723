/*
 * Drives the click-tally program through its standard input, its window and its exit status. The
 * first two tests share mitAnzahl, which makes one complete run and hands back photos and status,
 * so their checks work on results after the program has been told to close. The last test closes
 * the window while the prompt is unanswered and therefore runs the steps itself. In each run the
 * prompt is awaited before anything is typed or closed.
 */
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QThread>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;

// Waits until the program has written exactly erwartet to standard output, and not more.
std::string ausgabeAbwarten(QProcess& programm, std::size_t laenge) {
    std::string ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    // The prompt ends without a line break, so bytes are counted, not lines. After ten seconds
    // whatever has arrived is returned, and the caller's comparison fails instead of hanging.
    while (ausgabe.size() < laenge && uhr.elapsed() < 10000) {
        programm.waitForReadyRead(200);
        ausgabe += programm.readAllStandardOutput().toStdString();
    }
    return ausgabe;
}

// The black points inside the surface's frame, in surface points.
std::vector<QPoint> schwarzImInneren(const QImage& foto, const QRect& rahmen) {
    std::vector<QPoint> punkte;
    // Starts one point inside the frame and stops one short of it, so the black frame itself is
    // never counted.
    for (int y = rahmen.top() + 1; y < rahmen.bottom(); ++y)
        for (int x = rahmen.left() + 1; x < rahmen.right(); ++x)
            if ((foto.pixel(x, y) & 0xffffff) == 0)
                punkte.emplace_back(x - rahmen.left(), y - rahmen.top());
    return punkte;
}

struct Lauf {
    QImage foto;
    QRect rahmen;
    QImage textzeile;  // the toolbar between the clock field and the label
    std::optional<int> status;
};

Lauf mitAnzahl(const char* eingabe, const QString& fotoname) {
    Lauf lauf;
    XSitzung x;
    EXPECT_TRUE(x.laeuft()) << x.fehler();
    // ASSERT macros need a void function, so failures return early by hand; the empty rahmen then
    // fails the callers' size checks.
    if (!x.laeuft()) return lauf;
    auto programm = x.starten(KLICKSPUR_PFAD);
    const auto fenster = x.fensterFinden("Wirktafel");
    EXPECT_TRUE(fenster.has_value());
    if (!fenster) return lauf;
    EXPECT_EQ(ausgabeAbwarten(*programm, 15), "Anzahl Kreise: ");
    programm->write(eingabe);
    programm->waitForBytesWritten(1000);
    QThread::msleep(300);
    lauf.foto = x.ruhigesFoto();
    lauf.foto.save(fotoOrdner() + "/" + fotoname + ".png");
    const QRect fensterRechteck = x.fensterRechteck(*fenster);
    // Only the window's top 508 rows are searched, so that black text in the toolbar below cannot
    // count as frame.
    lauf.rahmen = schwarzerRahmen(
        lauf.foto, QRect(fensterRechteck.topLeft(), QSize(fensterRechteck.width(), 500 + 8)));
    // With the frame's bottom at 503 and the window's at 540, the strip covers rows 506 to 539.
    lauf.textzeile =
        lauf.foto.copy(QRect(fensterRechteck.left() + 100, lauf.rahmen.bottom() + 3, 200,
                             fensterRechteck.bottom() - lauf.rahmen.bottom() - 3));
    x.schliessen(*fenster);
    lauf.status = endeAbwarten(*programm, milliseconds(3000));
    EXPECT_EQ(ausgabeAbwarten(*programm, 0), "") << "nothing more is written to the console";
    return lauf;
}

TEST(KlickSpur, AsksForTheCountAndShowsThatManyCirclesOnTheSurface) {
    const Lauf lauf = mitAnzahl("3\n", "drei-kreise");
    ASSERT_EQ(lauf.rahmen.size(), QSize(400, 500));
    const auto punkte = schwarzImInneren(lauf.foto, lauf.rahmen);
    // Three circles of radius 20 have 3 * 112 outline points, fewer where they overlap.
    EXPECT_GE(punkte.size(), 112u);
    EXPECT_LE(punkte.size(), 336u);
    for (const QPoint& p : punkte) {
        // The limits hold for outline points. A circle of radius 20 reaches 40 points past its
        // place, so x up to 339 means places up to 299, and y up to 439 places up to 399.
        ASSERT_GE(p.x(), 30) << p.x() << "," << p.y();
        ASSERT_LE(p.x(), 339) << p.x() << "," << p.y();
        ASSERT_GE(p.y(), 30) << p.x() << "," << p.y();
        ASSERT_LE(p.y(), 439) << p.x() << "," << p.y();
    }
    EXPECT_EQ(lauf.status, std::optional<int>(0));
}

TEST(KlickSpur, UnreadableCountShowsAMessageAndNoCircle) {
    // The run with 0 also shows no circles and serves as the picture to compare the text line
    // with.
    const Lauf gut = mitAnzahl("0\n", "null-kreise");
    const Lauf schlecht = mitAnzahl("abc\n", "keine-anzahl");
    ASSERT_EQ(schlecht.rahmen.size(), QSize(400, 500));
    EXPECT_TRUE(schwarzImInneren(schlecht.foto, schlecht.rahmen).empty());
    EXPECT_TRUE(schwarzImInneren(gut.foto, gut.rahmen).empty());
    // With 0 the text line was cleared; with abc it shows the message.
    EXPECT_NE(gut.textzeile, schlecht.textzeile);
    EXPECT_EQ(schlecht.status, std::optional<int>(0));
}

TEST(KlickSpur, ClosingWhileThePromptWaitsEndsAtOnceWithStatusZero) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    auto programm = x.starten(KLICKSPUR_PFAD);
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());
    ASSERT_EQ(ausgabeAbwarten(*programm, 15), "Anzahl Kreise: ");
    QElapsedTimer uhr;
    // Started before the close request, so the second covers both the request and the process's
    // end.
    uhr.start();
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*programm, milliseconds(1000)), std::optional<int>(0));
    EXPECT_LT(uhr.elapsed(), 1000);
}

}  // namespace
}  // namespace fenster
