// The examples in examples/, each started in a real window, given a few inputs as a user would,
// and closed: each shows what it promises and ends with status 0.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>

#include "XSitzung.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Rechteck.h"
#include "wirktafel/Text.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;

// An example in a server of its own, its window found and its surface's frame located.
class Beispiel {
public:
    explicit Beispiel(const char* pfad) {
        EXPECT_TRUE(x.laeuft()) << x.fehler();
        if (!x.laeuft()) return;
        programm = x.starten(pfad);
        const auto gefunden = x.fensterFinden("Wirktafel");
        EXPECT_TRUE(gefunden.has_value()) << "no window titled Wirktafel";
        if (!gefunden) return;
        fenster = *gefunden;
        fensterRechteck = x.fensterRechteck(fenster);
        rahmen = schwarzerRahmen(x.ruhigesFoto(), fensterRechteck);
        EXPECT_EQ(rahmen.size(), QSize(400, 500)) << "the surface's frame";
        bereit = rahmen.size() == QSize(400, 500);
    }

    // Surface point to screen pixel.
    [[nodiscard]] QPoint bildschirm(QPoint punkt) const { return rahmen.topLeft() + punkt; }

    // Whether the surface point (px, py) shows black in foto.
    [[nodiscard]] bool schwarz(const QImage& foto, int px, int py) const {
        return (foto.pixel(rahmen.left() + px, rahmen.top() + py) & 0xffffff) == 0;
    }

    // The pixels of the surface (its frame included) that differ from what the pixel function
    // of soll gives at zoom 1.
    [[nodiscard]] int abweichungen(const QImage& foto, const wirktafel::Malflaeche& soll) const {
        int falsch = 0;
        for (int py = 0; py < 500; ++py)
            for (int px = 0; px < 400; ++px)
                falsch += schwarz(foto, px, py) !=
                          (soll.zeichnen(px, py, 400, 500) == wirktafel::Schwarz);
        return falsch;
    }

    // Photos until bedingung holds of one, for up to ten seconds; the last photo taken.
    QImage fotoBis(const std::function<bool(const QImage&)>& bedingung) {
        QElapsedTimer uhr;
        uhr.start();
        QImage foto = x.ruhigesFoto();
        while (!bedingung(foto) && uhr.elapsed() < 10000) foto = x.ruhigesFoto();
        return foto;
    }

    // Closes the window as the user would; the program's exit status.
    std::optional<int> schliessen() {
        x.schliessen(fenster);
        return endeAbwarten(*programm, milliseconds(3000));
    }

    XSitzung x;
    std::unique_ptr<QProcess> programm;
    std::uint32_t fenster = 0;
    QRect fensterRechteck;
    QRect rahmen;
    bool bereit = false;
};

TEST(Beispiele, FigurenShowsItsPointsLinesRectanglesAndCircles) {
    Beispiel b(FIGUREN_PFAD);
    ASSERT_TRUE(b.bereit);
    // What examples/figuren.cpp draws.
    auto soll = wirktafel::NewMalflaeche();
    for (int x = 20; x <= 100; x += 10) soll->NeuerPunkt(x, 20);
    soll->NeueLinie(20, 40, 380, 120);
    soll->NeuesRechteck(20, 150, 120, 80);
    soll->NeuerKreis(200, 150, 50);
    soll->NeuesRechteck(100, 320, 120, 100);
    soll->NeueLinie(100, 320, 160, 260);
    soll->NeueLinie(160, 260, 220, 320);
    soll->NeuesRechteck(145, 370, 30, 50);
    soll->NeuerKreis(280, 260, 25);

    const QImage foto = b.fotoBis([&](const QImage& f) { return b.abweichungen(f, *soll) == 0; });
    foto.save(fotoOrdner() + "/beispiel-figuren.png");
    EXPECT_EQ(b.abweichungen(foto, *soll), 0);
    EXPECT_EQ(b.schliessen(), std::optional<int>(0));
}

TEST(Beispiele, PfeiltastenMovesTheCircleTenPointsPerArrowKey) {
    Beispiel b(PFEILTASTEN_PFAD);
    ASSERT_TRUE(b.bereit);
    const auto kreisBei = [](int x, int y) {
        auto soll = wirktafel::NewMalflaeche();
        soll->NeuerKreis(x, y, 20);
        return soll;
    };
    const auto start = kreisBei(180, 230);
    ASSERT_EQ(
        b.abweichungen(b.fotoBis([&](const QImage& f) { return b.abweichungen(f, *start) == 0; }),
                       *start),
        0)
        << "the circle at its start";

    // The pointer over the surface, so that the window has the keyboard.
    const QPoint ueber = b.bildschirm({300, 450});
    ASSERT_TRUE(b.x.zeigerNach(ueber.x(), ueber.y()));
    for (const char* taste : {"Right", "Right", "a", "Right", "Down", "Down", "Left", "Return"}) {
        ASSERT_TRUE(b.x.taste(taste)) << taste;
    }
    const auto ziel = kreisBei(200, 250);  // three right, two down, one left
    const QImage foto = b.fotoBis([&](const QImage& f) { return b.abweichungen(f, *ziel) == 0; });
    foto.save(fotoOrdner() + "/beispiel-pfeiltasten.png");
    EXPECT_EQ(b.abweichungen(foto, *ziel), 0) << "the circle at (200, 250), and nothing else";
    EXPECT_EQ(b.schliessen(), std::optional<int>(0));
}

// The bounding box of the black points inside the frame, in surface points; empty if none.
QRect schwarzesInneres(const Beispiel& b, const QImage& foto) {
    QRect box;
    for (int py = 1; py < 499; ++py)
        for (int px = 1; px < 399; ++px)
            if (b.schwarz(foto, px, py)) box |= QRect(px, py, 1, 1);
    return box;
}

TEST(Beispiele, FangspielMovesTheCircleWhenClickedAndItsClockCounts) {
    Beispiel b(FANGSPIEL_PFAD);
    ASSERT_TRUE(b.bereit);
    // The clock field: the toolbar's left end, below the surface.
    const QRect uhr(b.rahmen.left(), b.rahmen.bottom() + 2, 60,
                    b.fensterRechteck.bottom() - b.rahmen.bottom() - 2);
    QImage foto = b.x.ruhigesFoto();
    const QImage uhrAmAnfang = foto.copy(uhr);

    QRect kreis = schwarzesInneres(b, foto);
    ASSERT_EQ(kreis.size(), QSize(41, 41)) << "one circle of radius 20 on the surface";
    for (int fang = 1; fang <= 3; ++fang) {
        const QPoint mitte = b.bildschirm(kreis.center());
        ASSERT_TRUE(b.x.klick(mitte.x(), mitte.y())) << "catch " << fang;
        // The circle jumps to a place at random, which is the old one about once in 160,000.
        foto = b.fotoBis([&](const QImage& f) {
            const QRect neu = schwarzesInneres(b, f);
            return neu.size() == QSize(41, 41) && neu != kreis;
        });
        const QRect neu = schwarzesInneres(b, foto);
        ASSERT_EQ(neu.size(), QSize(41, 41)) << "catch " << fang;
        ASSERT_NE(neu, kreis) << "catch " << fang << ": the circle did not jump";
        kreis = neu;
    }
    foto.save(fotoOrdner() + "/beispiel-fangspiel.png");

    foto = b.fotoBis([&](const QImage& f) { return f.copy(uhr) != uhrAmAnfang; });
    EXPECT_NE(foto.copy(uhr), uhrAmAnfang) << "the clock field counts the seconds";
    EXPECT_EQ(b.schliessen(), std::optional<int>(0));
}

TEST(Beispiele, BallregenDropsABallEachFrameAndTakesItOffWhenTheBoardCatchesIt) {
    Beispiel b(BALLREGEN_PFAD);
    ASSERT_TRUE(b.bereit);
    // The black points of the surface within r, in surface points.
    const auto schwarzIn = [&](const QImage& f, const QRect& r) {
        int n = 0;
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px) n += b.schwarz(f, px, py);
        return n;
    };
    // The highest row with a black point in the first ball's columns, above the board.
    const auto ballOben = [&](const QImage& f) {
        for (int py = 1; py < 455; ++py)
            for (int px = 190; px <= 210; ++px)
                if (b.schwarz(f, px, py)) return py;
        return -1;
    };
    // The board lies at y 460 to 468 in the middle (x 170 to 230), where the first ball falls.
    const QRect ueber(170, 400, 61, 59);  // just above the board
    const QRect unter(170, 470, 61, 29);  // below it, where a ball that was missed would pass
    EXPECT_EQ(ballOben(b.x.ruhigesFoto()), -1) << "no ball before the game begins";
    // A click below the board begins the game; the board follows the pointer, which stays
    // where the board is.
    const QPoint los = b.bildschirm({200, 485});
    ASSERT_TRUE(b.x.klick(los.x(), los.y()));
    QElapsedTimer warten;
    warten.start();
    QImage foto = b.x.foto();
    while (ballOben(foto) < 0 && warten.elapsed() < 5000) foto = b.x.foto();
    const int oben = ballOben(foto);
    ASSERT_GE(oben, 0) << "the first ball shows";
    QThread::msleep(500);
    foto = b.x.foto();
    EXPECT_GT(ballOben(foto), oben) << "the ball falls from picture to picture";
    foto.save(fotoOrdner() + "/beispiel-ballregen.png");

    // The ball reaches the board, and then is gone: taken off, not fallen through.
    bool gesehen = false, weg = false;
    QElapsedTimer uhr;
    uhr.start();
    while (!weg && uhr.elapsed() < 10000) {
        foto = b.x.foto();
        ASSERT_EQ(schwarzIn(foto, unter), 0) << "a ball fell through the board";
        const bool da = schwarzIn(foto, ueber) > 0;
        gesehen = gesehen || da;
        weg = gesehen && !da;
    }
    EXPECT_TRUE(gesehen) << "the ball never came down to the board";
    EXPECT_TRUE(weg) << "the caught ball stayed on the surface";
    foto.save(fotoOrdner() + "/beispiel-ballregen-gefangen.png");
    EXPECT_GT(schwarzIn(foto, QRect(170, 460, 61, 9)), 100) << "the board shows whole";
    EXPECT_EQ(b.schliessen(), std::optional<int>(0));
}

TEST(Beispiele, MalenPaintsWithTheMouseAndWithHeldArrowKeys) {
    Beispiel b(MALEN_PFAD);
    ASSERT_TRUE(b.bereit);
    // A drag with the left button from (100, 100) to (200, 100), in steps of ten points.
    const auto zeile100 = [&](const QImage& f, int bisX) {
        for (int x = 100; x <= bisX; ++x)
            if (!b.schwarz(f, x, 100)) return false;
        return true;
    };
    const QPoint start = b.bildschirm({100, 100});
    ASSERT_TRUE(b.x.zeigerNach(start.x(), start.y()));
    ASSERT_TRUE(b.x.xdotool({"mousedown", "1"}));
    for (int x = 110; x <= 200; x += 10) {
        const QPoint p = b.bildschirm({x, 100});
        ASSERT_TRUE(b.x.zeigerNach(p.x(), p.y())) << x;
    }
    ASSERT_TRUE(b.x.xdotool({"mouseup", "1"}));
    QImage foto = b.fotoBis([&](const QImage& f) { return zeile100(f, 200); });
    EXPECT_TRUE(zeile100(foto, 200)) << "a line along row 100 from 100 to 200";
    EXPECT_FALSE(b.schwarz(foto, 100, 101)) << "and nothing beside it";

    // The pen starts at (200, 250): held, the right arrow key paints to the right; released,
    // the line grows no longer.
    const auto laenge = [&](const QImage& f) {
        int x = 200;
        while (x < 398 && b.schwarz(f, x + 1, 250)) ++x;
        return x - 200;
    };
    ASSERT_TRUE(b.x.xdotool({"keydown", "Right"}));
    // Plain photos: the surface does not come to rest while the pen moves.
    QElapsedTimer uhr;
    uhr.start();
    do {
        foto = b.x.foto();
    } while (laenge(foto) < 20 && uhr.elapsed() < 10000);
    ASSERT_TRUE(b.x.xdotool({"keyup", "Right"}));
    EXPECT_GE(laenge(foto), 20) << "the pen moves while the key is held";
    QThread::msleep(300);
    const int losgelassen = laenge(b.x.ruhigesFoto());
    QThread::msleep(500);
    foto = b.x.ruhigesFoto();
    foto.save(fotoOrdner() + "/beispiel-malen.png");
    EXPECT_EQ(laenge(foto), losgelassen) << "and stops when it is released";
    EXPECT_LT(losgelassen, 198) << "it did not run on to the edge";
    EXPECT_EQ(b.schliessen(), std::optional<int>(0));
}

TEST(Beispiele, PunktestandShowsTextsThatCountAndMove) {
    Beispiel b(PUNKTESTAND_PFAD);
    ASSERT_TRUE(b.bereit);
    const char* const titel = "Klick auf den Kreis!";
    const char* const schild =
        "Zieh mich!\nGr\xC3\xBC\xC3\x9F"
        "e, J\xC3\xB6rg";
    // What examples/punktestand.cpp shows at the start.
    auto soll = wirktafel::NewMalflaeche();
    soll->NeuerText(10, 10, titel);
    soll->NeuerText(10, 30, "Punkte: 0");
    soll->NeuerKreis(180, 230, 20);
    soll->NeuerText(10, 440, schild);
    QImage foto = b.fotoBis([&](const QImage& f) { return b.abweichungen(f, *soll) == 0; });
    EXPECT_EQ(b.abweichungen(foto, *soll), 0) << "the texts, point for point, and the circle";

    // The sign is dragged by a point of its box; below the circle nothing else is there, so its
    // points show where it went: the whole way from the press, (101, -100).
    const QPoint von = b.bildschirm({30, 455}), nach = b.bildschirm({131, 355});
    ASSERT_TRUE(b.x.zeigerNach(von.x(), von.y()));
    ASSERT_TRUE(b.x.xdotool({"mousedown", "1"}));
    ASSERT_TRUE(b.x.zeigerNach(von.x() + 1, von.y()));
    ASSERT_TRUE(b.x.zeigerNach(nach.x(), nach.y()));
    ASSERT_TRUE(b.x.xdotool({"mouseup", "1"}));
    const auto schildBei = [&](const QImage& f) -> std::optional<QPoint> {
        QRect box;
        for (int py = 300; py < 499; ++py)
            for (int px = 1; px < 399; ++px)
                if (b.schwarz(f, px, py)) box |= QRect(px, py, 1, 1);
        // The Z and the G begin at the left of their cells, the Z two rows below its top.
        if (box.isEmpty()) return std::nullopt;
        const QPoint ecke(box.left(), box.top() - 2);
        auto m = wirktafel::NewMatrix();
        wirktafel::Text(ecke.x(), ecke.y(), schild).Zeichnen(*m);
        for (int py = 300; py < 499; ++py)
            for (int px = 1; px < 399; ++px)
                if (b.schwarz(f, px, py) != m->IstGesetzt(px, py)) return std::nullopt;
        return ecke;
    };
    foto = b.fotoBis([&](const QImage& f) {
        const auto ecke = schildBei(f);
        return ecke && *ecke == QPoint(111, 340);
    });
    const auto ecke = schildBei(foto);
    ASSERT_TRUE(ecke.has_value()) << "the whole sign, and nothing else, below the circle";
    EXPECT_EQ(*ecke, QPoint(111, 340));

    // A click on the circle counts: the score shows 1 (the circle jumps below it, to y >= 60).
    const QPoint kreis = b.bildschirm({200, 250});
    ASSERT_TRUE(b.x.klick(kreis.x(), kreis.y()));
    auto oben = wirktafel::NewMatrix();
    wirktafel::Text(10, 10, titel).Zeichnen(*oben);
    wirktafel::Text(10, 30, "Punkte: 1").Zeichnen(*oben);
    const auto obenAnders = [&](const QImage& f) {
        int falsch = 0;
        for (int py = 1; py < 55; ++py)
            for (int px = 1; px < 399; ++px)
                falsch += b.schwarz(f, px, py) != oben->IstGesetzt(px, py);
        return falsch;
    };
    foto = b.fotoBis([&](const QImage& f) { return obenAnders(f) == 0; });
    foto.save(fotoOrdner() + "/beispiel-punktestand.png");
    EXPECT_EQ(obenAnders(foto), 0) << "the title and \"Punkte: 1\"";
    EXPECT_EQ(b.schliessen(), std::optional<int>(0));
}

}  // namespace
}  // namespace fenster
