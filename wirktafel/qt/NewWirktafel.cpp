#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#endif

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#endif

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstring>
#endif

#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Meldungen.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Speicherlaeufe.h"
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

// A process that may open only a few descriptors (ulimit -n 7). Qt's X11 platform paints
// through shared memory, whose descriptor it passes to the X server; without a descriptor left
// for it Qt waits for a reply that never comes: the window never paints, and a close does
// nothing. With so few descriptors it paints through the connection itself, which is all the
// board needs. Fewer than the window needs at all (its display connection and the event loop's
// wake-ups) and Qt hangs or aborts somewhere on the way: the program says so and ends with
// status 2, as without a display.
// Whether the process may open so few descriptors that Qt's start needs care (see below).
bool deskriptorenKnapp() {
#if defined(__unix__) || defined(__APPLE__)
    constexpr rlim_t wenige = 64;
    rlimit grenze{};
    return getrlimit(RLIMIT_NOFILE, &grenze) == 0 && grenze.rlim_cur < wenige;
#else
    return false;
#endif
}

void wenigeDeskriptoren() {
#if defined(__unix__) || defined(__APPLE__)
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's runtime needs two more while Qt starts (found by trying).
    constexpr int gebraucht = 6;
#else
    constexpr int gebraucht = 4;
#endif
    if (!deskriptorenKnapp()) return;
    rlimit grenze{};
    getrlimit(RLIMIT_NOFILE, &grenze);
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    const int erlaubt = static_cast<int>(grenze.rlim_cur);
    int frei = 0;
    for (int d = 0; d < erlaubt; ++d) frei += fcntl(d, F_GETFD) == -1 && errno == EBADF;
    if (frei >= gebraucht) return;
    const std::string zahl = std::to_string(erlaubt);
    detail::meldungSchreiben("Fehler: Die Wirktafel kann so nicht starten: das Programm darf nur " +
                             zahl + " Dateien zugleich offen haben (ulimit -n " + zahl +
                             "), und nur " + std::to_string(frei) +
                             " davon sind frei; das Fenster braucht " + std::to_string(gebraucht) +
                             ". Starte es mit einer höheren Grenze, etwa nach \"ulimit -n 1024\".");
    std::_Exit(2);
#endif
}

// Fontconfig reads its configuration and its font caches when the window's first text asks
// for a font: a millisecond or more on the window's thread, between Qt's start and the first
// picture. Read on a thread of its own while Qt connects to the display and loads its platform,
// it is there when the window needs it. Through the library that Qt's GUI module has loaded
// (fontconfig's FcInit may be called from any thread, and once the configuration is there a
// further call only looks at it); nothing where there is none, and not where the descriptors
// are so few that a file the thread opens could take the one that Qt's start needs.
void schriftenVorladen() {
#if defined(__unix__) && !defined(__APPLE__)
    if (deskriptorenKnapp()) return;
    using Einrichten = int (*)();
    const auto einrichten = reinterpret_cast<Einrichten>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (einrichten == nullptr) return;
    std::thread([einrichten] { (void)einrichten(); }).detach();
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

[[noreturn]] void keinBildschirm() {
    detail::meldungSchreiben(
        "Kein Bildschirm gefunden: die Wirktafel braucht eine grafische Sitzung (X11 oder "
        "Wayland; DISPLAY oder WAYLAND_DISPLAY).\n"
        "No display found: the board needs a graphical session (X11 or Wayland; DISPLAY or "
        "WAYLAND_DISPLAY).");
    std::_Exit(2);
}

void startmeldung(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (art == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) keinBildschirm();
    if (qtsMeldungen) qtsMeldungen(art, ort, text);
}

// A display whose socket takes the connection but never answers (a server that hangs, a
// forwarded socket whose other end is gone) would hold Qt's start for good: Qt waits for the
// server's first reply without a limit. Qt starts within a second on any display that answers;
// one that has not answered after startfrist counts as none.
constexpr std::chrono::seconds startfrist(5);

struct Startwache {
    std::mutex sperre;
    std::condition_variable wecker;
    bool gestartet = false;
};

// Watches the start from a thread of its own; the returned object says that Qt has started.
// Never destroyed, and kept where a leak checker sees it: the watching thread may still look at
// it.
Startwache& startBewachen() {
    static auto* const wache = new Startwache;
    std::thread([] {
        std::unique_lock lock(wache->sperre);
        if (!wache->wecker.wait_for(lock, startfrist, [&] { return wache->gestartet; }))
            keinBildschirm();
    }).detach();
    return *wache;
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
Tafelanwendung* anwendungStarten(Startbildschirm& bildschirm) {
    qtsMeldungen = qInstallMessageHandler(startmeldung);
    Startwache& wache = startBewachen();
    bildschirm = skalierungEinstellen();
    static int argc = 1;
    static char name[] = "wirktafel";
    static char* argv[] = {name, nullptr};
    auto* anwendung = new Tafelanwendung(argc, argv);
    {
        std::lock_guard lock(wache.sperre);
        wache.gestartet = true;
    }
    wache.wecker.notify_all();
    qInstallMessageHandler(qtsMeldungen);
    return anwendung;
}

// With several screens Qt opens a top-level window at the desktop's origin, or the window
// manager places it, on whichever screen that is; the window is put in the middle of the screen
// whose scale was undone instead. With one screen the placement stays Qt's and the window
// manager's.
void aufBildschirm(QWidget& fenster, const Startbildschirm& ziel) {
    if (QGuiApplication::screens().size() < 2) return;
    for (QScreen* bildschirm : QGuiApplication::screens()) {
        const bool gemeint = ziel.hauptbildschirm ? bildschirm == QGuiApplication::primaryScreen()
                                                  : bildschirm->name() == ziel.name;
        if (!gemeint) continue;
        fenster.setScreen(bildschirm);
        fenster.move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fenster.size(),
                                         bildschirm->availableGeometry())
                         .topLeft());
        return;
    }
}

// Ending the process with exit() from anywhere.
//
// exit() destroys the process's static objects, Qt's among them, on the thread that calls it,
// while the other threads run on. Called on the program task while the window is open, it would
// take Qt down under the window's thread, which is inside show() or the event loop. But the
// C++ runtime first destroys the calling thread's thread_local objects: the program task keeps
// one whose destructor, when the task did not simply return, closes the window and waits until
// the window's thread has taken Qt down and stopped for good; exit() then goes on alone, and
// ends the process with the status it was given. A thread of the program's own gets the same
// from a handler that exit() runs, a little later. Called on the window's thread (from a
// receiver), exit() first runs the window's own thread_local object, which ends as the close
// does: the gate to the widgets shut, the saves waited for, stdin's lock taken.
// std::quick_exit and std::_Exit take nothing down, and need none of this.
struct Ende {
    std::mutex sperre;
    std::condition_variable wecker;
    Wirktafel* tafel = nullptr;
    Tafelfenster* fenster = nullptr;
    std::thread::id fensterfaden;
    // The thread other than the window's that is in exit(), if any.
    std::thread::id fremderFaden;
    bool fremd = false;
    // The window's thread has taken Qt down (or is in exit() itself).
    bool abgebaut = false;
    bool fensterEndet = false;
};

// Never destroyed: the threads meet here while the process ends.
Ende& ende() {
    static auto* const einziges = new Ende;
    return *einziges;
}

// How long a thread in exit() waits for the window's thread to take Qt down. The window's
// thread may itself wait for the surface's lock, should the caller hold it (exit() inside a
// Sperren block): then exit() goes on after this long.
constexpr std::chrono::seconds abbauFrist(3);

[[noreturn]] void fuerImmerWarten(std::unique_lock<std::mutex>& lock) {
    for (;;) ende().wecker.wait(lock);
}

// A thread other than the window's calls exit().
void fremdesEnde() noexcept {
    Ende& e = ende();
    std::unique_lock lock(e.sperre);
    if (e.fremd && e.fremderFaden == std::this_thread::get_id()) return;  // said already
    // Another thread ends the process, or the window's thread does: this one waits for it.
    if (e.fremd || e.fensterEndet) fuerImmerWarten(lock);
    e.fremd = true;
    e.fremderFaden = std::this_thread::get_id();
    if (!e.abgebaut) {
        Wirktafel* tafel = e.tafel;
        lock.unlock();
        if (tafel) tafel->Schliessen();
        lock.lock();
        (void)e.wecker.wait_for(lock, abbauFrist, [&] { return e.abgebaut; });
    }
    lock.unlock();
    // exit() flushes every stream, stdin too, with its lock (see Konsolenfreigabe.h).
    detail::programmaufgabeEndet();
    (void)detail::standardeingabeUebernehmen();
}

// The program task's: when it is destroyed without the task having returned, the task is in
// exit().
struct Aufgabenwache {
    bool zurueck = false;
    ~Aufgabenwache() {
        if (!zurueck) fremdesEnde();
    }
};

// For the threads of the program's own, which have no such guard: a handler of exit(),
// registered once the window runs, after most of what Qt keeps in static objects.
void fremdesEndeImHandler() {
    if (std::this_thread::get_id() != ende().fensterfaden) fremdesEnde();
}

// The window's thread ends the process: from a receiver while the window is open, or after
// NewWirktafel returned.
struct Fensterwache {
    ~Fensterwache() {
        Ende& e = ende();
        std::unique_lock lock(e.sperre);
        e.fensterEndet = true;
        if (e.abgebaut) return;  // NewWirktafel's end did all of it
        e.abgebaut = true;
        Tafelfenster* fenster = e.fenster;
        lock.unlock();
        // The program task, which runs on, no longer reaches a widget or Qt's image writer.
        if (fenster) fenster->trennen();
        (void)detail::speichernBeenden(abbauFrist);
        (void)detail::standardeingabeUebernehmen();
    }
};

}  // namespace

Wirktafel& NewWirktafel(Programmfunktion f) {
    einSpeicherbereich();
    standardkanaeleBelegen();
    wenigeDeskriptoren();
    schriftenVorladen();
    zufallAusUhrSaeen();

    Startbildschirm bildschirmName;
    Tafelanwendung* anwendung = anwendungStarten(bildschirmName);

    auto* tafel = detail::bleibendeTafel = new Wirktafel;
    anwendung->tafel = tafel;
    auto* fenster = new Tafelfenster(*tafel);
    aufBildschirm(*fenster, bildschirmName);
    {
        Ende& e = ende();
        std::lock_guard lock(e.sperre);
        e.tafel = tafel;
        e.fenster = fenster;
        e.fensterfaden = std::this_thread::get_id();
    }
    static thread_local Fensterwache fensterwache;

    // An exception that escapes f is shown in the window, which stays open. What f drew last
    // shows at once when it returns, not at the end of the window's frame.
    if (f) {
        std::thread([tafel, f, fertig = fenster->programmEndeMelder()] {
            static thread_local Aufgabenwache wache;
            detail::programmaufgabeBeginnt();
            detail::programmAusfuehren(*tafel, f);
            fertig();
            detail::programmaufgabeEndet();
            wache.zurueck = true;
        }).detach();
    }

    // From here on a program's wait on this thread would hold up the window (see Wartepruefung.h).
    detail::fensterfadenMerken(true);
    // A program started from a terminal may ask there while its window opens: the window then
    // shows without taking the keyboard from the terminal, so that the answer typed goes where
    // the question is. A click into the window gives it the keyboard as ever. (The window
    // manager or compositor has the last word; see README.)
    if (portabel::istTerminal(0)) fenster->setAttribute(Qt::WA_ShowWithoutActivating);
    fenster->show();
    // Registered a fifth of a second into the event loop, after the objects that Qt makes at
    // the window's first events and paints (registered at once, it came after them and left
    // Qt's warnings about timers stopped from another thread): exit() runs it before their
    // destructors. An exit() of a thread of the program's own before then, or after Qt made
    // more such objects, still meets them destroyed under the window.
    QTimer::singleShot(200, anwendung, [] { std::atexit(fremdesEndeImHandler); });
    QApplication::exec();
    detail::fensterfadenMerken(false);

    // From here on the program task may still run, but no longer reaches a widget, nor Qt's
    // image writer once the saves that run have ended.
    fenster->trennen();
    // A frame loop that waits for the next picture waits no more: no picture comes.
    detail::fensterZu(*tafel);
    {
        Ende& e = ende();
        std::lock_guard lock(e.sperre);
        e.fenster = nullptr;
    }
    delete fenster;
    (void)detail::speichernBeenden(abbauFrist);
    delete anwendung;
    {
        // A thread in exit() ends the process with its status once Qt is down: this one stops
        // here for good.
        Ende& e = ende();
        std::unique_lock lock(e.sperre);
        e.abgebaut = true;
        e.wecker.notify_all();
        if (e.fremd) fuerImmerWarten(lock);
    }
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
