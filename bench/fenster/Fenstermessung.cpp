// The end-to-end benchmark: the real programs in a private X server, driven as a person drives
// them, timed as the person sees it.
//
//     build/bench/fenstermessung [--schnell | --voll | --probe] [--runden N] [--kerne 2,3]
//                                [--nur PROGRAMM,...] [--csv DATEI] [--laut]
//
// script/bench runs it (script/bench --fenster only it, --voll in full).
//
// It starts Xvfb on a display of its own (the server picks a free one), then, round by round,
// each program anew in it: the click-tally program klickSpur at 1,000, 10,000 and 99,999 circles
// (the most it takes; larger counts it refuses), the learner-style program lernprogramm (which
// keeps its circles and moves one from a key receiver) at 1,000, 10,000 and 100,000 circles and,
// with --voll, 1,000,000, the empty board (lernprogramm 0), and the floors beside them: a bare
// Qt widget that repaints the 44 by 44 box around the pointer on every move (qtBoden) and a plain
// Xlib window doing the same (xlibBoden). The rounds interleave: every program runs once per
// round, and the table gives the median over the rounds.
//
// Input goes in through XTEST, each fake event followed by XSync; a picture is a damage
// notification (XDamage, raw rectangles) on the program's top-level window, found as the window
// its process id (_NET_WM_PID) maps. The latency of an action is the time from just before its
// event is sent to the first damage that intersects the part of the window the action changes:
// the surface for a drag step, a zoom or a key; anywhere for a grab, whose text line changes.
// Damage elsewhere (the text line during a drag, the zoom field while typing) does not count.
// A picture, where pictures are counted, is a burst of damage: the rectangles of one paint come
// together, and pictures at least 0.3 ms apart. The window is given no keyboard focus and runs
// without a window manager: keys reach it as the window under the pointer.
// CPU is the program's and the X server's own (all their threads, /proc/PID/task/*/schedstat, in
// ns), read before and after a batch of actions once both have gone quiet, divided by the
// actions. Every wait has a time limit; one that runs out ends that program's run with a message
// that says what was waited for, and the benchmark's exit status is 1.
//
// Actions, at every count the program runs with:
//   start-up      program start to its first picture (empty board, plain Qt and Xlib windows)
//   set-up        program start to the picture that shows all its figures: the last before the
//                 board went quiet for 0.5 s
//   drag 125 Hz   a held circle (the floors: the pointer) moved a pixel at a time, 125 moves a
//   drag 1000 Hz  second or 1000; latency of each move to the next picture of the surface;
//                 pictures against moves and against frames (60 Hz) show how paints coalesce
//   grab/release  press on a circle and a first step (which grabs it) to the picture, and the
//                 release; CPU per press, step and release
//   first grab    the same, each right after the program moved a circle from a key (lernprogramm)
//   key           a key whose receiver moves a circle and draws everything again (lernprogramm)
//   tap empty     press and release on an empty place: CPU only, as nothing shows
//   drag empty    a press on an empty place moved on at 125 Hz: CPU per move only
//   wheel zoom    one notch of the wheel (0.1 up or down) to the picture of the surface
//   typed zoom    a digit typed into the zoom field ("2", then "1") to the picture of the surface
//
// --schnell (the default) takes a few minutes; --voll adds 1,000,000 circles and longer batches;
// --probe runs a few figures and actions once each and fails unless every action gave a picture
// and positive times (a check of the harness, not a benchmark; ctest runs it). --kerne pins the
// server, the programs and the benchmark to those cores; --nur runs only the programs named
// (klickSpur, lernprogramm, qtBoden, xlibBoden). --csv writes one row per round and action;
// --laut lets the server and the programs write to the terminal. The
// programs' paths come from the build; KLICKSPUR, LERNPROGRAMM, QTBODEN and XLIBBODEN in the
// environment override them. FENSTERMESSUNG_SPUR=1 traces every input sent and every damage
// seen on standard error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// ---------------------------------------------------------------------------------------------
// Time and CPU.

double jetzt() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The CPU time of every thread of the process so far, in ns; -1 once it is gone.
std::int64_t cpuNs(pid_t pid) {
    std::int64_t summe = 0;
    std::error_code fehler;
    const std::filesystem::path ordner = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& faden : std::filesystem::directory_iterator(ordner, fehler)) {
        std::ifstream datei(faden.path() / "schedstat");
        std::int64_t ns = 0;
        if (datei >> ns) summe += ns;
    }
    return fehler ? -1 : summe;
}

struct Fehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------
// Processes.

std::vector<pid_t> kinder;  // ended on exit

void kindBeenden(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const double bis = jetzt() + 3000;
    while (jetzt() < bis) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kinder.erase(std::remove(kinder.begin(), kinder.end(), pid), kinder.end());
            return;
        }
        usleep(5000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    kinder.erase(std::remove(kinder.begin(), kinder.end(), pid), kinder.end());
}

void alleBeenden() {
    while (!kinder.empty()) kindBeenden(kinder.back());
}

// Starts programm with argumente, DISPLAY set and Qt on X11; its standard input is a pipe whose
// writing end *eingabe gets (if given). Standard output and error go nowhere unless laut.
pid_t starten(const std::string& programm, const std::vector<std::string>& argumente,
              const std::string& display, int* eingabe, bool laut) {
    int rohr[2] = {-1, -1};
    if (pipe(rohr) != 0) throw Fehler("pipe failed");
    std::vector<std::string> umgebung;
    for (char** e = environ; *e; ++e) {
        const std::string eintrag = *e;
        const std::string name = eintrag.substr(0, eintrag.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM") continue;
        umgebung.push_back(eintrag);
    }
    umgebung.push_back("DISPLAY=" + display);
    umgebung.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> argv{const_cast<char*>(programm.c_str())};
    for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : umgebung) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw Fehler("fork failed");
    if (pid == 0) {
        // Ended with the benchmark, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(rohr[0], 0);
        close(rohr[0]);
        close(rohr[1]);
        if (!laut) {
            const int nichts = open("/dev/null", O_WRONLY);
            dup2(nichts, 1);
            dup2(nichts, 2);
        }
        execve(programm.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(rohr[0]);
    kinder.push_back(pid);
    if (eingabe) {
        *eingabe = rohr[1];
    } else {
        close(rohr[1]);
    }
    return pid;
}

// ---------------------------------------------------------------------------------------------
// The X server and the windows in it.

struct Rechteck {
    int x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool schneidet(const XRectangle& r) const {
        return r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height;
    }
};

struct Schaden {
    double zeit;
    XRectangle flaeche;
};

// FENSTERMESSUNG_SPUR=1 traces every input sent and every damage seen on standard error.
const bool spur = std::getenv("FENSTERMESSUNG_SPUR") != nullptr;

int xFehler(Display*, XErrorEvent*) {
    // Windows of programs that ended, and damage of windows that went meanwhile: not ours.
    return 0;
}

class Xserver {
public:
    explicit Xserver(bool laut) {
        int rohr[2];
        if (pipe(rohr) != 0) throw Fehler("pipe failed");
        pid = fork();
        if (pid < 0) throw Fehler("fork failed");
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(rohr[0]);
            if (!laut) {
                const int nichts = open("/dev/null", O_WRONLY);
                dup2(nichts, 1);
                dup2(nichts, 2);
            }
            const std::string fd = std::to_string(rohr[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(rohr[1]);
        kinder.push_back(pid);
        std::string zahl;
        pollfd p{rohr[0], POLLIN, 0};
        const double bis = jetzt() + 15000;
        char zeichen = 0;
        while (jetzt() < bis && poll(&p, 1, 100) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            if (read(rohr[0], &zeichen, 1) != 1 || zeichen == '\n') break;
            zahl += zeichen;
        }
        close(rohr[0]);
        if (zahl.empty()) throw Fehler("waited 15 s for Xvfb to tell its display number");
        display = ":" + zahl;
        anzeige = XOpenDisplay(display.c_str());
        if (!anzeige) throw Fehler("cannot connect to Xvfb at " + display);
        XSetErrorHandler(xFehler);
        int a, b, c, d;
        if (!XTestQueryExtension(anzeige, &a, &b, &c, &d))
            throw Fehler("the X server has no XTEST");
        if (!XDamageQueryExtension(anzeige, &damageBasis, &b))
            throw Fehler("the X server has no DAMAGE");
        XDamageQueryVersion(anzeige, &c, &d);
        wurzel = DefaultRootWindow(anzeige);
        XSelectInput(anzeige, wurzel, SubstructureNotifyMask);
        pidAtom = XInternAtom(anzeige, "_NET_WM_PID", False);
        XSync(anzeige, False);
    }
    ~Xserver() {
        if (anzeige) XCloseDisplay(anzeige);
        kindBeenden(pid);
    }

    pid_t pid = -1;
    std::string display;
    Display* anzeige = nullptr;
    Window wurzel = 0;

    // The program whose window is looked for, and once found, its window and damage.
    pid_t programm = -1;
    Window fenster = 0;
    Rechteck lage;  // on the screen
    std::vector<Schaden> schaeden;

    void neuesProgramm(pid_t p) {
        programm = p;
        fenster = 0;
        schaeden.clear();
        // Damage recorded for windows before they were known to be the program's.
        vorlaeufig.clear();
    }

    // Handles the events that have come, or that come until bis (ms on jetzt()'s clock), until
    // fertig() holds; whether it does.
    bool pumpen(double bis, const std::function<bool()>& fertig = {}) {
        for (;;) {
            while (XPending(anzeige)) {
                XEvent e;
                XNextEvent(anzeige, &e);
                behandeln(e);
                if (fertig && fertig()) return true;
            }
            if (fertig && fertig()) return true;
            const double rest = bis - jetzt();
            if (rest <= 0) return false;
            pollfd p{ConnectionNumber(anzeige), POLLIN, 0};
            const timespec frist{static_cast<time_t>(rest / 1000),
                                 static_cast<long>(std::fmod(rest, 1000.0) * 1e6)};
            ppoll(&p, 1, &frist, nullptr);
            if (programm > 0 && waitpid(programm, nullptr, WNOHANG) == programm) {
                kinder.erase(std::remove(kinder.begin(), kinder.end(), programm), kinder.end());
                programm = -1;
                throw Fehler("the program ended");
            }
        }
    }

    void pumpenBis(double frist, const std::function<bool()>& fertig, const std::string& was) {
        if (!pumpen(jetzt() + frist, fertig))
            throw Fehler("waited " + std::to_string(static_cast<long>(frist)) + " ms for " + was);
    }

    // The index of the first damage from ab on that intersects bereich (in the window).
    [[nodiscard]] std::optional<std::size_t> schadenIn(const Rechteck& bereich,
                                                       std::size_t ab) const {
        for (std::size_t i = ab; i < schaeden.size(); ++i)
            if (bereich.schneidet(schaeden[i].flaeche)) return i;
        return std::nullopt;
    }

    // Waits for damage in bereich from index ab on; its time.
    double warteAufSchaden(const Rechteck& bereich, std::size_t ab, double frist,
                           const std::string& was) {
        std::optional<std::size_t> i;
        pumpenBis(
            frist, [&] { return (i = schadenIn(bereich, ab)).has_value(); }, "a picture of " + was);
        return schaeden[*i].zeit;
    }

    // Input, at a point of the window; the time just before it was sent.
    double zeigerNach(int x, int y) {
        const double t = jetzt();
        XTestFakeMotionEvent(anzeige, -1, lage.x + x, lage.y + y, CurrentTime);
        if (spur) std::fprintf(stderr, "move %d %d at %.3f\n", lage.x + x, lage.y + y, t);
        XSync(anzeige, False);
        return t;
    }
    double knopf(unsigned int nummer, bool runter) {
        if (nummer == 1) gedrueckt = runter;
        const double t = jetzt();
        if (spur) std::fprintf(stderr, "button %u %d at %.3f\n", nummer, runter, t);
        XTestFakeButtonEvent(anzeige, nummer, runter, CurrentTime);
        XSync(anzeige, False);
        return t;
    }
    double taste(KeySym zeichen, bool runter) {
        const double t = jetzt();
        XTestFakeKeyEvent(anzeige, XKeysymToKeycode(anzeige, zeichen), runter, CurrentTime);
        XSync(anzeige, False);
        return t;
    }

    // Whether the benchmark holds the first button down now.
    bool gedrueckt = false;
    void loslassen() {
        if (gedrueckt) knopf(1, false);
    }

    // Waits until the program's window is mapped; the time of its first picture comes later.
    void warteAufFenster(double frist) {
        pumpenBis(
            frist, [&] { return fenster != 0; }, "the program's window to map");
        XWindowAttributes attribute;
        XGetWindowAttributes(anzeige, fenster, &attribute);
        Window kind;
        XTranslateCoordinates(anzeige, fenster, wurzel, 0, 0, &lage.x, &lage.y, &kind);
        lage.w = attribute.width;
        lage.h = attribute.height;

        XSync(anzeige, False);
    }

private:
    int damageBasis = 0;
    Atom pidAtom = 0;
    std::map<Window, std::vector<Schaden>> vorlaeufig;
    std::map<Window, Damage> beobachtet;

    [[nodiscard]] pid_t pidVon(Window w) const {
        Atom art;
        int format;
        unsigned long anzahl, rest;
        unsigned char* daten = nullptr;
        pid_t ergebnis = -1;
        if (XGetWindowProperty(anzeige, w, pidAtom, 0, 1, False, XA_CARDINAL, &art, &format,
                               &anzahl, &rest, &daten) == Success &&
            daten && anzahl == 1 && format == 32)
            ergebnis = static_cast<pid_t>(*reinterpret_cast<long*>(daten));
        if (daten) XFree(daten);
        return ergebnis;
    }

    void behandeln(const XEvent& e) {
        const double t = jetzt();
        if (e.type == damageBasis + XDamageNotify) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (d.drawable == fenster && fenster != 0) {
                schaeden.push_back({t, d.area});
                if (spur)
                    std::fprintf(stderr, "damage %lu %.3f %d %d %d %d\n", d.drawable, t, d.area.x,
                                 d.area.y, d.area.width, d.area.height);
            } else if (fenster == 0) {
                vorlaeufig[d.drawable].push_back({t, d.area});
            }
        } else if (e.type == CreateNotify) {
            // Watched from its creation on, so that no picture goes unseen before it is known
            // to be the program's.
            const Window w = e.xcreatewindow.window;
            if (!e.xcreatewindow.override_redirect)
                beobachtet[w] = XDamageCreate(anzeige, w, XDamageReportRawRectangles);
        } else if (e.type == DestroyNotify) {
            beobachtet.erase(e.xdestroywindow.window);
            vorlaeufig.erase(e.xdestroywindow.window);
            if (e.xdestroywindow.window == fenster) fenster = 0;
        } else if (e.type == MapNotify && fenster == 0 && programm > 0) {
            const Window w = e.xmap.window;
            if (beobachtet.count(w) && pidVon(w) == programm) {
                fenster = w;
                schaeden = std::move(vorlaeufig[w]);
                vorlaeufig.clear();
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Results.

struct Ergebnis {
    std::string programm;
    long anzahl = 0;
    std::string aktion;
    int runde = 0;
    int aktionen = 0;
    std::vector<double> latenzen;  // ms, one per action with a picture
    double cpuProgramm = NAN;      // µs per action
    double cpuServer = NAN;
    int bilder = -1;  // pictures of the surface during the batch
    int takte = -1;   // frames of 60 Hz in the same time
    std::string fehler;
};

double quantil(std::vector<double> werte, double q) {
    if (werte.empty()) return NAN;
    std::sort(werte.begin(), werte.end());
    const double stelle = q * static_cast<double>(werte.size() - 1);
    const auto unten = static_cast<std::size_t>(std::floor(stelle));
    const std::size_t oben = std::min(unten + 1, werte.size() - 1);
    return werte[unten] + (werte[oben] - werte[unten]) * (stelle - static_cast<double>(unten));
}

double median(std::vector<double> werte) {
    std::vector<double> da;
    for (double w : werte)
        if (!std::isnan(w)) da.push_back(w);
    return quantil(da, 0.5);
}

// ---------------------------------------------------------------------------------------------
// One run of one program: started, its window found, then its actions one after the other.

enum class Art { Brett, KlickSpur, QtBoden, XlibBoden };

struct Umfang {
    int ziehen125, ziehen1000, greifen, erstesGreifen, tasten, tippen, leerZiehen, rad, zoomTippen;
};

struct Programmlauf {
    std::string name;  // for the table
    Art art;
    std::string pfad;
    long anzahl;
    std::vector<std::string> aktionen;
};

class Messung {
public:
    Messung(Xserver& x_, const Umfang& u, bool laut_) : x(x_), umfang(u), laut(laut_) {}

    std::vector<Ergebnis> laufen(const Programmlauf& lauf, int runde) {
        std::vector<Ergebnis> ergebnisse;
        const auto neues = [&](const std::string& aktion) {
            Ergebnis e;
            e.programm = lauf.name;
            e.anzahl = lauf.anzahl;
            e.aktion = aktion;
            e.runde = runde;
            return e;
        };
        std::string aktuell = "start-up";
        int eingabe = -1;
        try {
            std::vector<std::string> argumente;
            if (lauf.art == Art::Brett) argumente.push_back(std::to_string(lauf.anzahl));
            x.pumpen(jetzt());  // what is left of the last program
            const double start = jetzt();
            programm = starten(lauf.pfad, argumente, x.display, &eingabe, laut);
            x.neuesProgramm(programm);
            if (lauf.art == Art::KlickSpur) {
                const std::string zahl = std::to_string(lauf.anzahl) + "\n";
                if (write(eingabe, zahl.data(), zahl.size()) != static_cast<ssize_t>(zahl.size()))
                    throw Fehler("could not write the count to the program");
            }
            x.warteAufFenster(30000);
            ganz = {0, 0, x.lage.w, x.lage.h};
            flaeche = lauf.art == Art::KlickSpur || lauf.art == Art::Brett
                          ? Rechteck{4, 4, 400, 500}
                          : Rechteck{0, 0, 400, 500};
            if (x.lage.w < flaeche.x + flaeche.w || x.lage.h < flaeche.y + flaeche.h)
                throw Fehler("the window is " + std::to_string(x.lage.w) + " by " +
                             std::to_string(x.lage.h) + ", too small for the surface");
            const double erstes = x.warteAufSchaden(ganz, 0, 30000, "the window");
            Ergebnis s = neues("start-up");
            s.latenzen = {erstes - start};
            s.aktionen = 1;
            ergebnisse.push_back(s);
            // Set up once no picture has come for half a second and the program is quiet.
            aktuell = "set-up";
            const double frist = jetzt() + 300000;
            for (;;) {
                const std::size_t bisher = x.schaeden.size();
                x.pumpen(jetzt() + 500);
                if (x.schaeden.size() == bisher && ruhig(2000)) break;
                if (jetzt() > frist) throw Fehler("waited 300 s for the set-up to end");
            }
            Ergebnis a = neues("set-up");
            a.latenzen = {x.schaeden.back().zeit - start};
            a.aktionen = 1;
            ergebnisse.push_back(a);

            if (!lauf.aktionen.empty() && lauf.art != Art::QtBoden && lauf.art != Art::XlibBoden) {
                aktuell = "looking for circles to press";
                griffeFinden(lauf);
            }
            for (const std::string& aktion : lauf.aktionen) {
                aktuell = aktion;
                Ergebnis e = neues(aktion);
                ausfuehren(lauf, aktion, e);
                ergebnisse.push_back(e);
            }
        } catch (const std::exception& fehler) {
            Ergebnis e = neues(aktuell);
            e.fehler = fehler.what();
            std::fprintf(stderr, "fenstermessung: %s n=%ld, %s: %s\n", lauf.name.c_str(),
                         lauf.anzahl, aktuell.c_str(), fehler.what());
            ergebnisse.push_back(e);
        }
        x.loslassen();
        kindBeenden(programm);
        if (eingabe >= 0) close(eingabe);
        x.neuesProgramm(-1);
        programm = -1;
        return ergebnisse;
    }

private:
    Xserver& x;
    Umfang umfang;
    bool laut;
    pid_t programm = -1;
    Rechteck ganz, flaeche;

    struct Cpu {
        std::int64_t programm, server;
    };
    [[nodiscard]] Cpu cpu() const { return {cpuNs(programm), cpuNs(x.pid)}; }

    // Waits (handling X events) until the program and the server have each used less than
    // 0.3 ms of CPU in 40 ms; whether they did within frist ms.
    bool ruhig(double frist) {
        const double bis = jetzt() + frist;
        Cpu vorher = cpu();
        while (jetzt() < bis) {
            x.pumpen(jetzt() + 40);
            const Cpu nachher = cpu();
            if (nachher.programm - vorher.programm < 300000 &&
                nachher.server - vorher.server < 300000)
                return true;
            vorher = nachher;
        }
        return false;
    }
    void ruhe(const std::string& wobei) {
        if (!ruhig(30000)) throw Fehler("waited 30 s for the program to go quiet " + wobei);
    }

    // CPU of a batch, added up over its measured parts.
    struct Zaehler {
        std::int64_t programm = 0, server = 0;
        Cpu anfang{};
    };
    void beginnen(Zaehler& z) { z.anfang = cpu(); }
    void beenden(Zaehler& z) {
        const Cpu c = cpu();
        z.programm += c.programm - z.anfang.programm;
        z.server += c.server - z.anfang.server;
    }
    static void eintragen(const Zaehler& z, int aktionen, Ergebnis& e) {
        e.aktionen = aktionen;
        e.cpuProgramm = static_cast<double>(z.programm) / 1000.0 / aktionen;
        e.cpuServer = static_cast<double>(z.server) / 1000.0 / aktionen;
    }

    // Two points of the window on two circles whose presses show different texts, so that every
    // grab changes the text line when the grabs take turns; an empty place; the zoom field.
    std::pair<int, int> griffe[2];
    [[nodiscard]] std::pair<int, int> griffpunkt(int i) const { return griffe[i % 2]; }
    [[nodiscard]] std::pair<int, int> leerpunkt(int i) const { return {4 + 375 + i % 2, 4 + 480}; }
    [[nodiscard]] std::pair<int, int> zoomfeld() const {
        return {x.lage.w - 4 - 12, (4 + 500 + 4 + x.lage.h - 4) / 2};
    }

    // The toolbar's pixels, to tell two texts of the text line apart.
    [[nodiscard]] std::string werkzeugleiste() const {
        const int oben = flaeche.y + flaeche.h;
        XImage* bild = XGetImage(x.anzeige, x.fenster, 0, oben, static_cast<unsigned>(x.lage.w),
                                 static_cast<unsigned>(x.lage.h - oben), AllPlanes, ZPixmap);
        if (!bild) throw Fehler("could not read the window's toolbar");
        std::string pixel(bild->data,
                          static_cast<std::size_t>(bild->bytes_per_line) * bild->height);
        XDestroyImage(bild);
        return pixel;
    }

    // The learner-style program's two top circles are known; klickSpur's lie at random, so its
    // surface is pressed on a grid until two presses have shown two texts.
    void griffeFinden(const Programmlauf& lauf) {
        if (lauf.art != Art::KlickSpur) {
            griffe[0] = {4 + 170, 4 + 220};
            griffe[1] = {4 + 250, 4 + 220};
            return;
        }
        std::optional<std::string> erster;
        for (int gy = 60; gy <= 420; gy += 40) {
            for (int gx = 60; gx <= 320; gx += 40) {
                const std::pair<int, int> p{4 + gx, 4 + gy};
                x.zeigerNach(p.first, p.second);
                ruhe("before a press looking for a circle");
                const std::size_t ab = x.schaeden.size();
                x.knopf(1, true);
                x.knopf(1, false);
                const bool getroffen =
                    x.pumpen(jetzt() + 500, [&] { return x.schadenIn(ganz, ab).has_value(); });
                ruhe("after a press looking for a circle");
                if (!getroffen) continue;
                const std::string text = werkzeugleiste();
                if (!erster) {
                    erster = text;
                    griffe[0] = p;
                } else if (text != *erster) {
                    griffe[1] = p;
                    return;
                }
            }
        }
        throw Fehler("no two circles found whose presses show different texts");
    }

    void klick(std::pair<int, int> p) {
        x.zeigerNach(p.first, p.second);
        x.knopf(1, true);
        x.knopf(1, false);
    }

    // Moves at rate per second, a pixel at a time to and fro, from (px, py); the send times.
    std::vector<double> takten(int anzahl, double rate, int px, int py) {
        std::vector<double> gesendet;
        const double start = jetzt() + 2;
        for (int i = 0; i < anzahl; ++i) {
            x.pumpen(start + i * 1000.0 / rate);
            const int weg = (i + 1) % 8;
            gesendet.push_back(x.zeigerNach(px + (weg <= 4 ? weg : 8 - weg), py));
        }
        return gesendet;
    }

    void ziehen(const Programmlauf& lauf, double rate, int anzahl, Ergebnis& e) {
        const bool boden = lauf.art == Art::QtBoden || lauf.art == Art::XlibBoden;
        const auto [px, py] = boden ? std::pair{200, 250} : griffpunkt(0);
        x.zeigerNach(px, py);
        if (!boden) {
            // A press grabs nothing yet: the first step does.
            const std::size_t ab = x.schaeden.size();
            x.knopf(1, true);
            x.zeigerNach(px, py + 1);
            x.warteAufSchaden(ganz, ab, 30000, "the grab before the drag");
        }
        ruhe("before the drag");
        Zaehler z;
        const std::size_t ab = x.schaeden.size();
        beginnen(z);
        const std::vector<double> gesendet = takten(anzahl, rate, px, py);
        x.warteAufSchaden(flaeche, ab, 5000, "the surface after the drag's first move");
        // The picture of the last move.
        const auto letzter = [&] {
            for (std::size_t i = x.schaeden.size(); i-- > ab;)
                if (flaeche.schneidet(x.schaeden[i].flaeche))
                    return x.schaeden[i].zeit >= gesendet.back();
            return false;
        };
        x.pumpenBis(5000, letzter, "a picture of the surface after the drag's last move");
        ruhe("after the drag");
        beenden(z);
        eintragen(z, anzahl, e);
        std::vector<double> schaeden;
        for (std::size_t i = ab; i < x.schaeden.size(); ++i)
            if (flaeche.schneidet(x.schaeden[i].flaeche)) schaeden.push_back(x.schaeden[i].zeit);
        for (double t : gesendet) {
            const auto naechster = std::lower_bound(schaeden.begin(), schaeden.end(), t);
            if (naechster != schaeden.end()) e.latenzen.push_back(*naechster - t);
        }
        // A picture is a burst of damage: the rectangles of one paint come together (Xlib's
        // fills and lines each give one), pictures at least 0.3 ms apart.
        int bilder = 0;
        for (std::size_t i = 0; i < schaeden.size(); ++i)
            if (i == 0 || schaeden[i] - schaeden[i - 1] >= 0.3) ++bilder;
        e.bilder = bilder;
        e.takte = static_cast<int>(std::ceil((schaeden.back() - gesendet.front()) / (1000.0 / 60)));
        if (!boden) x.knopf(1, false);
        ruhe("after the drag's release");
    }

    // Cycles of: vorbereiten (not measured), then the action, timed to a picture in bereich
    // when there is one (bereich given), and the program quiet again.
    // A press on a circle grabs it at the first step with the button held; the picture of the
    // grab (the text line's) is timed from the press, the step sent right after it.
    double greifen(std::pair<int, int> p) {
        const double t = x.knopf(1, true);
        x.zeigerNach(p.first, p.second + 1);
        return t;
    }

    void zyklen(int anzahl, const std::function<void(int)>& vorbereiten,
                const std::function<double(int)>& handeln, const std::function<void(int)>& nachher,
                const std::optional<Rechteck>& bereich, const std::string& was, Ergebnis& e) {
        Zaehler z;
        for (int i = 0; i < anzahl; ++i) {
            if (vorbereiten) vorbereiten(i);
            ruhe("before " + was);
            const std::size_t ab = x.schaeden.size();
            beginnen(z);
            const double t = handeln(i);
            if (bereich) e.latenzen.push_back(x.warteAufSchaden(*bereich, ab, 30000, was) - t);
            if (nachher) nachher(i);
            ruhe("after " + was);
            beenden(z);
        }
        eintragen(z, anzahl, e);
    }

    void ausfuehren(const Programmlauf& lauf, const std::string& aktion, Ergebnis& e) {
        if (aktion == "drag 125 Hz") {
            ziehen(lauf, 125, umfang.ziehen125, e);
        } else if (aktion == "drag 1000 Hz") {
            ziehen(lauf, 1000, umfang.ziehen1000, e);
        } else if (aktion == "grab/release") {
            zyklen(
                umfang.greifen,
                [&](int i) { x.zeigerNach(griffpunkt(i).first, griffpunkt(i).second); },
                [&](int i) { return greifen(griffpunkt(i)); }, [&](int) { x.knopf(1, false); },
                ganz, "a grab", e);
        } else if (aktion == "first grab") {
            // The key moves the top circle right, then left, so that it stays under the point.
            zyklen(
                umfang.erstesGreifen,
                [&](int i) {
                    const KeySym k = i % 2 ? XK_Left : XK_Right;
                    const std::size_t ab = x.schaeden.size();
                    x.taste(k, true);
                    x.taste(k, false);
                    x.warteAufSchaden(flaeche, ab, 60000, "the move by key before a grab");
                    x.zeigerNach(griffpunkt(i).first, griffpunkt(i).second);
                },
                [&](int i) { return greifen(griffpunkt(i)); }, [&](int) { x.knopf(1, false); },
                ganz, "the first grab after a move", e);
        } else if (aktion == "key") {
            zyklen(
                umfang.tasten, {}, [&](int i) { return x.taste(i % 2 ? XK_Left : XK_Right, true); },
                [&](int i) { x.taste(i % 2 ? XK_Left : XK_Right, false); }, flaeche,
                "a key's move and redraw", e);
        } else if (aktion == "tap empty") {
            zyklen(
                umfang.greifen,
                [&](int i) { x.zeigerNach(leerpunkt(i).first, leerpunkt(i).second); },
                [&](int) {
                    const double t = x.knopf(1, true);
                    x.knopf(1, false);
                    return t;
                },
                {}, std::nullopt, "a tap on an empty place", e);
        } else if (aktion == "drag empty") {
            const auto [px, py] = leerpunkt(0);
            x.zeigerNach(px, py);
            x.knopf(1, true);
            ruhe("after a press on an empty place");
            Zaehler z;
            beginnen(z);
            takten(umfang.leerZiehen, 125, px - 10, py);
            ruhe("after a drag on an empty place");
            beenden(z);
            eintragen(z, umfang.leerZiehen, e);
            x.knopf(1, false);
        } else if (aktion == "wheel zoom") {
            x.zeigerNach(leerpunkt(0).first, leerpunkt(0).second);
            // Up (a notch out, to 0.9) and down again.
            zyklen(
                umfang.rad, {},
                [&](int i) {
                    const double t = x.knopf(i % 2 ? 5 : 4, true);
                    x.knopf(i % 2 ? 5 : 4, false);
                    return t;
                },
                {}, flaeche, "a wheel notch's zoom", e);
        } else if (aktion == "typed zoom") {
            klick(zoomfeld());
            const auto tippen = [&](KeySym k) {
                x.taste(k, true);
                x.taste(k, false);
            };
            zyklen(
                umfang.zoomTippen,
                [&](int) {
                    x.taste(XK_Control_L, true);
                    tippen(XK_a);
                    x.taste(XK_Control_L, false);
                },
                [&](int i) { return x.taste(i % 2 ? XK_1 : XK_2, true); },
                [&](int i) { x.taste(i % 2 ? XK_1 : XK_2, false); }, flaeche, "a typed zoom", e);
            // The keyboard back to the surface.
            klick(leerpunkt(0));
            ruhe("after the typed zoom");
        } else {
            throw Fehler("no such action: " + aktion);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// The table.

std::string zahl(double wert, int stellen) {
    if (std::isnan(wert)) return "–";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", stellen, wert);
    return text;
}

std::string anzahlText(long n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<std::size_t>(i), ",");
    return s;
}

void tabelle(const std::vector<Ergebnis>& alle, const std::vector<Programmlauf>& laeufe) {
    std::printf(
        "| program | figures | action | actions | latency median ms | latency p90 ms | program CPU "
        "µs/action | X server CPU µs/action | pictures / moves / frames | rounds |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::string> aktionen = {"start-up", "set-up"};
    for (const auto& l : laeufe)
        for (const auto& a : l.aktionen)
            if (std::find(aktionen.begin(), aktionen.end(), a) == aktionen.end())
                aktionen.push_back(a);
    for (const std::string& aktion : aktionen) {
        for (const auto& lauf : laeufe) {
            std::vector<const Ergebnis*> runden;
            int fehler = 0;
            for (const auto& e : alle) {
                if (e.programm != lauf.name || e.anzahl != lauf.anzahl || e.aktion != aktion)
                    continue;
                if (!e.fehler.empty()) {
                    ++fehler;
                } else {
                    runden.push_back(&e);
                }
            }
            if (runden.empty() && fehler == 0) continue;
            // Start-up only where it is the point (empty board and floors), set-up where figures
            // are.
            const bool leer = lauf.anzahl == 0;
            if (aktion == "start-up" && !leer) continue;
            if (aktion == "set-up" && leer) continue;
            std::vector<double> mitte, p90, cpuP, cpuX, bilder;
            int aktionenZahl = 0;
            std::string bilderText = "";
            for (const Ergebnis* e : runden) {
                mitte.push_back(quantil(e->latenzen, 0.5));
                p90.push_back(quantil(e->latenzen, 0.9));
                cpuP.push_back(e->cpuProgramm);
                cpuX.push_back(e->cpuServer);
                aktionenZahl = e->aktionen;
            }
            if (!runden.empty() && runden.front()->bilder >= 0) {
                // The round with the median count of pictures.
                std::vector<const Ergebnis*> sortiert = runden;
                std::sort(sortiert.begin(), sortiert.end(),
                          [](auto* a, auto* b) { return a->bilder < b->bilder; });
                const Ergebnis* m = sortiert[sortiert.size() / 2];
                bilderText = std::to_string(m->bilder) + " / " + std::to_string(m->aktionen) +
                             " / " + std::to_string(m->takte);
            }
            const bool einmal = aktion == "start-up" || aktion == "set-up";
            std::printf(
                "| %s | %s | %s | %d | %s | %s | %s | %s | %s | %zu%s |\n", lauf.name.c_str(),
                anzahlText(lauf.anzahl).c_str(), aktion.c_str(), aktionenZahl,
                zahl(median(mitte), 2).c_str(), einmal ? "" : zahl(median(p90), 2).c_str(),
                einmal ? "" : zahl(median(cpuP), 0).c_str(),
                einmal ? "" : zahl(median(cpuX), 0).c_str(), bilderText.c_str(), runden.size(),
                fehler ? (", " + std::to_string(fehler) + " failed").c_str() : "");
        }
    }
}

void csvSchreiben(const std::string& pfad, const std::vector<Ergebnis>& alle) {
    std::ofstream aus(pfad);
    aus << "program,figures,action,round,actions,latency_median_ms,latency_p90_ms,latency_max_ms,"
           "program_cpu_us,server_cpu_us,pictures,frames,error\n";
    for (const auto& e : alle) {
        const auto feld = [](double w) { return std::isnan(w) ? std::string() : zahl(w, 4); };
        std::string fehler = e.fehler;
        std::replace(fehler.begin(), fehler.end(), ',', ';');
        aus << e.programm << ',' << e.anzahl << ',' << e.aktion << ',' << e.runde << ','
            << e.aktionen << ',' << feld(quantil(e.latenzen, 0.5)) << ','
            << feld(quantil(e.latenzen, 0.9)) << ',' << feld(quantil(e.latenzen, 1.0)) << ','
            << feld(e.cpuProgramm) << ',' << feld(e.cpuServer) << ',' << e.bilder << ',' << e.takte
            << ',' << fehler << '\n';
    }
}

std::string programmPfad(const char* variable, const char* gebaut) {
    const char* wert = std::getenv(variable);
    return wert && *wert ? wert : gebaut;
}

}  // namespace

int main(int argc, char** argv) {
    enum { Schnell, Voll, Probe } modus = Schnell;
    int runden = -1;
    std::string csv, kerne, nur;
    bool laut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--schnell") {
            modus = Schnell;
        } else if (a == "--voll") {
            modus = Voll;
        } else if (a == "--probe") {
            modus = Probe;
        } else if (a == "--laut") {
            laut = true;
        } else if (a == "--runden" && i + 1 < argc) {
            runden = std::atoi(argv[++i]);
        } else if (a == "--csv" && i + 1 < argc) {
            csv = argv[++i];
        } else if (a == "--nur" && i + 1 < argc) {
            nur = argv[++i];
        } else if (a == "--kerne" && i + 1 < argc) {
            kerne = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: fenstermessung [--schnell | --voll | --probe] [--runden N] "
                         "[--kerne 2,3] [--nur PROGRAMM,...] [--csv DATEI] [--laut]\n");
            return 2;
        }
    }
    if (runden < 1) runden = modus == Probe ? 1 : 3;
    if (!kerne.empty()) {
        cpu_set_t menge;
        CPU_ZERO(&menge);
        std::stringstream liste(kerne);
        std::string teil;
        while (std::getline(liste, teil, ',')) {
            const auto strich = teil.find('-');
            const int von = std::atoi(teil.substr(0, strich).c_str());
            const int bis =
                strich == std::string::npos ? von : std::atoi(teil.substr(strich + 1).c_str());
            for (int k = von; k <= bis; ++k) CPU_SET(k, &menge);
        }
        // The server and the programs inherit it.
        if (sched_setaffinity(0, sizeof menge, &menge) != 0) {
            std::fprintf(stderr, "fenstermessung: cannot pin to cores %s\n", kerne.c_str());
            return 2;
        }
    }
    // The server and the programs end with the benchmark: on return here, and through
    // PR_SET_PDEATHSIG when a signal ends it.
    std::atexit(alleBeenden);
    signal(SIGPIPE, SIG_IGN);

    const Umfang umfang = modus == Probe  ? Umfang{24, 40, 2, 2, 2, 2, 10, 2, 2}
                          : modus == Voll ? Umfang{376, 1504, 20, 10, 20, 10, 128, 10, 10}
                                          : Umfang{248, 1000, 10, 6, 10, 6, 64, 6, 6};
    const std::string klickSpur = programmPfad("KLICKSPUR", WIRKTAFEL_KLICKSPUR);
    const std::string lern = programmPfad("LERNPROGRAMM", WIRKTAFEL_LERNPROGRAMM);
    const std::string qtBoden = programmPfad("QTBODEN", WIRKTAFEL_QTBODEN);
    const std::string xlibBoden = programmPfad("XLIBBODEN", WIRKTAFEL_XLIBBODEN);
    const std::vector<std::string> zeiger = {"drag 125 Hz", "drag 1000 Hz"};
    const std::vector<std::string> klickAktionen = {"drag 125 Hz", "drag 1000 Hz", "grab/release",
                                                    "tap empty",   "drag empty",   "wheel zoom",
                                                    "typed zoom"};
    const std::vector<std::string> lernAktionen = {"drag 125 Hz", "drag 1000 Hz", "grab/release",
                                                   "first grab",  "key",          "tap empty",
                                                   "drag empty",  "wheel zoom",   "typed zoom"};
    std::vector<Programmlauf> laeufe;
    laeufe.push_back({"qtBoden", Art::QtBoden, qtBoden, 0, zeiger});
    laeufe.push_back({"xlibBoden", Art::XlibBoden, xlibBoden, 0, zeiger});
    laeufe.push_back({"lernprogramm", Art::Brett, lern, 0, {}});
    const std::vector<long> zahlen = modus == Probe ? std::vector<long>{1000}
                                     : modus == Voll
                                         ? std::vector<long>{1000, 10000, 100000, 1000000}
                                         : std::vector<long>{1000, 10000, 100000};
    for (long n : zahlen) {
        // klickSpur takes at most 99,999 circles.
        if (n <= 100000)
            laeufe.push_back(
                {"klickSpur", Art::KlickSpur, klickSpur, std::min(n, 99999L), klickAktionen});
        laeufe.push_back({"lernprogramm", Art::Brett, lern, n, lernAktionen});
    }

    std::vector<Ergebnis> alle;
    try {
        Xserver x(laut);
        std::fprintf(stderr, "fenstermessung: Xvfb on %s (pid %d), %d rounds%s%s\n",
                     x.display.c_str(), x.pid, runden, kerne.empty() ? "" : ", cores ",
                     kerne.c_str());
        Messung messung(x, umfang, laut);
        for (int r = 1; r <= runden; ++r) {
            for (const auto& lauf : laeufe) {
                if (!nur.empty() &&
                    ("," + nur + ",").find("," + lauf.name + ",") == std::string::npos)
                    continue;
                std::fprintf(stderr, "fenstermessung: round %d, %s n=%ld\n", r, lauf.name.c_str(),
                             lauf.anzahl);
                for (auto& e : messung.laufen(lauf, r)) alle.push_back(std::move(e));
            }
        }
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "fenstermessung: %s\n", fehler.what());
        return 1;
    }
    std::printf(
        "End to end, in Xvfb: median over %d rounds (pictures: of the surface, in the "
        "median round); klickSpur takes at most 99,999 circles, so its 100,000 is 99,999 "
        "and 1,000,000 runs with lernprogramm only.\n\n",
        runden);
    tabelle(alle, laeufe);
    if (!csv.empty()) csvSchreiben(csv, alle);

    int schlecht = 0;
    for (const auto& e : alle) {
        if (!e.fehler.empty()) {
            ++schlecht;
            continue;
        }
        if (modus != Probe) continue;
        // The harness's check: every action with a picture had one each time, after its event,
        // and every batch cost the program some CPU.
        const bool mitBild = e.aktion != "tap empty" && e.aktion != "drag empty";
        const bool einmal = e.aktion == "start-up" || e.aktion == "set-up";
        const bool gut =
            e.aktionen > 0 &&
            (!mitBild || (!e.latenzen.empty() && std::all_of(e.latenzen.begin(), e.latenzen.end(),
                                                             [](double l) { return l > 0; }))) &&
            (einmal || e.cpuProgramm > 0) && (e.bilder < 0 || e.bilder > 0);
        if (!gut) {
            std::fprintf(stderr, "fenstermessung: %s n=%ld, %s: no picture or no CPU measured\n",
                         e.programm.c_str(), e.anzahl, e.aktion.c_str());
            ++schlecht;
        }
    }
    return schlecht ? 1 : 0;
}
