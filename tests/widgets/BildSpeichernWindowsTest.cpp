// Saving the board's picture under the names a Windows user gives: a drive letter with
// backslashes or with slashes, spaces and umlauts; the file read back holds the matrix pixel for
// pixel, an old file of that name is replaced, and a folder that does not exist gives false. The
// name's bytes are taken in the system's code page, as Windows takes every narrow file name.
// Built for Windows only (script/test runs it under Wine).
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

struct Windowsname {
    const char* was;
    QString (*pfad)(const QString& ordner);  // the name, from the folder as Windows writes it
    bool gelingt;
};

TEST(BildSpeichernWindows, WritesThePngUnderTheNamesAWindowsUserGives) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString windowsOrdner = QDir::toNativeSeparators(ordner.path());
    ASSERT_EQ(windowsOrdner.mid(1, 2), ":\\") << windowsOrdner.toStdString();
    const Windowsname faelle[] = {
        {"backslashes", [](const QString& o) { return o + "\\bild.png"; }, true},
        {"slashes", [](const QString& o) { return QString(o).replace('\\', '/') + "/schräg.png"; },
         true},
        {"spaces and umlauts", [](const QString& o) { return o + "\\Mein Bild \u00e4\u00f6.png"; },
         true},
        {"a folder that does not exist", [](const QString& o) { return o + "\\fehlt\\bild.png"; },
         false},
    };
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    wt.NeuesRechteck(10, 20, 100, 50);
    wt.NeuerKreis(300, 400, 60);
    wt.NeuerPunkt(399, 499);
    for (const Windowsname& fall : faelle) {
        const QString pfad = fall.pfad(windowsOrdner);
        QFile alt(pfad);
        if (fall.gelingt) {
            ASSERT_TRUE(alt.open(QIODevice::WriteOnly)) << fall.was;
            alt.write("kein Bild");
            alt.close();
        }
        // A narrow name on Windows is in the system's code page, as for fopen.
        EXPECT_EQ(wt.BildSpeichern(QFile::encodeName(pfad).toStdString()), fall.gelingt)
            << fall.was;
        if (!fall.gelingt) {
            EXPECT_FALSE(QFile::exists(pfad)) << fall.was;
            continue;
        }
        QImageReader leser(pfad);
        EXPECT_EQ(leser.format(), "png")
            << fall.was << " in "
            << QDir(ordner.path()).entryList(QDir::Files).join(", ").toStdString();
        const QImage bild = leser.read();
        ASSERT_EQ(bild.size(), QSize(400, 500)) << fall.was;
        auto lock = wt.Mal->Sperren();
        int falsch = 0;
        for (int y = 0; y < MatrixHoehe; ++y)
            for (int x = 0; x < MatrixBreite; ++x)
                falsch += bild.pixel(x, y) !=
                          (wt.Mal->Matrix->IstGesetzt(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        EXPECT_EQ(falsch, 0) << fall.was << ": pixels that differ from the matrix";
    }
    // The three pictures, and no temporary file beside them.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files).size(), 3);
}

}  // namespace
}  // namespace wirktafel
