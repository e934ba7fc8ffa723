#include "wirktafel/pruefen/Pruefstand.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iostream>
#include <limits>
#include <mutex>
#include <streambuf>
#include <thread>

#include "wirktafel/Kreis.h"
#include "wirktafel/Zeigergeste.h"
#include "wirktafel/Zeitgeber.h"
#include "wirktafel/Zoomregler.h"
#include "wirktafel/Zufallsgenerator.h"

namespace wirktafel::pruefen {

namespace {

// Thrown into the program's threads when the check ends while they wait, so that they unwind
// and end. Not a std::exception, so that a program's catch of those lets it through.
struct Abbruch {};

// Thrown out of NewWirktafel when the window closes: what main does after it is not run, since
// a main that does nothing more may end without a return, which only the real main may.
struct FensterZu {};

Ganzzahl spaeter(Ganzzahl jetzt, Ganzzahl ms) {
    return ms > std::numeric_limits<Ganzzahl>::max() - jetzt ? std::numeric_limits<Ganzzahl>::max()
                                                             : jetzt + ms;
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
    bool gezogen = false;
    Knopf knopf = Knopf::Links;
    Lage druck;
    Lage zeiger;
};

}  // namespace

// Everything the program's threads share with the check. They hold it as long as they run, so
// it outlives a Pruefstand whose program could not be ended.
struct Pruefstand::Zustand {
    explicit Zustand(Einstellungen e) : einstellungen(e) {}

    const Einstellungen einstellungen;
    Hauptprogramm haupt;
    Programmfunktion programm;

    // Guards everything below up to the console output, and the waiting of every thread.
    mutable std::mutex sperre;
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
        Ganzzahl weckzeit;
        std::uint64_t nummer;
        bool geweckt = false;
        std::function<bool()> bereit;
        bool unbegrenzt = false;
    };
    std::vector<Schlaefer*> schlaefer;
    std::uint64_t schlaeferNummern = 0;

    std::string eingabe;
    bool eingabeZu = false;
    std::uint64_t eingabeStand = 0;
    int eingabeWartende = 0;

    bool gestartet = false;
    bool programmGestartet = false;
    bool programmFertig = false;
    bool hauptFertig = false;
    bool hauptWartet = false;
    bool fensterZu = false;
    bool aufgegeben = false;
    std::optional<int> rueckgabe;
    std::string fehler;
    std::string abgebrochen;

    mutable std::mutex ausgabeSperre;
    std::string ausgabe;

    Wirktafel tafel;
    // Used on the check's thread only: the check's hand, and the gesture rules it goes through.
    Geste geste;
    std::optional<Zeigergeste> zeigergeste;

    // With the lock held: whether none of the program's threads is left.
    [[nodiscard]] bool beendet() const {
        return !gestartet || (hauptFertig && (!programmGestartet || programmFertig));
    }

    // Whether the calling thread is one of the program's own.
    static thread_local Zustand* eigener;

    void wecken(Schlaefer& s) {
        s.geweckt = true;
        ++laufende;
        std::erase(schlaefer, &s);
    }

    // A pause of one of the program's threads: waits until the check lets the time reach its end.
    void pausieren(Ganzzahl ms) {
        std::unique_lock lock(sperre);
        if (aufgegeben) throw Abbruch{};
        if (eigener != this) {
            // A receiver on the check's thread, or a thread of the program's own making: the
            // time goes on at once, as the window's would while it is held up.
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
            throw Abbruch{};
        }
    }

    // A wait of one of the program's threads for something the check brings about: a key or
    // pointer event, say. lock is the waiter's own, held on entry and on return.
    bool wartenAuf(std::unique_lock<std::mutex>& lock, std::condition_variable& weckerDesWartenden,
                   const std::function<bool()>& bereit, Ganzzahl ms) {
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
            if (aufgegeben) {
                k.unlock();
                lock.lock();
                throw Abbruch{};
            }
            s.weckzeit = s.unbegrenzt ? std::numeric_limits<Ganzzahl>::max() : spaeter(jetzt, ms);
            s.nummer = ++schlaeferNummern;
            schlaefer.push_back(&s);
            --laufende;
            weckerDesWartenden.notify_all();
            wecker.notify_all();
            wecker.wait(k, [&] { return s.geweckt || aufgegeben; });
            if (!s.geweckt) std::erase(schlaefer, &s);
        }
        lock.lock();
        if (!s.geweckt) throw Abbruch{};
        return bereit();
    }

    // Takes the console input there is, waiting for some; empty at its end.
    std::string eingabeHolen() {
        std::unique_lock lock(sperre);
        while (eingabe.empty() && !eingabeZu && !aufgegeben) {
            const std::uint64_t stand = eingabeStand;
            const bool zaehlt = eigener == this;
            if (zaehlt) {
                --laufende;
                ++eingabeWartende;
                wecker.notify_all();
            }
            wecker.wait(lock, [&] { return eingabeStand != stand || aufgegeben; });
        }
        if (aufgegeben && eingabe.empty()) throw Abbruch{};
        return std::exchange(eingabe, std::string());
    }

    void eingabeGeaendert() {
        laufende += std::exchange(eingabeWartende, 0);
        ++eingabeStand;
        wecker.notify_all();
    }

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
            for (const Schlaefer* s : schlaefer) frueheste = std::min(frueheste, s->weckzeit);
            was = "das Programm ist in einer Pause bis " + zahl(frueheste) + " ms";
        } else {
            was = "das Programm wartet";
        }
        return was + " (virtuelle Zeit " + zahl(jetzt) + " ms)";
    }
};

thread_local Pruefstand::Zustand* Pruefstand::Zustand::eigener = nullptr;

namespace {

// The one Pruefstand alive, for NewWirktafel.
std::mutex aktivSperre;
std::shared_ptr<Pruefstand::Zustand> aktiv;

// The board's time source while a check runs.
class VirtuelleUhr : public Zeitgeber {
public:
    explicit VirtuelleUhr(std::shared_ptr<Pruefstand::Zustand> z) : zustand(std::move(z)) {}

    std::chrono::system_clock::time_point Jetzt() override {
        std::lock_guard lock(zustand->sperre);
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
    std::uint64_t Uhrsaat() override { return zustand->einstellungen.Saat; }

private:
    std::shared_ptr<Pruefstand::Zustand> zustand;
};

// Standard input: the text the check gives.
class Eingabepuffer : public std::streambuf {
public:
    explicit Eingabepuffer(std::shared_ptr<Pruefstand::Zustand> z) : zustand(std::move(z)) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        geholt = zustand->eingabeHolen();
        if (geholt.empty()) return traits_type::eof();
        setg(geholt.data(), geholt.data(), geholt.data() + geholt.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::shared_ptr<Pruefstand::Zustand> zustand;
    std::string geholt;
};

// Standard output: kept for the check.
class Ausgabepuffer : public std::streambuf {
public:
    explicit Ausgabepuffer(std::shared_ptr<Pruefstand::Zustand> z) : zustand(std::move(z)) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char zeichen = traits_type::to_char_type(c);
        xsputn(&zeichen, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard lock(zustand->ausgabeSperre);
        zustand->ausgabe.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::shared_ptr<Pruefstand::Zustand> zustand;
};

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
    void Auffrischen() override {}
};

class Fenster : public FensterAnbindung {
public:
    explicit Fenster(Pruefstand::Zustand& z) : zustand(z) {}
    void InhaltAuffrischen() override {}
    void Schliessen() override { zustand.fensterSchliessen(); }

private:
    Pruefstand::Zustand& zustand;
};

class Zoomfeld : public ZoomfeldAnbindung {
public:
    Zoomfeld(Wirktafel& t, FensterAnbindung& f) : tafel(t), fenster(f) {}
    void SetzeText(const std::string& t) override {
        if (t == text) return;
        text = t;
        zoomAendern(tafel, *this, fenster, t);
    }
    [[nodiscard]] std::string Text() const override { return text; }
    void Aenderung(const std::string& t) override { zoomAendern(tafel, *this, fenster, t); }

private:
    Wirktafel& tafel;
    FensterAnbindung& fenster;
    std::string text;
};

// What the check replaced while it lives.
struct Uebernahme {
    std::unique_ptr<Eingabepuffer> ein;
    std::unique_ptr<Ausgabepuffer> aus;
    std::streambuf* altesEin = nullptr;
    std::streambuf* altesAus = nullptr;
};
std::optional<Uebernahme> uebernahme;

// A pointer position whose point is p at the zoom given: the middle of the point's pixels.
float einheiten(Ganzzahl p, float zoom) {
    const float mitte = p < 0 ? static_cast<float>(p) - 0.5f : static_cast<float>(p) + 0.5f;
    return mitte * zoom;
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
    tafel.Mal = NewMalflaeche();
    tafel.Mal->SetzeRaster(std::make_shared<Raster>());
    auto fenster = std::make_shared<Fenster>(z);
    tafel.Fenster = fenster;
    tafel.Mal->SetzeZoomfeld(std::make_shared<Zoomfeld>(tafel, *fenster));
    tafel.LabelTime = std::make_shared<Beschriftung>("0000");
    tafel.LabelText = std::make_shared<Beschriftung>("Wirktafel");
    z.zeigergeste.emplace(tafel.Mal);

    ZeitgeberSetzen(std::make_shared<VirtuelleUhr>(zustand));
    Uebernahme u;
    u.ein = std::make_unique<Eingabepuffer>(zustand);
    u.aus = std::make_unique<Ausgabepuffer>(zustand);
    std::cout.flush();
    u.altesEin = std::cin.rdbuf(u.ein.get());
    u.altesAus = std::cout.rdbuf(u.aus.get());
    std::cin.clear();
    uebernahme = std::move(u);
}

Pruefstand::~Pruefstand() {
    Zustand& z = *zustand;
    {
        std::unique_lock lock(z.sperre);
        z.aufgegeben = true;
        z.fensterZu = true;
        z.wecker.notify_all();
        // Waiting threads end at once; one that computes without end is left to run.
        z.wecker.wait_for(lock, std::chrono::seconds(2), [&] { return z.beendet(); });
    }
    std::cout.flush();
    std::cin.rdbuf(uebernahme->altesEin);
    std::cout.rdbuf(uebernahme->altesAus);
    std::cin.clear();
    std::cout.clear();
    // The stream buffers stay with a thread that may still use them.
    if (!z.beendet()) {
        static_cast<void>(uebernahme->ein.release());
        static_cast<void>(uebernahme->aus.release());
    }
    uebernahme.reset();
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
        if (z->aufgegeben) throw Abbruch{};
        // A second call would open a second window after the first had closed: the check knows
        // only the first, and the second only waits.
        starten = !z->programmGestartet;
        z->programmGestartet = true;
        if (starten) ++z->laufende;
    }
    if (starten)
        std::thread([z, f = std::move(f)] {
            Pruefstand::Zustand::eigener = z.get();
            std::string fehler;
            try {
                if (f) f(z->tafel);
            } catch (const Abbruch&) {
            } catch (const std::exception& e) {
                fehler = std::string("Die Programmfunktion endete mit einer Ausnahme: ") +
                         (e.what() != nullptr ? e.what() : "(ohne Text)");
            } catch (...) {
                fehler = "Die Programmfunktion endete mit einer Ausnahme.";
            }
            std::lock_guard lock(z->sperre);
            if (!fehler.empty() && z->fehler.empty()) z->fehler = fehler;
            z->programmFertig = true;
            --z->laufende;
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
    if (z->aufgegeben) throw Abbruch{};
    throw FensterZu{};
}

void Pruefstand::Starten() {
    Zustand& z = *zustand;
    {
        std::lock_guard lock(z.sperre);
        if (z.gestartet) throw Pruefungsfehler("Starten: das Programm läuft schon.");
        z.gestartet = true;
        z.laufende = 1;
    }
    std::thread([zz = zustand] {
        Zustand::eigener = zz.get();
        std::optional<int> status;
        std::string fehler;
        try {
            status = zz->haupt();
        } catch (const FensterZu&) {
            status = 0;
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
        zz->wecker.notify_all();
    }).detach();
    laufenLassen();
}

namespace {

// With the program at rest: wakes the first thread waiting in WartenAuf whose condition now
// holds. The conditions are asked without the check's lock, since they take their own; nothing
// else runs meanwhile.
bool bereiteWecken(Pruefstand::Zustand& z, std::unique_lock<std::mutex>& lock) {
    std::vector<Pruefstand::Zustand::Schlaefer*> fragen;
    for (auto* s : z.schlaefer) {
        if (s->bereit) fragen.push_back(s);
    }
    std::sort(fragen.begin(), fragen.end(), [](auto* a, auto* b) { return a->nummer < b->nummer; });
    for (auto* s : fragen) {
        lock.unlock();
        const bool bereit = s->bereit();
        lock.lock();
        if (bereit) {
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
    if (!z.fehler.empty()) throw Pruefungsfehler(std::exchange(z.fehler, std::string()));
}

// Wakes the pause that ends first if it ends within the check's limit.
bool frueheste(Pruefstand::Zustand& z) {
    Pruefstand::Zustand::Schlaefer* naechster = nullptr;
    for (auto* s : z.schlaefer) {
        if (s->unbegrenzt || s->weckzeit > z.grenze) continue;
        if (!naechster || s->weckzeit < naechster->weckzeit ||
            (s->weckzeit == naechster->weckzeit && s->nummer < naechster->nummer)) {
            naechster = s;
        }
    }
    if (!naechster) return false;
    z.jetzt = std::max(z.jetzt, naechster->weckzeit);
    z.wecken(*naechster);
    z.wecker.notify_all();
    return true;
}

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
    }
    wirktafel::detail::uhrAnzeigen(z.tafel);
}

void Pruefstand::Laufen(Ganzzahl ms) {
    Zustand& z = *zustand;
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
                break;
            }
        }
        wirktafel::detail::uhrAnzeigen(z.tafel);
    }
    wirktafel::detail::uhrAnzeigen(z.tafel);
}

void Pruefstand::LaufenBis(const std::function<bool()>& bedingung, Ganzzahl hoechstensMs) {
    Zustand& z = *zustand;
    if (hoechstensMs < 0) hoechstensMs = z.einstellungen.Zeitgrenze;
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
            std::lock_guard lock(z.sperre);
            z.grenze = z.jetzt;
            return;
        }
        std::unique_lock lock(z.sperre);
        if (!frueheste(z)) {
            z.jetzt = z.grenze;
            const std::string was = z.wasLaeuft();
            lock.unlock();
            wirktafel::detail::uhrAnzeigen(z.tafel);
            throw Pruefungsfehler("Nach " + zahl(hoechstensMs) +
                                  " ms virtueller Zeit ist es noch nicht so weit: " + was);
        }
    }
}

void Pruefstand::LaufenBisFertig(Ganzzahl hoechstensMs) {
    LaufenBis([this] { return Fertig(); }, hoechstensMs);
}

void Pruefstand::Eingeben(const std::string& text) {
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

void Pruefstand::EingabeBeenden() {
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

}  // namespace

// The pointer's state at the point (x, y), as the window would report it.
Zeigerstand Pruefstand::zeigerstand(Ganzzahl x, Ganzzahl y, Zeigerknoepfe knopf,
                                    Zeigerknoepfe gehalten) const {
    const float zoom = Zoom();
    const Zeigerereignis wo{einheiten(x, zoom), einheiten(y, zoom)};
    // The window's surface is 400 by 500 toolkit units, whatever the zoom.
    const bool darauf = wo.X >= 0 && wo.Y >= 0 && wo.X < static_cast<float>(MatrixBreite) &&
                        wo.Y < static_cast<float>(MatrixHoehe);
    return {knopf, gehalten, darauf, wo};
}

void Pruefstand::zeigerNach(Ganzzahl x, Ganzzahl y) {
    Geste& hand = zustand->geste;
    zustand->zeigergeste->Bewegt(zeigerstand(x, y, 0, alsKnopf(hand.knopf)));
    hand.zeiger = {x, y};
    laufenLassen();
}

void Pruefstand::Druecken(Ganzzahl x, Ganzzahl y, Knopf knopf) {
    bereit(*zustand);
    if (zustand->geste.gedrueckt)
        throw Pruefungsfehler("Druecken: die Maustaste ist schon gedrückt.");
    const Zeigerstand stand = zeigerstand(x, y, alsKnopf(knopf), alsKnopf(knopf));
    if (!stand.Darauf) throw Pruefungsfehler("Druecken: der Punkt liegt nicht auf der Fläche.");
    zustand->geste = Geste{true, false, knopf, {x, y}, {x, y}};
    zustand->zeigergeste->Gedrueckt(stand);
    laufenLassen();
}

void Pruefstand::Druecken(const std::string& name) {
    const Lage p = griffpunkt(name);
    Druecken(p.X, p.Y);
}

void Pruefstand::ZiehenNach(Ganzzahl x, Ganzzahl y, Ganzzahl schritte) {
    bereit(*zustand);
    if (!zustand->geste.gedrueckt) throw Pruefungsfehler("ZiehenNach: erst Druecken.");
    if (!zustand->geste.gezogen) {
        zustand->geste.gezogen = true;
        zeigerNach(zustand->geste.druck.X, zustand->geste.druck.Y);
    }
    schritte = std::max<Ganzzahl>(schritte, 1);
    const Lage von = zustand->geste.zeiger;
    for (Ganzzahl i = 1; i <= schritte; ++i) {
        zeigerNach(von.X + (x - von.X) * i / schritte, von.Y + (y - von.Y) * i / schritte);
    }
}

void Pruefstand::Loslassen() {
    bereit(*zustand);
    if (!zustand->geste.gedrueckt) throw Pruefungsfehler("Loslassen: erst Druecken.");
    const Geste fertig = zustand->geste;
    zustand->geste = Geste{};
    zustand->zeigergeste->Losgelassen(
        zeigerstand(fertig.zeiger.X, fertig.zeiger.Y, alsKnopf(fertig.knopf), 0));
    laufenLassen();
}

void Pruefstand::Tippen(Ganzzahl x, Ganzzahl y, Knopf knopf) {
    Druecken(x, y, knopf);
    Loslassen();
}

void Pruefstand::Tippen(const std::string& name) {
    Druecken(name);
    Loslassen();
}

void Pruefstand::ElementZiehen(const std::string& name, Ganzzahl x, Ganzzahl y, Ganzzahl schritte) {
    const std::optional<Lage> lage = Element(name);
    const Lage griff = griffpunkt(name);
    Druecken(griff.X, griff.Y);
    ZiehenNach(griff.X + x - lage->X, griff.Y + y - lage->Y, schritte);
    Loslassen();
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
    // A grab takes the first element under the pointer, a tap the last: the point must give
    // this element both ways, so that a press and a click mean the same one.
    const auto greifbar = [&](Ganzzahl x, Ganzzahl y) {
        if (!figur.IstEnthalten(x, y)) return false;
        const Verschiebbar* erstes = nullptr;
        const Verschiebbar* letztes = nullptr;
        for (const auto& e : mal.Klickbar) {
            if (!e->Objekt->IstEnthalten(x, y)) continue;
            if (!erstes) erstes = e.get();
            letztes = e.get();
        }
        return erstes == element.get() && letztes == element.get();
    };
    // Only the points that the window shows at this zoom can be pressed.
    const float zoom = mal.Zoom;
    const auto sichtbar = [&](Ganzzahl x, Ganzzahl y) {
        const float ux = einheiten(x, zoom), uy = einheiten(y, zoom);
        return ux >= 0 && uy >= 0 && ux < static_cast<float>(MatrixBreite) &&
               uy < static_cast<float>(MatrixHoehe);
    };
    std::vector<Lage> vorschlaege;
    if (const auto* kreis = dynamic_cast<const Kreis*>(&figur)) {
        vorschlaege.push_back({figur.GetX() + kreis->Radius, figur.GetY() + kreis->Radius});
    }
    vorschlaege.push_back({figur.GetX(), figur.GetY()});
    for (const Lage& p : vorschlaege) {
        if (sichtbar(p.X, p.Y) && greifbar(p.X, p.Y)) return p;
    }
    for (Ganzzahl y = 0; sichtbar(0, y); ++y) {
        for (Ganzzahl x = 0; sichtbar(x, y); ++x) {
            if (greifbar(x, y)) return {x, y};
        }
    }
    throw Pruefungsfehler("Das Element " + name +
                          " lässt sich nirgends greifen: andere Elemente liegen darüber, oder es "
                          "liegt außerhalb der Fläche.");
}

void Pruefstand::Rad(Ganzzahl rasten) {
    bereit(*zustand);
    const float dreh = rasten > 0 ? 10.0f : -10.0f;
    for (Ganzzahl i = 0; i < (rasten < 0 ? -rasten : rasten); ++i) {
        zustand->tafel.Mal->Gescrollt(Radereignis{0, dreh});
        laufenLassen();
    }
}

void Pruefstand::ZoomEingeben(const std::string& text) {
    bereit(*zustand);
    std::shared_ptr<ZoomfeldAnbindung> feld;
    {
        auto lock = zustand->tafel.Mal->Sperren();
        feld = zustand->tafel.Mal->Zoomfeld;
    }
    feld->SetzeText(text);
    laufenLassen();
}

void Pruefstand::TasteDruecken(const std::string& name) {
    bereit(*zustand);
    zustand->tafel.Mal->TasteRunter(Tastenereignis{name});
    laufenLassen();
}

void Pruefstand::TasteLoslassen(const std::string& name) {
    bereit(*zustand);
    zustand->tafel.Mal->TasteHoch(Tastenereignis{name});
    laufenLassen();
}

void Pruefstand::Taste(const std::string& name) {
    TasteDruecken(name);
    TasteLoslassen(name);
}

void Pruefstand::FensterSchliessen() {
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
    if (!soll.load(QString::fromStdString(erwartet), "PNG")) {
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
    {
        auto lock = zustand->tafel.Mal->Sperren();
        const wirktafel::Matrix& punkte = *zustand->tafel.Mal->Matrix;
        for (int y = 0; y < static_cast<int>(MatrixHoehe); ++y) {
            const uchar* zeile = soll.constScanLine(y);
            auto* aus = reinterpret_cast<QRgb*>(unterschied.scanLine(y));
            for (int x = 0; x < static_cast<int>(MatrixBreite); ++x) {
                const bool sollGesetzt = zeile[x] < 128;
                const bool istGesetzt = punkte.IstGesetzt(x, y);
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
                       " ab, der erste bei (" + zahl(ersteX) + ", " + zahl(ersteY) + ")." +
                       nachsatz(geschrieben);
    return ergebnis;
}

}  // namespace wirktafel::pruefen

namespace wirktafel {

Wirktafel& NewWirktafel(Programmfunktion f) {
    return pruefen::tafelDerPruefung(std::move(f));
}

}  // namespace wirktafel
