#pragma once

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>

#include "wirktafel/Malflaeche.h"

namespace wirktafel {

/// The surface in the window: paints the surface image, made through the pixel function, and
/// passes pointer, wheel and key events on to the surface's handlers.
///
/// The image is made again only when it is stale (after a refresh) or the widget's size changed;
/// several refreshes between two frames cost one new image.
class Tafelwidget : public QWidget {
    Q_OBJECT

public:
    explicit Tafelwidget(std::shared_ptr<Malflaeche> mal, QWidget* eltern = nullptr);

    /// Marks the image as stale. Safe from any thread; the caller asks for the repaint.
    void bildVeraltet() { veraltet.store(true); }

    /// The image as last painted (for tests).
    [[nodiscard]] const QImage& bild() const { return aktuellesBild; }

    [[nodiscard]] QSize sizeHint() const override { return {MatrixBreite, MatrixHoehe}; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    std::shared_ptr<Malflaeche> mal;
    std::atomic<bool> veraltet{true};
    QImage aktuellesBild;
};

}  // namespace wirktafel
