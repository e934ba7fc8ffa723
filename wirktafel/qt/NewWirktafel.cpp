#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstring>
#endif

#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Wartepruefung.h"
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

namespace {

// Qt's display connection, and every file it opens, takes the lowest free descriptor. A
// standard channel that the caller closed (prog <&-) would then be that connection: the
// console reader would read the display's socket and the prompt would be written into it. A
// closed one is therefore opened on /dev/null first, so that the program reads an empty input
// and its output is discarded.
void standardkanaeleBelegen() {
#if defined(__unix__) || defined(__APPLE__)
    for (int kanal = 0; kanal <= 2; ++kanal) {
        if (fcntl(kanal, F_GETFD) != -1 || errno != EBADF) continue;
        const int neu = open("/dev/null", kanal == 0 ? O_RDONLY : O_WRONLY);
        if (neu >= 0 && neu != kanal) {
            dup2(neu, kanal);
            close(neu);
        }
    }
#endif
}

// glibc gives every further thread that allocates an arena of its own, and grows that arena a
// page at a time, each page with a system call (mprotect): a program task that adds 100,000
// circles made about 4,000 of them, a tenth of its time. With one arena for the whole process
// every thread allocates from the heap, which grows in steps of 128 KiB. The board's threads (the
// window's, Qt's and the program task) seldom allocate at the same moment, so they hardly ever
// wait for each other there. Set before Qt starts a thread; a limit that the user set through
// the environment stays as it is.
void einSpeicherbereich() {
#if defined(__GLIBC__)
    const char* const einstellungen = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr ||
        (einstellungen != nullptr && std::strstr(einstellungen, "arena_max") != nullptr))
        return;
    mallopt(M_ARENA_MAX, 1);
#endif
}

// Without a display Qt's platform plugin cannot start and Qt ends the process with a fatal
// message (SIGABRT). Start-up says instead, in the learner's language and in English, what is
// missing, and ends with status 2.
QtMessageHandler qtsMeldungen = nullptr;

void startmeldung(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (art == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fputs(
            "Kein Bildschirm gefunden: die Wirktafel braucht eine grafische Sitzung (X11 oder "
            "Wayland; DISPLAY oder WAYLAND_DISPLAY).\n"
            "No display found: the board needs a graphical session (X11 or Wayland; DISPLAY or "
            "WAYLAND_DISPLAY).\n",
            stderr);
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (qtsMeldungen) qtsMeldungen(art, ort, text);
}

// The board's application. The surface catches what a program's receivers and figures throw;
// whatever else escapes an event handler of the window's thread would end the process through
// Qt, which does not let exceptions pass its event loop: it is shown as the board's error
// instead, and the window stays open.
class Tafelanwendung : public QApplication {
public:
    using QApplication::QApplication;
    Wirktafel* tafel = nullptr;

    bool notify(QObject* empfaenger, QEvent* ereignis) override {
        try {
            return QApplication::notify(empfaenger, ereignis);
        } catch (...) {
            // Shown as an exception of the program function is shown.
            if (tafel)
                detail::programmAusfuehren(*tafel, [fehler = std::current_exception()](Wirktafel&) {
                    std::rethrow_exception(fehler);
                });
            return true;
        }
    }
};

// The board's application, made after the display scale is known. The window opens on the
// screen whose scale was undone.
Tafelanwendung* anwendungStarten(QString& bildschirm) {
    qtsMeldungen = qInstallMessageHandler(startmeldung);
    bildschirm = skalierungEinstellen();
    static int argc = 1;
    static char name[] = "wirktafel";
    static char* argv[] = {name, nullptr};
    auto* anwendung = new Tafelanwendung(argc, argv);
    qInstallMessageHandler(qtsMeldungen);
    return anwendung;
}

// With several screens Qt opens a top-level window at the desktop's origin, or the window
// manager places it, on whichever screen that is; the window is put in the middle of the screen
// whose scale was undone instead. With one screen the placement stays Qt's and the window
// manager's.
void aufBildschirm(QWidget& fenster, const QString& name) {
    if (QGuiApplication::screens().size() < 2) return;
    for (QScreen* bildschirm : QGuiApplication::screens()) {
        if (bildschirm->name() != name) continue;
        fenster.setScreen(bildschirm);
        fenster.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fenster.size(),
                                         bildschirm->availableGeometry())
                         .topLeft());
        return;
    }
}

}  // namespace

Wirktafel& NewWirktafel(Programmfunktion f) {
    einSpeicherbereich();
    standardkanaeleBelegen();
    zufallAusUhrSaeen();

    QString bildschirmName;
    Tafelanwendung* anwendung = anwendungStarten(bildschirmName);

    auto* tafel = detail::bleibendeTafel = new Wirktafel;
    anwendung->tafel = tafel;
    auto* fenster = new Tafelfenster(*tafel);
    aufBildschirm(*fenster, bildschirmName);

    // An exception that escapes f is shown in the window, which stays open. What f drew last
    // shows at once when it returns, not at the end of the window's frame.
    if (f) {
        std::thread([tafel, f, fertig = fenster->programmEndeMelder()] {
            detail::programmaufgabeBeginnt();
            detail::programmAusfuehren(*tafel, f);
            fertig();
            detail::programmaufgabeEndet();
        }).detach();
    }

    // From here on a program's wait on this thread would hold up the window (see Wartepruefung.h).
    detail::fensterfadenMerken(true);
    fenster->show();
    QApplication::exec();
    detail::fensterfadenMerken(false);

    // From here on the program task may still run, but no longer reaches a widget.
    fenster->trennen();
    delete fenster;
    delete anwendung;
    // A program task that still waits for console input must not keep the process from ending.
    // Should another thread of the program wait there, the process ends here, with the status
    // it would have had, after writing out what the standard streams hold.
    if (!detail::standardeingabeUebernehmen()) {
        std::cout.flush();
        std::cerr.flush();
        std::clog.flush();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(detail::endstatus(*tafel));
    }
    // A program whose function or receivers failed ends with status 1, once the window is closed;
    // also when the error shows only now, while the window closes.
    if (detail::endstatus(*tafel) != 0) std::exit(1);
    return *tafel;
}

}  // namespace wirktafel
