// Opens the board with one movable circle K0 (bounding square at 40, 40, radius 20) and prints,
// one line each:
//     0.500000                           the user scale setting the board wrote for Qt
//     bildschirm NAME verhaeltnis 1.0    once the window is shown: its screen and its device
//                                        pixel ratio, as Qt sees them
//     angeklickt K0 40 40                each press on the circle
#include <QApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

namespace {

class Ausgabe : public wirktafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& name, wirktafel::Ganzzahl x,
                           wirktafel::Ganzzahl y) override {
        std::printf("angeklickt %s %lld %lld\n", name.c_str(), static_cast<long long>(x),
                    static_cast<long long>(y));
        std::fflush(stdout);
        return false;
    }
    bool MitMausLosgelassen(const std::string&, wirktafel::Ganzzahl, wirktafel::Ganzzahl) override {
        return false;
    }
    bool MitMausVerschoben(const std::string&, wirktafel::Ganzzahl, wirktafel::Ganzzahl) override {
        return false;
    }
};

// On the window thread, once the window has been shown and placed.
void fensterMelden() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        const QByteArray name = w->screen()->name().toUtf8();
        std::printf("bildschirm %s verhaeltnis %.6f\n", name.constData(), w->devicePixelRatioF());
    }
    std::fflush(stdout);
}

}  // namespace

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) {
        const char* faktor = std::getenv("QT_SCALE_FACTOR");
        std::printf("%s\n", faktor ? faktor : "(unset)");
        std::fflush(stdout);
        wt.NeuerKreisInteraktiv(std::make_shared<Ausgabe>(), "K0", 40, 40, 20);
        QMetaObject::invokeMethod(
            qApp, [] { QTimer::singleShot(500, qApp, fensterMelden); }, Qt::QueuedConnection);
    });
    return 0;
}
