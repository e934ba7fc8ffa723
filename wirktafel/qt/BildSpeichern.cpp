// Saving the board's picture. It lives in the Qt layer because it takes Qt's PNG writer; the
// board's rules stay free of Qt.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include "wirktafel/Malflaeche.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Speicherlaeufe.h"
#include "wirktafel/Wirktafel.h"

namespace wirktafel {

bool Wirktafel::BildSpeichern(const std::string& pfad) const {
    if (!Mal || pfad.empty()) return false;
    // The end of the process waits for a save that runs, and refuses those that come later, so
    // that Qt is never taken down under one: the file is written whole, or not at all.
    const detail::Speicherlauf lauf;
    if (!lauf.erlaubt()) return false;
    // The name's bytes must come back unchanged through Qt's file names: a NUL would cut the
    // name short, and bytes that are not valid in the file-name encoding would be replaced, so
    // either would write a file under another name.
    const QByteArray bytes(pfad.data(), static_cast<qsizetype>(pfad.size()));
    if (bytes.contains('\0')) return false;
    const QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) != bytes) return false;
    // Only a regular file (or a link to one) is replaced; a FIFO, a device or a folder of that
    // name is left alone.
    const QFileInfo ziel(name);
    if ((ziel.exists() || ziel.isSymLink()) && !ziel.isFile()) return false;

    // The points are copied under the surface's lock, which is held only as long as that takes;
    // encoding and writing run without it. QImage needs no window and no GUI thread.
    QImage bild(static_cast<int>(MatrixBreite), static_cast<int>(MatrixHoehe),
                QImage::Format_Grayscale8);
    {
        auto lock = Mal->Sperren();
        const wirktafel::Matrix& punkte = *Mal->Matrix;
        for (Ganzzahl y = 0; y < MatrixHoehe; ++y) {
            uchar* zeile = bild.scanLine(static_cast<int>(y));
            for (Ganzzahl x = 0; x < MatrixBreite; ++x)
                zeile[x] = punkte.IstGesetzt(x, y) ? 0 : 255;
        }
    }

    // Written to a temporary file beside the target and renamed over it only when complete, so
    // that a failure never leaves half a picture or spoils the file that was there. The rename
    // gives the name to a new file: a hard link to the old one keeps the old picture.
    QSaveFile datei(name);
    if (!datei.open(QIODevice::WriteOnly)) return false;
    QImageWriter schreiber(&datei, "png");
    // The last bytes are still in the buffer after the writer is done, and a full disk or a
    // file-size limit shows only when they go out; the file reaches the disk before it takes
    // the old one's name.
    const bool ganz = schreiber.write(bild) && datei.flush() &&
                      datei.error() == QFileDevice::NoError &&
                      portabel::aufDiePlatte(datei.handle());
    if (!ganz) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

}  // namespace wirktafel
