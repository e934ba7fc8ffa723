// Saving the board's points as a PNG file: the file read back holds the matrix pixel for pixel,
// and a file that cannot be written gives false and leaves nothing behind.
#include <gmock/gmock.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <thread>

#include "wirktafel/Wirktafel.h"

namespace wirktafel {
namespace {

// A board with a surface (no window) and figures out to all four edges of the matrix.
struct Tafel {
    Wirktafel wt;
    Tafel() {
        wt.Mal = NewMalflaeche();
        wt.NeuesRechteck(10, 20, 100, 50);
        wt.NeuerKreis(300, 400, 60);  // reaches past the right edge and the bottom
        wt.NeueLinie(-20, 250, 420, 260);
        wt.NeuerPunkt(0, 0);
        wt.NeuerPunkt(399, 499);
        wt.NeuerPunkt(200, 0);
        wt.Mal->Zoom = 2.5f;  // the picture has one pixel per point whatever the zoom
    }
};

QString alsQt(const std::string& pfad) {
    return QString::fromStdString(pfad);
}

// The first pixel that does not show its point as black (set) or white (clear), or "".
std::string ersteAbweichung(const QImage& bild, const Matrix& punkte) {
    for (int y = 0; y < MatrixHoehe; ++y) {
        for (int x = 0; x < MatrixBreite; ++x) {
            const QRgb soll = punkte.IstGesetzt(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (bild.pixel(x, y) != soll) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

TEST(BildSpeichern, WritesOnePixelPerPointBlackOnWhiteAsPng) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    Tafel t;
    const std::string pfad = ordner.filePath("bild.png").toStdString();
    bool geschrieben = false;
    // From a thread of its own, as the program task calls it.
    std::thread([&] { geschrieben = t.wt.BildSpeichern(pfad); }).join();
    ASSERT_TRUE(geschrieben);

    QImageReader leser(alsQt(pfad));
    EXPECT_EQ(leser.format(), "png");
    const QImage bild = leser.read();
    ASSERT_EQ(bild.size(), QSize(400, 500));
    auto lock = t.wt.Mal->Sperren();
    EXPECT_EQ(ersteAbweichung(bild, *t.wt.Mal->Matrix), "") << "differs from the matrix";
}

TEST(BildSpeichern, WritesPngWhateverTheNameSaysAndReplacesAnExistingFile) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    Tafel t;
    for (const char* name : {"bild.jpg", "ohne-endung", "Bild mit Leerzeichen und Umlaut ä.png"}) {
        const QString pfad = ordner.filePath(name);
        QFile alt(pfad);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly)) << name;
        alt.write("kein Bild");
        alt.close();

        ASSERT_TRUE(t.wt.BildSpeichern(pfad.toStdString())) << name;
        QImageReader leser(pfad);
        EXPECT_EQ(leser.format(), "png") << name;
        const QImage bild = leser.read();
        ASSERT_EQ(bild.size(), QSize(400, 500)) << name;
        auto lock = t.wt.Mal->Sperren();
        EXPECT_EQ(ersteAbweichung(bild, *t.wt.Mal->Matrix), "") << name;
    }
    // Only the three files: no temporary file is left beside them.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files).size(), 3);
}

TEST(BildSpeichern, PictureFollowsTheSurfaceAfterAWipe) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    Tafel t;
    t.wt.Abwischen();
    t.wt.NeuerPunkt(17, 23);
    const QString pfad = ordner.filePath("leer.png");
    ASSERT_TRUE(t.wt.BildSpeichern(pfad.toStdString()));
    const QImage bild(pfad);
    ASSERT_EQ(bild.size(), QSize(400, 500));
    auto lock = t.wt.Mal->Sperren();
    EXPECT_EQ(ersteAbweichung(bild, *t.wt.Mal->Matrix), "");
    EXPECT_EQ(bild.pixel(17, 23), qRgb(0, 0, 0));
}

TEST(BildSpeichern, GivesFalseAndWritesNothingWhereNoFileCanBeWritten) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    QFile datei(ordner.filePath("datei.txt"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    ASSERT_TRUE(QDir(ordner.path()).mkdir("ordner"));

    struct Fall {
        const char* name;
        std::string pfad;
    };
    std::vector<Fall> faelle = {
        {"empty path", ""},
        {"missing folder", ordner.filePath("fehlt/bild.png").toStdString()},
        {"a file where a folder should be", ordner.filePath("datei.txt/bild.png").toStdString()},
        {"the name of a folder", ordner.filePath("ordner").toStdString()},
    };
    // Root may write anywhere, so a folder without write permission only stops other users.
    const bool ohneRootrechte = geteuid() != 0;
    if (ohneRootrechte) {
        ASSERT_TRUE(QDir(ordner.path()).mkdir("gesperrt"));
        ASSERT_TRUE(
            QFile::setPermissions(ordner.filePath("gesperrt"), QFile::ReadOwner | QFile::ExeOwner));
        faelle.push_back({"a folder without write permission",
                          ordner.filePath("gesperrt/bild.png").toStdString()});
    }

    Tafel t;
    for (const Fall& f : faelle) {
        EXPECT_FALSE(t.wt.BildSpeichern(f.pfad)) << f.name;
        if (!f.pfad.empty()) {
            EXPECT_FALSE(QFileInfo(alsQt(f.pfad)).isFile()) << f.name << ": a file appeared";
        }
    }
    EXPECT_TRUE(QFileInfo(ordner.filePath("ordner")).isDir()) << "the folder is left alone";
    EXPECT_EQ(QFileInfo(ordner.filePath("datei.txt")).size(), 0) << "the file is left alone";
    if (ohneRootrechte) {
        QFile::setPermissions(ordner.filePath("gesperrt"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    Wirktafel ohneFlaeche;
    EXPECT_FALSE(ohneFlaeche.BildSpeichern(ordner.filePath("x.png").toStdString()))
        << "a board without a surface";
    EXPECT_FALSE(QFileInfo(ordner.filePath("x.png")).exists());
}

}  // namespace
}  // namespace wirktafel
