// Opens the board and prints the user scale setting that the board wrote for Qt, then, once
// the window is shown, the screen it is on and its device pixel ratio as Qt sees them.
#include <QApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "wirktafel/Wirktafel.h"

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel&) {
        const char* faktor = std::getenv("QT_SCALE_FACTOR");
        std::printf("%s\n", faktor ? faktor : "(unset)");
        std::fflush(stdout);
        // The window's own view, read on the window thread once it is shown.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QTimer::singleShot(500, qApp, [] {
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                        if (!w->isVisible()) continue;
                        const QByteArray name = w->screen()->name().toUtf8();
                        std::printf("screen %s ratio %.6f\n", name.constData(),
                                    w->devicePixelRatioF());
                    }
                    std::fflush(stdout);
                });
            },
            Qt::QueuedConnection);
    });
    return 0;
}
