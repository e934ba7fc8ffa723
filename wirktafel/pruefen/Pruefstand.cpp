#include "wirktafel/pruefen/Pruefstand.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <mutex>
#include <streambuf>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <unistd.h>
#define WIRKTAFEL_POSIX 1
#endif
#if defined(__linux__)
#include <dirent.h>
#include <sys/syscall.h>
#endif

#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Kreis.h"
#include "wirktafel/Zeigergeste.h"
#include "wirktafel/Zeitgeber.h"
#include "wirktafel/Zoomregler.h"
#include "wirktafel/Zufallsgenerator.h"
#include "wirktafel/pruefen/Kanal.h"

namespace wirktafel::pruefen {

namespace {

// Thrown into the program's threads when the check ends while they wait, so that they unwind
// and end. Not a std::exception, so that a program's catch of those lets it through.
struct Abbruch {};

// Thrown out of NewWirktafel when the window closes: what main does after it is not run, since
// a main that does nothing more may end without a return, which only the real main may.
struct FensterZu {
    int status = 0;
};

// The virtual time ends here: 100 years in ms. The board's clocks count in nanoseconds from
// 1970 and 2026, which 64 bits hold for 236 more years; a time beyond would overflow them.
constexpr Ganzzahl hoechsteZeit = Ganzzahl{100} * 365 * 24 * 60 * 60 * 1000;

// ms after jetzt, at most the end of the virtual time; jetzt lies within it, ms is not negative.
Ganzzahl spaeter(Ganzzahl jetzt, Ganzzahl ms) {
    if (ms <= 0) return jetzt;
    return ms > hoechsteZeit - jetzt ? hoechsteZeit : jetzt + ms;
}

// The system's number of the calling thread, as /proc/self/task lists it; 0 where unknown.
long threadNummer() {
#if defined(__linux__)
    return static_cast<long>(::syscall(SYS_gettid));
#else
    return 0;
#endif
}

// Stops the calling thread for good: a thread that the check cannot end otherwise waits here
// until the process ends. The lock and the condition are never destroyed, so that the process's
// end does not pull them away under it.
[[noreturn]] void parken() {
    static std::mutex& sperre = *new std::mutex;
    static std::condition_variable& nie = *new std::condition_variable;
    std::unique_lock lock(sperre);
    for (;;) nie.wait(lock);
}

// The virtual wall clock starts at this time of day: the same at every run.
const std::chrono::system_clock::time_point startpunkt =
    std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};

std::string zahl(Ganzzahl n) {
    return std::to_string(n);
}

// The pressed button of the check's hand, from Druecken to Loslassen.
struct Geste {
    bool gedrueckt = false;
    // Set by the first ZiehenNach after a press, which makes one extra move at the point of the
    // press.
    bool gezogen = false;
    Knopf knopf = Knopf::Links;
    // Both positions are points of the board, not toolkit units; zeigerstand converts them with
    // the zoom in force at each event.
    Lage druck;
    Lage zeiger;
};

}  // namespace

// Everything the program's threads share with the check. They hold it as long as they run, so
// it outlives a Pruefstand whose program could not be ended.
struct Pruefstand::Zustand {
    explicit Zustand(Einstellungen e) : einstellungen(e) {}

    // Constant from construction on, so the program's threads read it without the lock.
    const Einstellungen einstellungen;
    // What Starten runs as main. If the check gave only a program function, the constructor wraps
    // it in a small main that calls NewWirktafel.
    Hauptprogramm haupt;
    Programmfunktion programm;

    // Guards everything below up to the console output, and the waiting of every thread.
    mutable std::mutex sperre;
    // Shared by the check and the waiting program threads, each with a condition of its own. It
    // therefore takes notify_all: notify_one could wake a thread whose condition does not hold and
    // leave the right one asleep.
    std::condition_variable wecker;

    // The virtual time and how far the check lets it go; equal outside Laufen and LaufenBis.
    Ganzzahl jetzt = 0;
    Ganzzahl grenze = 0;
    // The program's threads (main and the program task) that run, neither waiting nor ended.
    // Whoever wakes one of them counts it again before it runs, so that 0 always means rest.
    int laufende = 0;

    // A thread of the program that waits: in a Pause until weckzeit, or in WartenAuf until
    // bereit (asked on the check's thread while the program rests) or until weckzeit.
    struct Schlaefer {
        // The virtual time at which the wait ends; the largest Ganzzahl if it has no limit.
        Ganzzahl weckzeit;
        // Rises with each wait that begins. It settles which of several waits due at the same time
        // is woken first, so the order does not hang on the thread scheduler.
        std::uint64_t nummer;
        // Tells a real wake-up from the end of the check: a waiter that finds this still false
        // leaves with Abbruch.
        bool geweckt = false;
        // Empty for a Pause, which is how bereiteWecken and wasLaeuft tell the two kinds of wait
        // apart.
        std::function<bool()> bereit;
        bool unbegrenzt = false;
    };
    // Points at objects on the waiters' own stacks. An entry must be gone before its waiter's
    // function is left: wecken removes it, and a waiter that was not woken removes itself.
    std::vector<Schlaefer*> schlaefer;
    std::uint64_t schlaeferNummern = 0;

    // Text given by the check that the program has not fetched yet.
    std::string eingabe;
    bool eingabeZu = false;
    // Goes up with each change of the input, so a waiting reader notices the change itself,
    // whatever the text then holds.
    std::uint64_t eingabeStand = 0;
    // How many of the program's threads have taken themselves off laufende to wait for input;
    // eingabeGeaendert counts them back in.
    int eingabeWartende = 0;

    bool gestartet = false;
    bool programmGestartet = false;
    bool programmFertig = false;
    bool hauptFertig = false;
    // Whether main has taken itself off laufende inside NewWirktafel, so that closing the window
    // counts it back in exactly once.
    bool hauptWartet = false;
    bool fensterZu = false;
    // Set by the destructor: from then on pauses and waits of the program's threads end with
    // Abbruch.
    bool aufgegeben = false;
    // Empty until main has ended, and still empty if an exception other than the window's closing
    // ended it.
    std::optional<int> rueckgabe;
    // The first exception text from main or the program function. It cannot cross threads by
    // itself, so ruhe throws it on the check's thread.
    std::string fehler;
    // Why the check was given up after the real time limit. It is not cleared again, so later
    // driving calls refuse to go on.
    std::string abgebrochen;

    // A lock apart from sperre, so that writing to the console does not depend on what the check
    // is doing with the program's state.
    mutable std::mutex ausgabeSperre;
    std::string ausgabe;

    // The thread that made the check, and the threads the kit knows: those there before it, and
    // the program's main and program task (as the system numbers them). With the lock held.
    std::thread::id pruefThread = std::this_thread::get_id();
    std::vector<long> bekannteThreads;
    // A thread of the program's own making that called into the board's waits.
    bool fremderThread = false;
    // The program's threads that were started and have not ended, and those of them that are
    // stopped for good (see eingabeHolen).
    int lebendeThreads = 0;
    int geparkteThreads = 0;

    Wirktafel tafel;
    // Used on the check's thread only: the check's hand, and the gesture rules it goes through.
    Geste geste;
    // Empty at first, because it needs the surface that the constructor of Pruefstand makes later.
    std::optional<Zeigergeste> zeigergeste;

    // With the lock held, which it gives up: stops a thread that calls into the board's waits
    // but is not one of this check's. One of the program's own making fails the check; one left
    // over from an earlier check is only stopped.
    [[noreturn]] void fremdAnhalten(std::unique_lock<std::mutex>& lock) {
        if (eigener == nullptr) fremderThread = true;
        wecker.notify_all();
        lock.unlock();
        parken();
    }
    // With the lock held, which it gives up: stops one of the program's threads for good once the
    // check has ended. Its program would go on with a failed read or past a pause that never
    // ended, and do what it never did in the window; so it does nothing more.
    [[noreturn]] void aufgegebenAnhalten(std::unique_lock<std::mutex>& lock) {
        ++geparkteThreads;
        wecker.notify_all();
        lock.unlock();
        parken();
    }
    // Whether the calling thread is neither one of this check's program threads nor the check's.
    [[nodiscard]] bool fremd() const {
        return eigener != this && std::this_thread::get_id() != pruefThread;
    }

    // The calling thread is one of the kit's own.
    void threadBekannt() {
        std::lock_guard lock(sperre);
        bekannteThreads.push_back(threadNummer());
    }

    // With the lock held: whether none of the program's threads is left.
    [[nodiscard]] bool beendet() const {
        // Before Starten nothing runs, so the destructor need not wait. The program task counts
        // only if NewWirktafel was reached.
        return !gestartet || (hauptFertig && (!programmGestartet || programmFertig));
    }

    // Whether the calling thread is one of the program's own.
    static thread_local Zustand* eigener;

    // Call it with the lock held and notify wecker afterwards. It removes an entry from schlaefer,
    // so a loop over that list must not go on after it.
    void wecken(Schlaefer& s) {
        s.geweckt = true;
        ++laufende;
        std::erase(schlaefer, &s);
    }

    // A pause of one of the program's threads: waits until the check lets the time reach its end.
    void pausieren(Ganzzahl ms) {
        std::unique_lock lock(sperre);
        if (fremd()) fremdAnhalten(lock);
        if (aufgegeben && eigener == this) aufgegebenAnhalten(lock);
        if (eigener != this) {
            // A receiver on the check's thread: the time goes on at once, as the window's would
            // while it is held up.
            jetzt = spaeter(jetzt, ms);
            grenze = std::max(grenze, jetzt);
            return;
        }
        Schlaefer s{spaeter(jetzt, ms), ++schlaeferNummern, false, {}, false};
        schlaefer.push_back(&s);
        --laufende;
        wecker.notify_all();
        wecker.wait(lock, [&] { return s.geweckt || aufgegeben; });
        if (!s.geweckt) {
            std::erase(schlaefer, &s);
            aufgegebenAnhalten(lock);
        }
    }

    // A wait of one of the program's threads for something the check brings about: a key or
    // pointer event, say. lock is the waiter's own, held on entry and on return.
    bool wartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& weckerDesWartenden,
                   const std::function<bool()>& bereit, Ganzzahl ms) {
        if (fremd()) {
            lock.unlock();
            std::unique_lock k(sperre);
            fremdAnhalten(k);
        }
        if (eigener != this) {
            if (ms < 0) {
                weckerDesWartenden.wait(lock, bereit);
                return true;
            }
            return weckerDesWartenden.wait_for(lock, std::chrono::milliseconds(ms), bereit);
        }
        if (bereit()) return true;
        if (ms == 0) return false;
        std::mutex* const eigene = lock.mutex();
        Schlaefer s{0, 0, false, {}, false};
        s.bereit = [eigene, &bereit] {
            std::lock_guard l(*eigene);
            return bereit();
        };
        s.unbegrenzt = ms < 0;
        lock.unlock();
        {
            std::unique_lock k(sperre);
            if (aufgegeben) aufgegebenAnhalten(k);
            s.weckzeit = s.unbegrenzt ? std::numeric_limits<Ganzzahl>::max() : spaeter(jetzt, ms);
            s.nummer = ++schlaeferNummern;
            schlaefer.push_back(&s);
            --laufende;
            weckerDesWartenden.notify_all();
            wecker.notify_all();
            wecker.wait(k, [&] { return s.geweckt || aufgegeben; });
            if (!s.geweckt) {
                std::erase(schlaefer, &s);
                aufgegebenAnhalten(k);
            }
        }
        lock.lock();
        return bereit();
    }

    // Takes the console input there is, waiting for some; empty at its end.
    std::string eingabeHolen() {
        std::unique_lock lock(sperre);
        if (fremd()) fremdAnhalten(lock);
        // A key the check presses while the program waits here shows the console's hint, as
        // in the window.
        std::optional<detail::Konsolenwarten> warten;
        while (eingabe.empty() && !eingabeZu && !aufgegeben) {
            const std::uint64_t stand = eingabeStand;
            const bool zaehlt = eigener == this;
            if (zaehlt) {
                --laufende;
                ++eingabeWartende;
                if (!warten) warten.emplace();
                wecker.notify_all();
            }
            wecker.wait(lock, [&] { return eingabeStand != stand || aufgegeben; });
        }
        warten.reset();  // before a thread is stopped for good, too
        if (aufgegeben && eingabe.empty()) {
            if (eigener == this) aufgegebenAnhalten(lock);
            throw Abbruch{};
        }
        return std::exchange(eingabe, std::string());
    }

    // Needs the lock held. The waiting readers are counted back in before they run: with one
    // reader laufende goes from 0 to 1, and the following ruhe waits until it has used the text.
    void eingabeGeaendert() {
        laufende += std::exchange(eingabeWartende, 0);
        ++eingabeStand;
        wecker.notify_all();
    }

    // Reached from the check and from the board's Fenster. Resetting hauptWartet keeps a second
    // closing from counting main twice.
    void fensterSchliessen() {
        std::lock_guard lock(sperre);
        fensterZu = true;
        if (hauptWartet) {
            hauptWartet = false;
            ++laufende;
        }
        wecker.notify_all();
    }

    // With the lock held: what the program is doing, for a failure's text.
    [[nodiscard]] std::string wasLaeuft() const {
        // The first case that fits wins: a program that waits for the console in one thread and
        // pauses in another is reported as waiting for the console.
        std::string was;
        if (!programmGestartet) {
            was = hauptFertig ? "main endete, ohne NewWirktafel aufzurufen"
                              : "main hat NewWirktafel nicht aufgerufen";
        } else if (programmFertig) {
            was = "die Programmfunktion ist fertig";
        } else if (eingabeWartende > 0) {
            was = "das Programm wartet auf eine Eingabe von der Konsole";
        } else if (std::any_of(schlaefer.begin(), schlaefer.end(),
                               [](const Schlaefer* s) { return s->bereit != nullptr; })) {
            was = "das Programm wartet auf eine Taste oder die Maus";
        } else if (!schlaefer.empty()) {
            Ganzzahl frueheste = std::numeric_limits<Ganzzahl>::max();
            // The earliest end is named: of pauses until 500 and 800, the text gives 500.
            for (const Schlaefer* s : schlaefer) frueheste = std::min(frueheste, s->weckzeit);
            was = "das Programm ist in einer Pause bis " + zahl(frueheste) + " ms";
        } else {
            was = "das Programm wartet";
        }
        return was + " (virtuelle Zeit " + zahl(jetzt) + " ms)";
    }
};

// Null on the check's thread and on threads that the program makes itself; main and the program
// task set it as their first step.
thread_local Pruefstand::Zustand* Pruefstand::Zustand::eigener = nullptr;

namespace {

// The one Pruefstand alive, for NewWirktafel. Never destroyed: a program's thread or its exit()
// may still reach it while the process ends.
std::mutex aktivSperre;
std::shared_ptr<Pruefstand::Zustand>& aktiv = *new std::shared_ptr<Pruefstand::Zustand>;
// The same, for the handlers of fork() and exit(), which take no lock.
std::atomic<Pruefstand::Zustand*> laufendePruefung{nullptr};

// The check's channel to wirktafel::pruefen_main (Kanal.h), if that runs this check in a
// process of its own; -1 otherwise.
int kanal() {
#if WIRKTAFEL_POSIX
    static const int fd = [] {
        const char* const name = std::getenv(intern::KanalVariable);
        if (name == nullptr) return -1;
        int wert = -1;
        const char* const ende = name + std::strlen(name);
        const auto [rest, fehler] = std::from_chars(name, ende, wert);
        return fehler == std::errc() && rest == ende && wert > 2 ? wert : -1;
    }();
    return fd;
#else
    return -1;
#endif
}

void melden(const std::vector<std::string>& felder) {
    const int fd = kanal();
    if (fd >= 0) intern::kanalSchreiben(fd, felder);
}

// The threads of the process that the kit does not know and that are not Qt's own pool threads
// (QImage converts large pictures with them); empty where the system does not tell.
#if defined(__linux__)
// The threads of the process, as /proc/self/task lists them once.
std::vector<long> threadsLesen() {
    std::vector<long> nummern;
    DIR* const ordner = ::opendir("/proc/self/task");
    if (ordner == nullptr) return nummern;
    while (const dirent* eintrag = ::readdir(ordner)) {
        long nummer = 0;
        const char* const name = eintrag->d_name;
        const char* const ende = name + std::strlen(name);
        const auto [rest, fehler] = std::from_chars(name, ende, nummer);
        if (fehler == std::errc() && rest == ende) nummern.push_back(nummer);
    }
    ::closedir(ordner);
    std::sort(nummern.begin(), nummern.end());
    return nummern;
}
#endif

std::vector<long> fremdeThreads(const std::vector<long>& bekannt) {
    std::vector<long> fremde;
#if defined(__linux__)
    // The listing goes by position: a thread that ends meanwhile (the program task, just done)
    // shifts the rest, and one of them may be skipped. So it is read until two readings agree,
    // and every thread of any reading counts.
    std::vector<long> alle = threadsLesen();
    for (int versuch = 0; versuch < 10; ++versuch) {
        const std::vector<long> wieder = threadsLesen();
        const bool gleich = wieder == alle;
        std::vector<long> vereint;
        std::set_union(alle.begin(), alle.end(), wieder.begin(), wieder.end(),
                       std::back_inserter(vereint));
        alle = std::move(vereint);
        if (gleich) break;
    }
    for (const long nummer : alle) {
        if (std::find(bekannt.begin(), bekannt.end(), nummer) != bekannt.end()) continue;
        char art[32] = {};
        const std::string pfad = "/proc/self/task/" + std::to_string(nummer) + "/comm";
        if (FILE* datei = std::fopen(pfad.c_str(), "r")) {
            const std::size_t n = std::fread(art, 1, sizeof art - 1, datei);
            std::fclose(datei);
            art[n] = '\0';
        } else {
            continue;  // ended meanwhile
        }
        if (std::strncmp(art, "Thread (pooled)", 15) == 0) continue;
        fremde.push_back(nummer);
    }
#else
    static_cast<void>(bekannt);
#endif
    return fremde;
}

const char* const threadText =
    "Das Programm hat einen eigenen Thread gestartet (std::thread, std::async). Der Prüfstand "
    "unterstützt keine eigenen Threads: was sie tun, hinge bei jedem Lauf vom Zufall ab. "
    "Die Prüfung ist abgebrochen.";

// The outermost operation of the check running on the check's thread: for the failures it
// throws, and for the message if the program crashes meanwhile.
struct Stelle {
    const char* was;
    Ort wo;
};
thread_local const Stelle* laufendeStelle = nullptr;

std::string dateiname(const char* pfad) {
    const std::string_view p(pfad);
    const std::size_t schnitt = p.find_last_of("/\\");
    return std::string(schnitt == std::string_view::npos ? p : p.substr(schnitt + 1));
}

std::string mitStelle(const std::string& meldung) {
    if (laufendeStelle == nullptr) return meldung;
    return std::string(laufendeStelle->wo.file_name()) + ":" +
           std::to_string(laufendeStelle->wo.line()) + ": " + meldung;
}

// A learner's fork(): the copy of the process ends at once, and the check fails. A copy would
// run the program a second time, with the check's threads gone, and wait for them without end.
void nachForkEltern() {
    if (laufendePruefung.load() == nullptr) return;
    // Held while it is used: the check may end meanwhile on its own thread.
    std::shared_ptr<Pruefstand::Zustand> z;
    {
        std::lock_guard lock(aktivSperre);
        z = aktiv;
    }
    if (!z) return;
    melden({"fork"});
    std::lock_guard lock(z->sperre);
    const std::string text =
        "Das Programm hat mit fork() einen zweiten Prozess gestartet. Der Prüfstand unterstützt "
        "das nicht; der zweite Prozess ist sofort beendet worden. Die Prüfung ist abgebrochen.";
    if (z->fehler.empty()) z->fehler = text;
    if (z->abgebrochen.empty()) z->abgebrochen = text;
}

void nachForkKind() {
#if WIRKTAFEL_POSIX
    if (laufendePruefung.load() != nullptr) ::_exit(1);
#endif
}

// A learner's exit(): in a process of its own the check ends at once, with the status for the
// runner; the threads of the check and of the program are not torn down under each other.
void beimExit(int status) {
    if (laufendePruefung.load() == nullptr || kanal() < 0) return;
    melden({"exit", std::to_string(status)});
#if WIRKTAFEL_POSIX
    ::_exit(status);
#endif
}

#if defined(__GLIBC__)
void beimExitMitStatus(int status, void*) {
    beimExit(status);
}
#endif

void wachenEinrichten() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
#if WIRKTAFEL_POSIX
        ::pthread_atfork(nullptr, nachForkEltern, nachForkKind);
#endif
#if defined(__GLIBC__)
        ::on_exit(beimExitMitStatus, nullptr);
#endif
    });
}

}  // namespace

// Marks the outermost operation of the check on the check's thread.
class Pruefstand::Schritt {
public:
    Schritt(Zustand& z, const char* was, Ort wo) : stelle{was, wo} {
        if (laufendeStelle != nullptr) return;
        laufendeStelle = &stelle;
        aussen = true;
        if (kanal() < 0) return;
        Ganzzahl zeit = 0;
        {
            std::lock_guard lock(z.sperre);
            zeit = z.jetzt;
        }
        melden({"schritt", was, dateiname(wo.file_name()), std::to_string(wo.line()),
                std::to_string(zeit)});
    }
    ~Schritt() {
        if (aussen) laufendeStelle = nullptr;
    }
    Schritt(const Schritt&) = delete;
    Schritt& operator=(const Schritt&) = delete;

private:
    Stelle stelle;
    bool aussen = false;
};

Pruefungsfehler::Pruefungsfehler(const std::string& text)
    : std::runtime_error(mitStelle(text)), meldung(text) {
    if (laufendeStelle != nullptr) {
        datei = laufendeStelle->wo.file_name();
        zeile = laufendeStelle->wo.line();
    }
}

namespace {

// The board's time source while a check runs.
class VirtuelleUhr : public Zeitgeber {
public:
    explicit VirtuelleUhr(std::shared_ptr<Pruefstand::Zustand> z) : zustand(std::move(z)) {}

    std::chrono::system_clock::time_point Jetzt() override {
        std::lock_guard lock(zustand->sperre);
        // Wall clock and steady clock both come from jetzt, so they move together and stand still
        // while the program computes.
        return startpunkt + std::chrono::milliseconds(zustand->jetzt);
    }
    std::chrono::steady_clock::time_point Monoton() override {
        std::lock_guard lock(zustand->sperre);
        return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(zustand->jetzt);
    }
    void Warten(Ganzzahl ms) override { zustand->pausieren(ms); }
    bool WartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& wecker,
                   const std::function<bool()>& bereit, Ganzzahl ms) override {
        return zustand->wartenAuf(lock, wecker, bereit, ms);
    }
    // The same seed at every run, in place of one taken from the real clock.
    std::uint64_t Uhrsaat() override { return zustand->einstellungen.Saat; }

private:
    std::shared_ptr<Pruefstand::Zustand> zustand;
};

// Standard input: the text the check gives.
class Eingabepuffer : public std::streambuf {
public:
    explicit Eingabepuffer(std::shared_ptr<Pruefstand::Zustand> z) : zustand(std::move(z)) {}

protected:
    // Called by std::cin when its buffer is used up. It takes all the text there is, so a program
    // reading several values from one Eingeben waits just once.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        geholt = zustand->eingabeHolen();
        if (geholt.empty()) return traits_type::eof();
        // The stream reads straight from geholt, so that string must stay untouched until the next
        // underflow.
        setg(geholt.data(), geholt.data(), geholt.data() + geholt.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::shared_ptr<Pruefstand::Zustand> zustand;
    // Owns the characters that the stream's read pointers point at.
    std::string geholt;
};

// Standard output: kept for the check, as far as the program writes it. What the check's own
// code writes on its thread, outside the check's operations, goes where std::cout went before.
class Ausgabepuffer : public std::streambuf {
public:
    Ausgabepuffer(std::shared_ptr<Pruefstand::Zustand> z, std::streambuf* vorher)
        : zustand(std::move(z)), frueher(vorher) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char zeichen = traits_type::to_char_type(c);
        xsputn(&zeichen, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (frueher != nullptr && laufendeStelle == nullptr &&
            std::this_thread::get_id() == zustand->pruefThread)
            return frueher->sputn(s, n);
        std::lock_guard lock(zustand->ausgabeSperre);
        zustand->ausgabe.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override { return frueher != nullptr ? frueher->pubsync() : 0; }

private:
    std::shared_ptr<Pruefstand::Zustand> zustand;
    std::streambuf* frueher;
};

// Standard input after a check whose program could not be ended: always at its end, so that a
// program still reading takes nothing from the real input, which the next check may need.
class LeereEingabe : public std::streambuf {};

// The text line and the clock field: keep every text they are given.
class Beschriftung : public KnopfAnbindung {
public:
    explicit Beschriftung(std::string anfang) : anfangstext(std::move(anfang)) {}
    void SetzeText(const std::string& text) override {
        std::lock_guard lock(sperre);
        texte.push_back(text);
    }
    [[nodiscard]] std::string Text() const override {
        std::lock_guard lock(sperre);
        // Before the first SetzeText this is the starting text, which Alle does not list.
        return texte.empty() ? anfangstext : texte.back();
    }
    [[nodiscard]] std::vector<std::string> Alle() const {
        std::lock_guard lock(sperre);
        return texte;
    }

private:
    const std::string anfangstext;
    mutable std::mutex sperre;
    std::vector<std::string> texte;
};

class Raster : public RasterAnbindung {
public:
    // Nothing is drawn here: the check reads the points straight from the surface's matrix.
    void Auffrischen() override {}
};

class Fenster : public FensterAnbindung {
public:
    // A plain reference, since this window belongs to the board inside that same Zustand; a shared
    // pointer back would keep the state alive for good.
    explicit Fenster(Pruefstand::Zustand& z) : zustand(z) {}
    void InhaltAuffrischen() override {}
    void Schliessen() override { zustand.fensterSchliessen(); }

private:
    Pruefstand::Zustand& zustand;
};

class Zoomfeld : public ZoomfeldAnbindung {
public:
    void SetzeText(const std::string& t) override { text = t; }
    [[nodiscard]] std::string Text() const override { return text; }

private:
    std::string text;
};

// What the check replaced while it lives.
struct Uebernahme {
    std::unique_ptr<Eingabepuffer> ein;
    std::unique_ptr<Ausgabepuffer> aus;
    std::streambuf* altesEin = nullptr;
    std::streambuf* altesAus = nullptr;
};
// Never destroyed: std::cout is flushed when the process ends, also by a program's exit() while
// the check runs, and a program that could not be ended may still use them.
Uebernahme* uebernahme = nullptr;
std::vector<std::unique_ptr<std::streambuf>>& zurueckgelassen =
    *new std::vector<std::unique_ptr<std::streambuf>>;

// A pointer position whose point is p of an axis of punkte points at the zoom given: the
// middle of the point's pixels, or of the part of them on the surface, which is as many
// toolkit units long as the matrix has points, whatever the zoom.
float einheiten(Ganzzahl p, float zoom, Ganzzahl punkte) {
    const float mitte =
        (p < 0 ? static_cast<float>(p) - 0.5f : static_cast<float>(p) + 0.5f) * zoom;
    const float anfang = static_cast<float>(p) * zoom;
    const auto ende = static_cast<float>(punkte);
    if (p >= 0 && p < punkte && anfang < ende && mitte >= ende) return (anfang + ende) / 2;
    return mitte;
}

// Whether the window shows the point p of an axis at the zoom given: p is a point of the matrix
// (0 to punkte - 1), some of its pixels lie on the surface, and the surface takes the pointer
// there for that point.
bool sichtbar(Ganzzahl p, Ganzzahl punkte, float zoom) {
    if (p < 0 || p >= punkte) return false;
    const float wo = einheiten(p, zoom, punkte);
    return wo < static_cast<float>(punkte) && static_cast<Ganzzahl>(wo / zoom) == p;
}

// The last point of an axis that the window shows at the zoom given.
Ganzzahl letzterSichtbarer(Ganzzahl punkte, float zoom) {
    Ganzzahl p = punkte - 1;
    while (p > 0 && !sichtbar(p, punkte, zoom)) --p;
    return p;
}

}  // namespace

Pruefstand::Pruefstand(Hauptprogramm hauptprogramm, Einstellungen einstellungen)
    : Pruefstand(std::move(hauptprogramm), nullptr, einstellungen) {}

Pruefstand::Pruefstand(Programmfunktion f, Einstellungen einstellungen)
    : Pruefstand(nullptr, std::move(f), einstellungen) {}

Pruefstand::Pruefstand(Hauptprogramm hauptprogramm, Programmfunktion f, Einstellungen e)
    : zustand(std::make_shared<Zustand>(e)) {
    {
        std::lock_guard lock(aktivSperre);
        if (aktiv) throw Pruefungsfehler("Es läuft schon ein Pruefstand: einer zur Zeit.");
        aktiv = zustand;
    }
    wachenEinrichten();
    zustand->bekannteThreads = fremdeThreads({});
    laufendePruefung = zustand.get();
    Zustand& z = *zustand;
    if (hauptprogramm) {
        z.haupt = std::move(hauptprogramm);
    } else {
        z.haupt = [f = std::move(f)] {
            NewWirktafel(f);
            return 0;
        };
    }

    Wirktafel& tafel = z.tafel;
    auto fenster = std::make_shared<Fenster>(z);
    wirktafel::detail::Tafelteile teile;
    teile.Raster = std::make_shared<Raster>();
    teile.Fenster = fenster;
    teile.Zoomfeld = std::make_shared<Zoomfeld>();
    teile.Uhrfeld = std::make_shared<Beschriftung>("0000");
    teile.Textzeile = std::make_shared<Beschriftung>("Wirktafel");
    // The board has shown the error as the window would; the check's next operation names it.
    teile.Fehlerhoerer = [&z](const std::string& meldung) {
        std::lock_guard lock(z.sperre);
        if (z.fehler.empty())
            z.fehler = "Das Programm hat eine Ausnahme nicht gefangen: \"" + meldung +
                       "\" steht in der Textzeile, und das Programm endet mit Status 1, wenn "
                       "das Fenster zugeht.";
    };
    wirktafel::detail::tafelZusammensetzen(tafel, std::move(teile));
    z.zeigergeste.emplace(tafel.Mal);

    ZeitgeberSetzen(std::make_shared<VirtuelleUhr>(zustand));
    auto u = std::make_unique<Uebernahme>();
    std::cout.flush();
    u->ein = std::make_unique<Eingabepuffer>(zustand);
    u->aus = std::make_unique<Ausgabepuffer>(zustand, std::cout.rdbuf());
    u->altesEin = std::cin.rdbuf(u->ein.get());
    u->altesAus = std::cout.rdbuf(u->aus.get());
    std::cin.clear();
    uebernahme = u.release();
}

Pruefstand::~Pruefstand() {
    Zustand& z = *zustand;
    bool alleZuEnde = false;
    bool fremde = false;
    bool keinerLaeuft = false;
    {
        std::unique_lock lock(z.sperre);
        z.aufgegeben = true;
        z.fensterZu = true;
        z.wecker.notify_all();
        // Waiting threads end at once; one that computes without end is left to run.
        z.wecker.wait_for(lock, std::chrono::seconds(2),
                          [&] { return z.lebendeThreads == z.geparkteThreads; });
        alleZuEnde = z.lebendeThreads == 0;
        keinerLaeuft = z.lebendeThreads == z.geparkteThreads;
        fremde = z.fremderThread;
    }
    laufendePruefung = nullptr;
    if (fremde) {
        // A thread of the program's own making may still use the board: it stays.
        static auto& bleibend = *new std::vector<std::shared_ptr<Zustand>>;
        bleibend.push_back(zustand);
    }
    std::cout.flush();
    std::cout.rdbuf(uebernahme->altesAus);
    std::cout.clear();
    if (keinerLaeuft) {
        std::cin.rdbuf(uebernahme->altesEin);
    } else {
        // A program still running reads no more input.
        static LeereEingabe* const leer = new LeereEingabe;
        std::cin.rdbuf(leer);
    }
    if (!alleZuEnde) {
        // A thread stopped in a read, or still running, keeps its stream buffers.
        zurueckgelassen.push_back(std::move(uebernahme->ein));
        zurueckgelassen.push_back(std::move(uebernahme->aus));
    }
    std::cin.clear();
    delete std::exchange(uebernahme, nullptr);
    ZeitgeberSetzen(nullptr);
    std::lock_guard lock(aktivSperre);
    aktiv.reset();
}

// NewWirktafel of a program under check.
Wirktafel& tafelDerPruefung(Programmfunktion f) {
    std::shared_ptr<Pruefstand::Zustand> z;
    {
        std::lock_guard lock(aktivSperre);
        z = aktiv;
    }
    if (!z) {
        // Outside a check there is nothing to run the program with.
        static Wirktafel* const ohne = new Wirktafel;
        return *ohne;
    }
    zufallSaeen(z->einstellungen.Saat);
    bool starten = false;
    {
        std::unique_lock lock(z->sperre);
        if (z->aufgegeben) {
            if (Pruefstand::Zustand::eigener == z.get()) z->aufgegebenAnhalten(lock);
            throw Abbruch{};
        }
        // A second call would open a second window after the first had closed: the check knows
        // only the first, and the second only waits.
        starten = !z->programmGestartet;
        z->programmGestartet = true;
        if (starten) {
            ++z->laufende;
            ++z->lebendeThreads;
        }
    }
    if (starten)
        std::thread([z, f = std::move(f)] {
            Pruefstand::Zustand::eigener = z.get();
            z->threadBekannt();
            // As in the window: an exception that escapes f is shown in the text line.
            wirktafel::detail::programmAusfuehren(z->tafel, [&f](Wirktafel& tafel) {
                try {
                    if (f) f(tafel);
                } catch (const Abbruch&) {
                    // Ended by the check, not by the program.
                }
            });
            std::lock_guard lock(z->sperre);
            z->programmFertig = true;
            --z->laufende;
            --z->lebendeThreads;
            z->wecker.notify_all();
        }).detach();

    // The window's event loop: until the window closes.
    std::unique_lock lock(z->sperre);
    if (Pruefstand::Zustand::eigener == z.get() && !z->fensterZu) {
        z->hauptWartet = true;
        --z->laufende;
        z->wecker.notify_all();
    }
    z->wecker.wait(lock, [&] { return z->fensterZu; });
    if (z->aufgegeben) {
        if (Pruefstand::Zustand::eigener == z.get()) z->aufgegebenAnhalten(lock);
        throw Abbruch{};
    }
    // The window's NewWirktafel ends the process with status 1 once an error was shown.
    throw FensterZu{wirktafel::detail::fehlerGezeigt(z->tafel) ? 1 : 0};
}

void Pruefstand::Starten(Ort wo) {
    const Schritt schritt(*zustand, "Starten", wo);
    Zustand& z = *zustand;
    {
        std::lock_guard lock(z.sperre);
        if (z.gestartet) throw Pruefungsfehler("Starten: das Programm läuft schon.");
        z.gestartet = true;
        z.laufende = 1;
        z.lebendeThreads = 1;
    }
    std::thread([zz = zustand] {
        Zustand::eigener = zz.get();
        zz->threadBekannt();
        std::optional<int> status;
        std::string fehler;
        try {
            status = zz->haupt();
        } catch (const FensterZu& zu) {
            status = zu.status;
        } catch (const Abbruch&) {
        } catch (const std::exception& e) {
            fehler = std::string("main endete mit einer Ausnahme: ") +
                     (e.what() != nullptr ? e.what() : "(ohne Text)");
        } catch (...) {
            fehler = "main endete mit einer Ausnahme.";
        }
        std::cout.flush();
        std::lock_guard lock(zz->sperre);
        if (!fehler.empty() && zz->fehler.empty()) zz->fehler = fehler;
        zz->rueckgabe = status;
        zz->hauptFertig = true;
        --zz->laufende;
        --zz->lebendeThreads;
        zz->wecker.notify_all();
    }).detach();
    laufenLassen();
}

namespace {

// With the program at rest: wakes the first thread waiting in WartenAuf whose condition now
// holds. The conditions are asked without the check's lock, since they take their own; nothing
// else runs meanwhile.
bool bereiteWecken(Pruefstand::Zustand& z, std::unique_lock<std::mutex>& lock) {
    // A list of its own, since the lock is let go while asking. The pointers stay valid: a waiter
    // leaves only when this thread wakes it or ends the check.
    std::vector<Pruefstand::Zustand::Schlaefer*> fragen;
    for (auto* s : z.schlaefer) {
        if (s->bereit) fragen.push_back(s);
    }
    // The longest waiting thread is asked first, which keeps the order the same at every run.
    std::sort(fragen.begin(), fragen.end(), [](auto* a, auto* b) { return a->nummer < b->nummer; });
    for (auto* s : fragen) {
        lock.unlock();
        const bool bereit = s->bereit();
        lock.lock();
        if (bereit) {
            // Just one is woken. It may change what the others wait for, so ruhe lets it come to
            // rest and then asks them again.
            z.wecken(*s);
            z.wecker.notify_all();
            return true;
        }
    }
    return false;
}

// Waits until none of the program's threads runs, and none waits for a condition that holds;
// throws after the real time limit.
void ruhe(Pruefstand::Zustand& z, std::unique_lock<std::mutex>& lock) {
    // One limit for the whole call, however many threads are woken one after the other in it.
    const auto frist = std::chrono::steady_clock::now() + z.einstellungen.Echtzeitgrenze;
    do {
        if (!z.wecker.wait_until(lock, frist, [&] { return z.laufende == 0; })) {
            z.abgebrochen = "Das Programm rechnet seit " +
                            zahl(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     z.einstellungen.Echtzeitgrenze)
                                     .count()) +
                            " ms echter Zeit, ohne in einer Pause oder auf die Konsole zu warten: "
                            "eine Endlosschleife ohne Pause? (virtuelle Zeit " +
                            zahl(z.jetzt) + " ms)";
            throw Pruefungsfehler(z.abgebrochen);
        }
    } while (bereiteWecken(z, lock));
    // Taken out as it is thrown, so a failure is reported once and the check can go on reading
    // afterwards.
    if (!z.fehler.empty()) throw Pruefungsfehler(std::exchange(z.fehler, std::string()));
}

// Wakes the pause that ends first if it ends within the check's limit.
bool frueheste(Pruefstand::Zustand& z) {
    Pruefstand::Zustand::Schlaefer* naechster = nullptr;
    for (auto* s : z.schlaefer) {
        // Waits without a limit have no end in time. A limited WartenAuf takes part like a pause.
        if (s->unbegrenzt || s->weckzeit > z.grenze) continue;
        // Of two waits ending at 500 with the numbers 3 and 4, number 3 goes first.
        if (!naechster || s->weckzeit < naechster->weckzeit ||
            (s->weckzeit == naechster->weckzeit && s->nummer < naechster->nummer)) {
            naechster = s;
        }
    }
    if (!naechster) return false;
    // The time may already be past this end, since a pause on the check's own thread moves jetzt
    // at once; it must not go back.
    z.jetzt = std::max(z.jetzt, naechster->weckzeit);
    z.wecken(*naechster);
    z.wecker.notify_all();
    return true;
}

// After the program came to rest: a thread of the program's own making fails the check.
void threadsPruefen(Pruefstand::Zustand& z, std::unique_lock<std::mutex>& lock) {
    if (!z.fremderThread) {
        const std::vector<long> bekannt = z.bekannteThreads;
        lock.unlock();
        const bool fremde = !fremdeThreads(bekannt).empty();
        lock.lock();
        if (!fremde) return;
    }
    z.fremderThread = true;
    if (z.abgebrochen.empty()) z.abgebrochen = threadText;
    throw Pruefungsfehler(threadText);
}

// What a driving call needs before it starts: a program that was started and a check that was not
// given up.
void bereit(const Pruefstand::Zustand& z) {
    if (!z.abgebrochen.empty())
        throw Pruefungsfehler("Die Prüfung ist abgebrochen: " + z.abgebrochen);
    if (!z.gestartet) throw Pruefungsfehler("Erst Starten, dann prüfen.");
}

}  // namespace

void Pruefstand::laufenLassen() {
    Zustand& z = *zustand;
    {
        std::unique_lock lock(z.sperre);
        ruhe(z, lock);
        threadsPruefen(z, lock);
    }
    wirktafel::detail::uhrAnzeigen(z.tafel);
}

namespace {

// A Laufen or LaufenBis whose pauses take the check longer than the real time limit: a program
// that pauses a million times within the time allowed, say.
void echtzeitPruefen(const Pruefstand::Zustand& z, std::chrono::steady_clock::time_point start,
                     const char* was) {
    if (std::chrono::steady_clock::now() - start <= z.einstellungen.Echtzeitgrenze) return;
    throw Pruefungsfehler(
        std::string(was) + ": nach " +
        zahl(std::chrono::duration_cast<std::chrono::milliseconds>(z.einstellungen.Echtzeitgrenze)
                 .count()) +
        " ms echter Zeit ist die virtuelle Zeit erst bei " + zahl(z.jetzt) +
        " ms; das Programm macht sehr viele kurze Pausen. Lass weniger Zeit laufen.");
}

}  // namespace

void Pruefstand::Laufen(Ganzzahl ms, Ort wo) {
    const Schritt schritt(*zustand, "Laufen", wo);
    Zustand& z = *zustand;
    const auto start = std::chrono::steady_clock::now();
    {
        std::unique_lock lock(z.sperre);
        bereit(z);
        z.grenze = std::max(z.grenze, spaeter(z.jetzt, std::max<Ganzzahl>(ms, 0)));
    }
    while (true) {
        {
            std::unique_lock lock(z.sperre);
            ruhe(z, lock);
            if (!frueheste(z)) {
                z.jetzt = z.grenze;
                threadsPruefen(z, lock);
                break;
            }
            echtzeitPruefen(z, start, "Laufen");
        }
        wirktafel::detail::uhrAnzeigen(z.tafel);
    }
    wirktafel::detail::uhrAnzeigen(z.tafel);
}

void Pruefstand::LaufenBis(const std::function<bool()>& bedingung, Ganzzahl hoechstensMs, Ort wo) {
    LaufenBis(bedingung, std::string(), hoechstensMs, wo);
}

void Pruefstand::LaufenBis(const std::function<bool()>& bedingung, const std::string& beschreibung,
                           Ganzzahl hoechstensMs, Ort wo) {
    const Schritt schritt(*zustand, "LaufenBis", wo);
    Zustand& z = *zustand;
    if (hoechstensMs < 0) hoechstensMs = z.einstellungen.Zeitgrenze;
    const auto start = std::chrono::steady_clock::now();
    {
        std::unique_lock lock(z.sperre);
        bereit(z);
        z.grenze = std::max(z.grenze, spaeter(z.jetzt, hoechstensMs));
    }
    while (true) {
        {
            std::unique_lock lock(z.sperre);
            ruhe(z, lock);
        }
        wirktafel::detail::uhrAnzeigen(z.tafel);
        if (bedingung()) {
            std::unique_lock lock(z.sperre);
            z.grenze = z.jetzt;
            threadsPruefen(z, lock);
            return;
        }
        std::unique_lock lock(z.sperre);
        if (!frueheste(z)) {
            z.jetzt = z.grenze;
            const std::string was = z.wasLaeuft();
            lock.unlock();
            wirktafel::detail::uhrAnzeigen(z.tafel);
            throw Pruefungsfehler(
                "Nach " + zahl(hoechstensMs) + " ms virtueller Zeit ist es noch nicht so weit" +
                (beschreibung.empty() ? std::string() : " (" + beschreibung + ")") + ": " + was);
        }
        echtzeitPruefen(z, start, "LaufenBis");
    }
}

void Pruefstand::LaufenBisFertig(Ganzzahl hoechstensMs, Ort wo) {
    const Schritt schritt(*zustand, "LaufenBisFertig", wo);
    LaufenBis([this] { return Fertig(); }, "die Programmfunktion ist fertig", hoechstensMs, wo);
}

void Pruefstand::Eingeben(const std::string& text, Ort wo) {
    const Schritt schritt(*zustand, "Eingeben", wo);
    Zustand& z = *zustand;
    {
        std::lock_guard lock(z.sperre);
        if (!z.abgebrochen.empty())
            throw Pruefungsfehler("Die Prüfung ist abgebrochen: " + z.abgebrochen);
        z.eingabe += text;
        z.eingabeGeaendert();
        if (!z.gestartet) return;
    }
    laufenLassen();
}

void Pruefstand::EingabeBeenden(Ort wo) {
    const Schritt schritt(*zustand, "EingabeBeenden", wo);
    Zustand& z = *zustand;
    {
        std::lock_guard lock(z.sperre);
        z.eingabeZu = true;
        z.eingabeGeaendert();
        if (!z.gestartet) return;
    }
    laufenLassen();
}

std::string Pruefstand::Konsole() const {
    std::lock_guard lock(zustand->ausgabeSperre);
    return zustand->ausgabe;
}

// Pointer.

namespace {

Zeigerknoepfe alsKnopf(Knopf knopf) {
    return knopf == Knopf::Links ? PrimaerKnopf : SekundaerKnopf;
}

// Whether a pointer position lies on the window's surface, 400 by 500 toolkit units whatever
// the zoom.
bool imFenster(const Zeigerereignis& wo) {
    return wo.X >= 0 && wo.Y >= 0 && wo.X < static_cast<float>(MatrixBreite) &&
           wo.Y < static_cast<float>(MatrixHoehe);
}

}  // namespace

// The pointer's state at the point (x, y), as the window would report it.
Zeigerstand Pruefstand::zeigerstand(Ganzzahl x, Ganzzahl y, Zeigerknoepfe knopf,
                                    Zeigerknoepfe gehalten) const {
    const float zoom = Zoom();
    const Zeigerereignis wo{einheiten(x, zoom, MatrixBreite), einheiten(y, zoom, MatrixHoehe)};
    return {knopf, gehalten, zustand->tafel.Mal->ZeigerDarauf(wo, imFenster(wo)), wo};
}

void Pruefstand::zeigerNach(Ganzzahl x, Ganzzahl y, bool imPunkt) {
    Geste& hand = zustand->geste;
    Zeigerstand stand = zeigerstand(x, y, 0, alsKnopf(hand.knopf));
    if (imPunkt) {
        // Halfway back from the middle to the start of the point's pixels: still the same point,
        // and on the surface if the middle is.
        const float zoom = Zoom();
        stand.Lage.X = (static_cast<float>(x) * zoom + stand.Lage.X) / 2;
        stand.Lage.Y = (static_cast<float>(y) * zoom + stand.Lage.Y) / 2;
    }
    zustand->zeigergeste->Bewegt(stand);
    hand.zeiger = {x, y};
    laufenLassen();
}

void Pruefstand::Druecken(Ganzzahl x, Ganzzahl y, Knopf knopf, Ort wo) {
    const Schritt schritt(*zustand, "Druecken", wo);
    bereit(*zustand);
    if (zustand->geste.gedrueckt)
        throw Pruefungsfehler("Druecken: die Maustaste ist schon gedrückt.");
    const float zoom = Zoom();
    if (!sichtbar(x, MatrixBreite, zoom) || !sichtbar(y, MatrixHoehe, zoom)) {
        throw Pruefungsfehler("Druecken: den Punkt (" + zahl(x) + ", " + zahl(y) +
                              ") zeigt das Fenster bei Zoom " + zoomText(zoom) +
                              " nicht; es zeigt die Punkte von (0, 0) bis (" +
                              zahl(letzterSichtbarer(MatrixBreite, zoom)) + ", " +
                              zahl(letzterSichtbarer(MatrixHoehe, zoom)) + ").");
    }
    const Zeigerstand stand = zeigerstand(x, y, alsKnopf(knopf), alsKnopf(knopf));
    zustand->geste = Geste{true, false, knopf, {x, y}, {x, y}};
    zustand->zeigergeste->Gedrueckt(stand);
    laufenLassen();
}

void Pruefstand::Druecken(const std::string& name, Ort wo) {
    const Schritt schritt(*zustand, "Druecken", wo);
    const Lage p = griffpunkt(name);
    Druecken(p.X, p.Y, Knopf::Links, wo);
}

namespace {

// How far off the surface the check's hand may go, and how many steps a drag may take: enough
// for any gesture, and small enough that the steps' arithmetic cannot overflow.
constexpr Ganzzahl weiteste = 1000000000;
constexpr Ganzzahl meisteSchritte = 100000;

void zielPruefen(const char* was, Ganzzahl x, Ganzzahl y, Ganzzahl schritte) {
    if (x < -weiteste || x > weiteste || y < -weiteste || y > weiteste)
        throw Pruefungsfehler(std::string(was) + ": (" + zahl(x) + ", " + zahl(y) +
                              ") liegt zu weit außerhalb der Fläche; erlaubt sind Punkte bis " +
                              zahl(weiteste) + " von ihr entfernt.");
    if (schritte > meisteSchritte)
        throw Pruefungsfehler(std::string(was) + ": höchstens " + zahl(meisteSchritte) +
                              " Schritte, nicht " + zahl(schritte) + ".");
}

// Step i of n on the way from von to nach, truncated toward zero as a hand's whole points.
Ganzzahl zwischenpunkt(Ganzzahl von, Ganzzahl nach, Ganzzahl i, Ganzzahl n) {
    return von + (nach - von) * i / n;
}

}  // namespace

void Pruefstand::ZiehenNach(Ganzzahl x, Ganzzahl y, Ganzzahl schritte, Ort wo) {
    const Schritt schritt(*zustand, "ZiehenNach", wo);
    bereit(*zustand);
    if (!zustand->geste.gedrueckt) throw Pruefungsfehler("ZiehenNach: erst Druecken.");
    zielPruefen("ZiehenNach", x, y, schritte);
    zustand->geste.gezogen = true;
    schritte = std::max<Ganzzahl>(schritte, 1);
    // Exactly the moves the window reports: the first step is the first move, wherever it lies;
    // the gesture grabs what lies under the press.
    const Lage von = zustand->geste.zeiger;
    for (Ganzzahl i = 1; i <= schritte; ++i) {
        zeigerNach(zwischenpunkt(von.X, x, i, schritte), zwischenpunkt(von.Y, y, i, schritte));
    }
}

void Pruefstand::Bewegen(Ganzzahl x, Ganzzahl y, Ort wo) {
    const Schritt schritt(*zustand, "Bewegen", wo);
    bereit(*zustand);
    if (zustand->geste.gedrueckt)
        throw Pruefungsfehler("Bewegen: die Maustaste ist gedrückt; gezogen wird mit ZiehenNach.");
    zielPruefen("Bewegen", x, y, 1);
    const Zeigerstand stand = zeigerstand(x, y, 0, 0);
    if (!imFenster(stand.Lage)) {
        throw Pruefungsfehler("Bewegen: über den Punkt (" + zahl(x) + ", " + zahl(y) +
                              ") kommt der Zeiger im Fenster bei Zoom " + zoomText(Zoom()) +
                              " nicht; die Fläche im Fenster ist 400 mal 500 Einheiten groß.");
    }
    zustand->zeigergeste->Bewegt(stand);
    laufenLassen();
}

void Pruefstand::Loslassen(Ort wo) {
    const Schritt schritt(*zustand, "Loslassen", wo);
    bereit(*zustand);
    if (!zustand->geste.gedrueckt) throw Pruefungsfehler("Loslassen: erst Druecken.");
    const Geste fertig = zustand->geste;
    zustand->geste = Geste{};
    zustand->zeigergeste->Losgelassen(
        zeigerstand(fertig.zeiger.X, fertig.zeiger.Y, alsKnopf(fertig.knopf), 0));
    laufenLassen();
}

void Pruefstand::Tippen(Ganzzahl x, Ganzzahl y, Knopf knopf, Ort wo) {
    const Schritt schritt(*zustand, "Tippen", wo);
    Druecken(x, y, knopf, wo);
    Loslassen(wo);
}

void Pruefstand::Tippen(const std::string& name, Ort wo) {
    const Schritt schritt(*zustand, "Tippen", wo);
    Druecken(name, wo);
    Loslassen(wo);
}

void Pruefstand::ElementZiehen(const std::string& name, Ganzzahl x, Ganzzahl y, Ganzzahl schritte,
                               Ort wo) {
    const Schritt schritt(*zustand, "ElementZiehen", wo);
    zielPruefen("ElementZiehen", x, y, schritte);
    const Lage griff = griffpunkt(name);
    const std::optional<Lage> lage = Element(name);
    zielPruefen("ElementZiehen", lage->X, lage->Y, 1);
    const Lage ziel{griff.X + x - lage->X, griff.Y + y - lage->Y};
    zielPruefen("ElementZiehen", ziel.X, ziel.Y, 1);
    // A hand that takes the element before it drags: the grab is a step of its own within the
    // pressed point, so that each of the steps after it is one MitMausVerschoben.
    Druecken(griff.X, griff.Y, Knopf::Links, wo);
    zustand->geste.gezogen = true;
    zeigerNach(griff.X, griff.Y, true);
    ZiehenNach(ziel.X, ziel.Y, schritte, wo);
    Loslassen(wo);
}

Lage Pruefstand::griffpunkt(const std::string& name) const {
    bereit(*zustand);
    Malflaeche& mal = *zustand->tafel.Mal;
    auto lock = mal.Sperren();
    std::shared_ptr<Verschiebbar> element;
    for (const auto& e : mal.Klickbar) {
        if (e->Name == name) {
            element = e;
            break;
        }
    }
    if (!element) throw Pruefungsfehler("Es gibt kein bewegliches Element namens " + name + ".");
    const Geo& figur = *element->Objekt;
    // The point must give this element to a grab and to a tap alike, so that a press and a
    // click mean the same one.
    const auto greifbar = [&](Ganzzahl x, Ganzzahl y) {
        return figur.IstEnthalten(x, y) &&
               mal.ElementUnter(x, y, Malflaeche::Zugriff::Griff) == element &&
               mal.ElementUnter(x, y, Malflaeche::Zugriff::Tipp) == element;
    };
    // Only the points that the window shows at this zoom can be pressed.
    const float zoom = mal.Zoom;
    const auto gezeigt = [&](Ganzzahl x, Ganzzahl y) {
        return sichtbar(x, MatrixBreite, zoom) && sichtbar(y, MatrixHoehe, zoom);
    };
    std::vector<Lage> vorschlaege;
    if (const auto* kreis = dynamic_cast<const Kreis*>(&figur)) {
        vorschlaege.push_back({figur.GetX() + kreis->Radius, figur.GetY() + kreis->Radius});
    }
    vorschlaege.push_back({figur.GetX(), figur.GetY()});
    for (const Lage& p : vorschlaege) {
        if (gezeigt(p.X, p.Y) && greifbar(p.X, p.Y)) return p;
    }
    for (Ganzzahl y = 0; gezeigt(0, y); ++y) {
        for (Ganzzahl x = 0; gezeigt(x, y); ++x) {
            if (greifbar(x, y)) return {x, y};
        }
    }
    throw Pruefungsfehler("Das Element " + name +
                          " lässt sich nirgends greifen: andere Elemente liegen darüber, oder es "
                          "liegt außerhalb der Fläche.");
}

void Pruefstand::Rad(Ganzzahl rasten, Ort wo) {
    const Schritt schritt(*zustand, "Rad", wo);
    bereit(*zustand);
    const float dreh = rasten > 0 ? 10.0f : -10.0f;
    // A notch moves the zoom by one step of 0.1, and nothing but the zoom hears the wheel: from
    // any zoom 300 notches reach the end of 0.1 to 29.9, so more than that do no more. Counted
    // without negating, which INT64_MIN does not survive.
    const Ganzzahl anzahl =
        rasten > 0 ? std::min<Ganzzahl>(rasten, 300) : (rasten < -300 ? 300 : -rasten);
    for (Ganzzahl i = 0; i < anzahl; ++i) {
        zustand->tafel.Mal->Gescrollt(Radereignis{0, dreh});
        laufenLassen();
    }
}

void Pruefstand::ZoomEingeben(const std::string& text, Ort wo) {
    const Schritt schritt(*zustand, "ZoomEingeben", wo);
    bereit(*zustand);
    std::shared_ptr<Zoomregler> regler;
    {
        auto lock = zustand->tafel.Mal->Sperren();
        regler = zustand->tafel.Mal->Zoomfeld;
    }
    // As the user types it: a text that changes the field's reaches the zoom's owner.
    ZoomfeldAnbindung& feld = regler->Feld();
    if (feld.Text() != text) {
        feld.SetzeText(text);
        regler->Aendern(text);
    }
    laufenLassen();
}

void Pruefstand::TasteDruecken(const std::string& name, Ort wo) {
    const Schritt schritt(*zustand, "TasteDruecken", wo);
    bereit(*zustand);
    zustand->tafel.Mal->TasteRunter(Tastenereignis{name});
    laufenLassen();
}

void Pruefstand::TasteLoslassen(const std::string& name, Ort wo) {
    const Schritt schritt(*zustand, "TasteLoslassen", wo);
    bereit(*zustand);
    zustand->tafel.Mal->TasteHoch(Tastenereignis{name});
    laufenLassen();
}

void Pruefstand::Taste(const std::string& name, Ort wo) {
    const Schritt schritt(*zustand, "Taste", wo);
    TasteDruecken(name, wo);
    TasteLoslassen(name, wo);
}

void Pruefstand::FensterSchliessen(Ort wo) {
    const Schritt schritt(*zustand, "FensterSchliessen", wo);
    bereit(*zustand);
    zustand->fensterSchliessen();
    laufenLassen();
}

// Reading back.

bool Pruefstand::Punkt(Ganzzahl x, Ganzzahl y) const {
    auto lock = zustand->tafel.Mal->Sperren();
    return zustand->tafel.Mal->Matrix->IstGesetzt(x, y);
}

Ganzzahl Pruefstand::GesetztePunkte() const {
    auto lock = zustand->tafel.Mal->Sperren();
    const wirktafel::Matrix& punkte = *zustand->tafel.Mal->Matrix;
    Ganzzahl anzahl = 0;
    for (Ganzzahl x = 0; x < MatrixBreite; ++x) {
        for (Ganzzahl y = 0; y < MatrixHoehe; ++y) anzahl += punkte.IstGesetzt(x, y) ? 1 : 0;
    }
    return anzahl;
}

std::string Pruefstand::Textzeile() const {
    return zustand->tafel.LabelText->Text();
}

std::vector<std::string> Pruefstand::Textverlauf() const {
    const auto* zeile = dynamic_cast<const Beschriftung*>(zustand->tafel.LabelText.get());
    // Empty if the board's text line is no longer the one the constructor put in.
    return zeile ? zeile->Alle() : std::vector<std::string>{};
}

std::string Pruefstand::Uhrfeld() const {
    return zustand->tafel.LabelTime->Text();
}

float Pruefstand::Zoom() const {
    auto lock = zustand->tafel.Mal->Sperren();
    return zustand->tafel.Mal->Zoom;
}

std::optional<Lage> Pruefstand::Element(const std::string& name) const {
    auto lock = zustand->tafel.Mal->Sperren();
    for (const auto& e : zustand->tafel.Mal->Klickbar) {
        if (e->Name == name) return Lage{e->Objekt->GetX(), e->Objekt->GetY()};
    }
    return std::nullopt;
}

std::vector<std::string> Pruefstand::Elemente() const {
    auto lock = zustand->tafel.Mal->Sperren();
    std::vector<std::string> namen;
    for (const auto& e : zustand->tafel.Mal->Klickbar) namen.push_back(e->Name);
    return namen;
}

Ganzzahl Pruefstand::Zeit() const {
    std::lock_guard lock(zustand->sperre);
    return zustand->jetzt;
}

bool Pruefstand::FensterGeschlossen() const {
    std::lock_guard lock(zustand->sperre);
    // The destructor sets fensterZu as well, just to free main; that does not count as closing.
    return zustand->fensterZu && !zustand->aufgegeben;
}

bool Pruefstand::Fertig() const {
    std::lock_guard lock(zustand->sperre);
    return zustand->programmFertig;
}

std::optional<int> Pruefstand::Rueckgabewert() const {
    std::lock_guard lock(zustand->sperre);
    return zustand->rueckgabe;
}

Wirktafel& Pruefstand::Tafel() {
    return zustand->tafel;
}

// Pictures.

bool Pruefstand::BildSpeichern(const std::string& pfad) const {
    return zustand->tafel.BildSpeichern(pfad);
}

namespace {

// A picture that differs only because everything lies a few points off (a figure placed from
// another random number, say) differs nearly everywhere; the shift of up to 20 points that
// brings the most set points of the surface onto set points of the expected picture says so.
std::string verschiebung(const std::vector<bool>& soll, const std::vector<Lage>& ist) {
    // Beyond 20000 points (a surface drawn full) the search would take seconds; it is left out.
    if (ist.empty() || ist.size() > 20000) return "";
    constexpr Ganzzahl weit = 20;
    Ganzzahl besteDx = 0, besteDy = 0, besteTreffer = -1, ohne = 0;
    for (Ganzzahl dy = -weit; dy <= weit; ++dy) {
        for (Ganzzahl dx = -weit; dx <= weit; ++dx) {
            Ganzzahl treffer = 0;
            for (const Lage& p : ist) {
                const Ganzzahl x = p.X - dx, y = p.Y - dy;
                if (x >= 0 && y >= 0 && x < MatrixBreite && y < MatrixHoehe &&
                    soll[static_cast<std::size_t>(y * MatrixBreite + x)])
                    ++treffer;
            }
            if (dx == 0 && dy == 0) ohne = treffer;
            if (treffer > besteTreffer) {
                besteTreffer = treffer;
                besteDx = dx;
                besteDy = dy;
            }
        }
    }
    const auto anzahl = static_cast<Ganzzahl>(ist.size());
    // Worth saying only if the shift explains far more than no shift, and most of the surface.
    if ((besteDx == 0 && besteDy == 0) || besteTreffer * 10 < anzahl * 8 || besteTreffer < 2 * ohne)
        return "";
    return " Um (" + zahl(besteDx) + ", " + zahl(besteDy) + ") verschoben stimmen " +
           zahl(besteTreffer) + " von " + zahl(anzahl) +
           " gesetzten Punkten mit dem erwarteten Bild überein: liegt alles oder eine Figur an "
           "anderer Stelle (etwa durch eine andere Zufallszahl)?";
}

}  // namespace

Bildvergleich Pruefstand::BildVergleichen(const std::string& erwartet,
                                          const std::string& differenz) const {
    Bildvergleich ergebnis;
    std::string ist;
    if (!differenz.empty()) {
        const bool png = differenz.size() >= 4 && differenz.ends_with(".png");
        ist = (png ? differenz.substr(0, differenz.size() - 4) : differenz) + "-ist.png";
    }
    const auto nachsatz = [&](bool geschrieben) {
        if (differenz.empty()) return std::string();
        if (!geschrieben)
            return " Das Differenzbild ließ sich nicht nach " + differenz + " schreiben.";
        return " Differenzbild: " + differenz + ", die Fläche jetzt: " + ist + ".";
    };

    QImage soll;
    // A relative name is looked for where the check runs, then beside the check file if the
    // class runner named its folder.
    bool gelesen = soll.load(QString::fromStdString(erwartet), "PNG");
    if (!gelesen && !erwartet.empty() && erwartet[0] != '/') {
        if (const char* ordner = std::getenv("WIRKTAFEL_PRUEFUNGEN_ORDNER"))
            gelesen =
                soll.load(QString::fromStdString(std::string(ordner) + "/" + erwartet), "PNG");
    }
    if (!gelesen) {
        ergebnis.Abweichungen = MatrixBreite * MatrixHoehe;
        const bool geschrieben = !ist.empty() && BildSpeichern(ist);
        ergebnis.Meldung = "Das erwartete Bild " + erwartet + " lässt sich nicht lesen." +
                           (ist.empty()   ? std::string()
                            : geschrieben ? " Die Fläche jetzt: " + ist + "."
                                          : " Auch " + ist + " ließ sich nicht schreiben.");
        return ergebnis;
    }
    if (soll.width() != MatrixBreite || soll.height() != MatrixHoehe) {
        ergebnis.Abweichungen = MatrixBreite * MatrixHoehe;
        ergebnis.Meldung = "Das erwartete Bild " + erwartet + " hat " + zahl(soll.width()) +
                           " mal " + zahl(soll.height()) + " Pixel statt 400 mal 500.";
        if (!ist.empty()) BildSpeichern(ist);
        return ergebnis;
    }
    soll = soll.convertToFormat(QImage::Format_Grayscale8);

    QImage unterschied(static_cast<int>(MatrixBreite), static_cast<int>(MatrixHoehe),
                       QImage::Format_RGB32);
    Ganzzahl ersteX = -1, ersteY = -1;
    // The box around the differing points, and the set points of both pictures, for the shift.
    Ganzzahl linksX = MatrixBreite, obenY = MatrixHoehe, rechtsX = -1, untenY = -1;
    std::vector<bool> sollPunkte(static_cast<std::size_t>(MatrixBreite * MatrixHoehe));
    std::vector<Lage> istPunkte;
    {
        auto lock = zustand->tafel.Mal->Sperren();
        const wirktafel::Matrix& punkte = *zustand->tafel.Mal->Matrix;
        for (int y = 0; y < static_cast<int>(MatrixHoehe); ++y) {
            const uchar* zeile = soll.constScanLine(y);
            auto* aus = reinterpret_cast<QRgb*>(unterschied.scanLine(y));
            for (int x = 0; x < static_cast<int>(MatrixBreite); ++x) {
                const bool sollGesetzt = zeile[x] < 128;
                const bool istGesetzt = punkte.IstGesetzt(x, y);
                sollPunkte[static_cast<std::size_t>(y * MatrixBreite + x)] = sollGesetzt;
                if (istGesetzt) istPunkte.push_back({x, y});
                aus[x] = sollGesetzt && istGesetzt ? qRgb(0, 0, 0)
                         : istGesetzt              ? qRgb(255, 0, 0)
                         : sollGesetzt             ? qRgb(0, 0, 255)
                                                   : qRgb(255, 255, 255);
                if (sollGesetzt != istGesetzt) {
                    if (ergebnis.Abweichungen == 0) {
                        ersteX = x;
                        ersteY = y;
                    }
                    ++ergebnis.Abweichungen;
                    linksX = std::min<Ganzzahl>(linksX, x);
                    rechtsX = std::max<Ganzzahl>(rechtsX, x);
                    obenY = std::min<Ganzzahl>(obenY, y);
                    untenY = std::max<Ganzzahl>(untenY, y);
                }
            }
        }
    }
    ergebnis.Gleich = ergebnis.Abweichungen == 0;
    if (ergebnis.Gleich) return ergebnis;
    bool geschrieben = false;
    if (!differenz.empty()) {
        geschrieben =
            unterschied.save(QString::fromStdString(differenz), "PNG") && BildSpeichern(ist);
    }
    ergebnis.Meldung = zahl(ergebnis.Abweichungen) + " Punkte weichen von " + erwartet +
                       " ab, der erste bei (" + zahl(ersteX) + ", " + zahl(ersteY) +
                       "), alle im Kasten von (" + zahl(linksX) + ", " + zahl(obenY) + ") bis (" +
                       zahl(rechtsX) + ", " + zahl(untenY) + ")." +
                       verschiebung(sollPunkte, istPunkte) + nachsatz(geschrieben);
    return ergebnis;
}

}  // namespace wirktafel::pruefen

#if defined(__GNUC__) && !defined(_WIN32)
// A learner's main(int argc, char** argv) becomes lernerMain(int, char**): the kit's
// lernerMain() calls it, unless the learner's file defines lernerMain() itself. Both are weak,
// so that a file with either main links, and one with neither fails in the check, not the link.
int lernerMain(int argc, char** argv) __attribute__((weak));

__attribute__((weak)) int lernerMain() {
    int (*const mitArgumenten)(int, char**) = lernerMain;
    if (mitArgumenten == nullptr)
        throw wirktafel::pruefen::Pruefungsfehler("Die Abgabe hat kein main.");
    static char name[] = "abgabe";
    static char* argumente[] = {name, nullptr};
    return lernerMain(1, argumente);
}
#endif

namespace wirktafel {

// The NewWirktafel that a program under check calls. During a check it does not return but ends
// with an exception, so code after it in main does not run.
Wirktafel& NewWirktafel(Programmfunktion f) {
    return pruefen::tafelDerPruefung(std::move(f));
}

}  // namespace wirktafel
