// Saving the board's picture. It lives in the Qt layer because it takes Qt's PNG writer; the
// board's rules stay free of Qt.
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include "wirktafel/Wirktafel.h"

namespace wirktafel {

bool Wirktafel::BildSpeichern(const std::string& pfad) const {
    if (!Mal || pfad.empty()) return false;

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
    // that a failure never leaves half a picture or spoils the file that was there.
    QSaveFile datei(QString::fromStdString(pfad));
    if (!datei.open(QIODevice::WriteOnly)) return false;
    QImageWriter schreiber(&datei, "png");
    if (!schreiber.write(bild)) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

}  // namespace wirktafel
