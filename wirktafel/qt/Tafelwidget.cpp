#include "wirktafel/qt/Tafelwidget.h"

#include <QPainter>

#include <cmath>

namespace wirktafel {

Tafelwidget::Tafelwidget(std::shared_ptr<Malflaeche> mal_, QWidget* eltern)
    : QWidget(eltern), mal(std::move(mal_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void Tafelwidget::paintEvent(QPaintEvent*) {
    // The image has one pixel per screen pixel: the widget's size in toolkit units times the
    // pixels per unit, each rounded to the nearest whole number.
    const qreal proEinheit = devicePixelRatioF();
    const int w = static_cast<int>(std::lround(width() * proEinheit));
    const int h = static_cast<int>(std::lround(height() * proEinheit));
    if (w <= 0 || h <= 0) return;

    const bool neueGroesse = aktuellesBild.width() != w || aktuellesBild.height() != h;
    if (veraltet.exchange(false) || neueGroesse) {
        if (neueGroesse) aktuellesBild = QImage(w, h, QImage::Format_RGB32);
        mal->Bildmalen(reinterpret_cast<std::uint32_t*>(aktuellesBild.bits()), w, h,
                       aktuellesBild.bytesPerLine() / 4);
        aktuellesBild.setDevicePixelRatio(proEinheit);
    }
    QPainter maler(this);
    maler.drawImage(QPointF(0, 0), aktuellesBild);
}

}  // namespace wirktafel
