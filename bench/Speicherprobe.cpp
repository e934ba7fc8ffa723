// Opens the board with n circles, as the click-tally program makes them, lets the window paint,
// and prints the peak resident size in KiB. "leer" instead of n opens a bare Qt window of the
// same size, the baseline.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "klickSpur/MoveYour.h"
#include "wirktafel/Wirktafel.h"

namespace {

[[noreturn]] void spitzeMeldenUndEnden() {
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%ld\n", nutzung.ru_maxrss);
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string wahl = argc > 1 ? argv[1] : "0";
    if (wahl == "leer") {
        QApplication anwendung(argc, argv);
        QWidget fenster;
        fenster.resize(408, 534);
        fenster.show();
        QTimer::singleShot(1000, [] { spitzeMeldenUndEnden(); });
        return QApplication::exec();
    }
    const long anzahl = std::strtol(wahl.c_str(), nullptr, 10);
    wirktafel::NewWirktafel([anzahl](wirktafel::Wirktafel& wt) {
        NewMoveYour(wt, anzahl);
        // Time for the window to paint the surface with all circles.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        spitzeMeldenUndEnden();
    });
    return 0;
}
