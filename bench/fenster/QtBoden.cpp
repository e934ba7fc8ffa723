// The floor of a pointer step in Qt: a bare widget of the surface's size that repaints the box
// of 44 by 44 pixels around the pointer on every move (update(rect)), a square outline of 40 by
// 40 drawn inside it, as a dragged circle of radius 20 needs. Started without arguments it is
// also the plain Qt window whose first picture the board's start-up is measured against. The
// end-to-end benchmark (Fenstermessung.cpp) drives it.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Kastenflaeche : public QWidget {
public:
    Kastenflaeche() {
        setWindowTitle("QtBoden");
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFixedSize(400, 500);
    }

protected:
    void mouseMoveEvent(QMouseEvent* ereignis) override {
        const QPoint neu = ereignis->position().toPoint();
        update(kasten);
        kasten = QRect(neu.x() - 22, neu.y() - 22, 44, 44);
        update(kasten);
    }
    void paintEvent(QPaintEvent* ereignis) override {
        QPainter maler(this);
        maler.fillRect(ereignis->rect(), Qt::white);
        maler.setPen(Qt::black);
        maler.drawRect(kasten.adjusted(2, 2, -3, -3));
    }

private:
    QRect kasten{178, 228, 44, 44};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    Kastenflaeche flaeche;
    flaeche.show();
    return QApplication::exec();
}
