// Saving the board's points as a PNG file: the file read back holds the matrix pixel for pixel,
// and a file that cannot be written gives false and leaves nothing behind.
#include <gmock/gmock.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <csignal>
#include <thread>

#include "wirktafel/Malflaeche.h"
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

QByteArray inhalt(const QString& pfad) {
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("(unreadable)");
}

// A picture with many scattered points, whose PNG is several times larger than a plain one's.
void vielePunkte(Wirktafel& wt) {
    for (Ganzzahl i = 0; i < 20000; ++i) wt.NeuerPunkt((i * 7919) % 400, (i * 104729) % 500);
}

// A folder on a tmpfs of 64 KiB of its own, unmounted at the end; not made without the right to
// mount.
struct KleineDisk {
    QTemporaryDir ordner;
    bool da = false;
    KleineDisk() {
        da = ordner.isValid() &&
             ::mount("tmpfs", ordner.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~KleineDisk() {
        if (da) ::umount(ordner.path().toLocal8Bit().constData());
    }
};

TEST(BildSpeichern, FullDiskGivesFalseAndKeepsTheOldFile) {
    KleineDisk disk;
    if (!disk.da) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    Tafel t;
    const QString pfad = disk.ordner.filePath("bild.png");
    ASSERT_TRUE(t.wt.BildSpeichern(pfad.toStdString()));
    const QByteArray alt = inhalt(pfad);

    // Fill what is left of the disk.
    QFile fueller(disk.ordner.filePath("fueller"));
    ASSERT_TRUE(fueller.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (fueller.write(block) == block.size()) {
    }
    fueller.close();

    vielePunkte(t.wt);
    EXPECT_FALSE(t.wt.BildSpeichern(pfad.toStdString()));
    EXPECT_EQ(inhalt(pfad), alt) << "the old picture is kept whole";
    EXPECT_EQ(QDir(disk.ordner.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file is left";
}

TEST(BildSpeichern, FileSizeLimitGivesFalseAndKeepsTheOldFile) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    Tafel t;
    const QString pfad = ordner.filePath("bild.png");
    ASSERT_TRUE(t.wt.BildSpeichern(pfad.toStdString()));
    const QByteArray alt = inhalt(pfad);
    vielePunkte(t.wt);

    // The limit binds a whole process, so a child saves under it; it reports the result in its
    // exit status: 0 false, 1 true.
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit grenze{static_cast<rlim_t>(alt.size()), static_cast<rlim_t>(alt.size())};
        setrlimit(RLIMIT_FSIZE, &grenze);
        _exit(t.wt.BildSpeichern(pfad.toStdString()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "BildSpeichern said true beyond the file-size limit";
    EXPECT_EQ(inhalt(pfad), alt) << "the old picture is kept whole";
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left";
}

TEST(BildSpeichern, RefusesTargetsThatAreNoRegularFile) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString fifo = ordner.filePath("fifo.png");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Links only to nodes of this test's own: a faulty save would replace what a link leads to.
    const QString zuFifo = ordner.filePath("zu-fifo.png");
    ASSERT_TRUE(QFile::link(fifo, zuFifo));
    const QString insLeere = ordner.filePath("leer.png");
    ASSERT_TRUE(QFile::link(ordner.filePath("fehlt.png"), insLeere));
    struct Fall {
        const char* name;
        QString pfad;
    };
    std::vector<Fall> faelle = {
        {"a FIFO", fifo}, {"a link to a FIFO", zuFifo}, {"a link to nothing", insLeere}};
    // A device node of its own (the null device's numbers) needs the right to make one.
    const QString geraet = ordner.filePath("geraet.png");
    if (mknod(geraet.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        faelle.push_back({"a device node", geraet});
        const QString zuGeraet = ordner.filePath("zu-geraet.png");
        ASSERT_TRUE(QFile::link(geraet, zuGeraet));
        faelle.push_back({"a link to a device node", zuGeraet});
    }

    Tafel t;
    for (const Fall& f : faelle) {
        EXPECT_FALSE(t.wt.BildSpeichern(f.pfad.toStdString())) << f.name;
        EXPECT_FALSE(QFileInfo(f.pfad).isFile()) << f.name << " was replaced by a file";
        EXPECT_TRUE(QFileInfo(f.pfad).exists() || QFileInfo(f.pfad).isSymLink())
            << f.name << " is gone";
    }
    EXPECT_FALSE(QFileInfo::exists(ordner.filePath("fehlt.png")));

    // A link to a regular file is written through: the link stays, the file gets the picture.
    const QString datei = ordner.filePath("datei.png");
    QFile alt(datei);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("kein Bild");
    alt.close();
    const QString verweis = ordner.filePath("verweis.png");
    ASSERT_TRUE(QFile::link(datei, verweis));
    EXPECT_TRUE(t.wt.BildSpeichern(verweis.toStdString()));
    EXPECT_EQ(QImage(datei).size(), QSize(400, 500));
    EXPECT_TRUE(QFileInfo(verweis).isSymLink()) << "the link was replaced";
}

TEST(BildSpeichern, RefusesNamesThatWouldWriteAnotherFile) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const std::string basis = ordner.path().toStdString() + "/";
    struct Fall {
        const char* name;
        std::string pfad;
    };
    const Fall faelle[] = {
        {"a byte not valid in UTF-8", basis + "bild\xe4.png"},
        {"a NUL inside", basis + std::string("bild.png\0.txt", 12)},
        {"a NUL at the end", basis + std::string("bild.png\0", 9)},
        {"a cut-off UTF-8 sequence", basis + "bild\xc3"},
    };
    Tafel t;
    for (const Fall& f : faelle) EXPECT_FALSE(t.wt.BildSpeichern(f.pfad)) << f.name;
    EXPECT_THAT(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), testing::IsEmpty())
        << "a file was written under another name";
}

}  // namespace
}  // namespace wirktafel
