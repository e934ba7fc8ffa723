// Times the click-tally program's set-up as the user waits for it: from the count, as the
// program task has it, to the end of the window's first paint that shows every circle. Prints
// three numbers: that time in ms, the time the program task took to add the circles in ms, and
// how many paints of the surface ran meanwhile. Runs on whatever platform Qt is given
// (script/bench uses the offscreen one). "aufbauprobe N ohneFenster" sets up the same circles on
// a board without a window.
#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "klickSpur/MoveYour.h"
#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

using Uhr = std::chrono::steady_clock;

std::atomic<bool> fertig{false};
Uhr::time_point anfang, aufgebaut;
long malereien = 0;

double ms(Uhr::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Watches the surface's paints on the window's thread.
class Malwache : public QObject {
protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::Paint ||
            std::string(objekt->metaObject()->className()) != "wirktafel::Tafelwidget")
            return false;
        ++malereien;
        // A paint that begins after the last circle was added shows them all; it ends before
        // the window's thread takes the next queued call.
        if (fertig.load() && !gemeldet) {
            gemeldet = true;
            QTimer::singleShot(0, [] {
                const auto ende = Uhr::now();
                std::printf("%.2f %.2f %ld\n", ms(ende - anfang), ms(aufgebaut - anfang),
                            malereien);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool gemeldet = false;
};

}  // namespace

// The same set-up on a board without a window, for comparison: what the program task costs
// when nothing paints beside it.
class Ohne : public wirktafel::RasterAnbindung {
public:
    void Auffrischen() override {}
};

int main(int argc, char** argv) {
    const long anzahl = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    if (argc > 2 && std::string(argv[2]) == "ohneFenster") {
        wirktafel::Wirktafel wt;
        wt.Mal = wirktafel::NewMalflaeche();
        wt.Mal->SetzeRaster(std::make_shared<Ohne>());
        anfang = Uhr::now();
        NewMoveYour(wt, anzahl);
        const double dauer = ms(Uhr::now() - anfang);
        std::printf("%.2f %.2f 0\n", dauer, dauer);
        return 0;
    }
    wirktafel::NewWirktafel([anzahl](wirktafel::Wirktafel& wt) {
        QMetaObject::invokeMethod(
            qApp, [] { qApp->installEventFilter(new Malwache); }, Qt::QueuedConnection);
        // The user types the count into a window that has long been shown.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        anfang = Uhr::now();
        NewMoveYour(wt, anzahl);
        aufgebaut = Uhr::now();
        fertig.store(true);
    });
    return 0;
}
