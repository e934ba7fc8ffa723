#include <QApplication>
#include <cstdlib>
#include <thread>

#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zufallsgenerator.h"
#include "wirktafel/qt/Bildschirmskala.h"
#include "wirktafel/qt/Tafelfenster.h"

namespace wirktafel {

namespace detail {
// The board of NewWirktafel, which lives to the end of the process: the program task may still
// use it then. Held in a global that the compiler must keep, so that it stays reachable and a
// leak checker does not report it as lost.
Wirktafel* bleibendeTafel = nullptr;
}  // namespace detail

Wirktafel& NewWirktafel(Programmfunktion f) {
    zufallAusUhrSaeen();

    // Qt reads its user scale setting once, when the application starts, so the factor that
    // makes one toolkit unit one physical pixel is written before that.
    qputenv("QT_SCALE_FACTOR",
            QByteArray::fromStdString(skalierungsText(systemSkala(skalierungsquellenLesen()))));

    static int argc = 1;
    static char name[] = "wirktafel";
    static char* argv[] = {name, nullptr};
    auto* anwendung = new QApplication(argc, argv);

    auto* tafel = detail::bleibendeTafel = new Wirktafel;
    auto* fenster = new Tafelfenster(*tafel);

    // An exception that escapes f is shown in the window, which stays open.
    if (f) std::thread([tafel, f] { detail::programmAusfuehren(*tafel, f); }).detach();

    fenster->show();
    QApplication::exec();

    // From here on the program task may still run, but no longer reaches a widget.
    fenster->trennen();
    delete fenster;
    delete anwendung;
    // A program whose function or receivers failed ends with status 1, once the window is closed.
    if (detail::fehlerGezeigt(*tafel)) std::exit(1);
    return *tafel;
}

}  // namespace wirktafel
