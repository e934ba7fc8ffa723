// Ends the process from the place named by its first argument, as a learner's program may:
//     exitVorher / quickVorher      std::exit(7) / std::quick_exit(7) in the program function at
//                                   once, while the window is still being shown
//     exitNachher / quickNachher    the same once "bereit" is written and the window shows
//     exitTaste / quickTaste        from a keyboard receiver, at the first key
//     exitZiehen / quickZiehen      from a movable circle's receiver, at the first drag step (a
//                                   circle of radius 100 around the surface's middle)
//     exitSpeichern                 from a keyboard receiver while the program task saves the
//                                   picture to the second argument in a loop
//     exitFadenSpeichern            from the program task while a thread of its own saves
//     exitEigenerFaden              from a thread of the program's own, while the program task
//                                   goes on drawing
//     speichern                     saves in a loop; the test closes the window meanwhile
//     schliessenSpeichern           Schliessen, then one save; "gespeichert 1" or "0" after it
//     schliessenWerfen              Schliessen, then throws at once
//     losWerfen                     a keyboard receiver throws when a key is let go, as it is
//                                   when the window closes with the key held
//     warten                        a keyboard receiver waits for an event at each key, and
//                                   writes "weiter" once the wait returned
// It writes "bereit" once it has set up what it needs.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "wirktafel/Wirktafel.h"

namespace {

using wirktafel::Ganzzahl;

std::mutex ausgabeSperre;

void zeile(const std::string& text) {
    std::lock_guard lock(ausgabeSperre);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

[[noreturn]] void beenden(bool schnell) {
    if (schnell) std::quick_exit(7);
    std::exit(7);
}

class Tasten : public wirktafel::TastaturInterface {
public:
    Tasten(wirktafel::Wirktafel& t, std::string a) : wt(t), art(std::move(a)) {}
    void TasteLosgelassen(const std::string& taste) override {
        if (art == "losWerfen") throw std::runtime_error("losgelassen " + taste);
    }
    void TasteGedrueckt(const std::string&) override {
        if (art == "losWerfen") {
            zeile("gedrueckt");
            return;
        }
        if (art == "warten") {
            (void)wt.WarteAufEreignis();
            zeile("weiter");
            return;
        }
        beenden(art.rfind("quick", 0) == 0);
    }

private:
    wirktafel::Wirktafel& wt;
    std::string art;
};

class Ziehen : public wirktafel::MausInterface {
public:
    explicit Ziehen(bool s) : schnell(s) {}
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { beenden(schnell); }

private:
    bool schnell;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string art = argc > 1 ? argv[1] : "";
    const std::string datei = argc > 2 ? argv[2] : "endeprobe.png";
    wirktafel::NewWirktafel([art, datei](wirktafel::Wirktafel& wt) {
        const bool schnell = art.rfind("quick", 0) == 0;
        wt.NeuesRechteck(20, 20, 100, 60);
        if (art == "exitVorher" || art == "quickVorher") {
            wt.TextZeigen("Tschuess");
            beenden(schnell);
        }
        if (art == "exitTaste" || art == "quickTaste" || art == "exitSpeichern" ||
            art == "warten" || art == "losWerfen")
            wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>(wt, art));
        if (art == "exitZiehen" || art == "quickZiehen")
            wt.NeuerKreisInteraktiv(std::make_shared<Ziehen>(schnell), "k", 100, 150, 100);
        if (art == "schliessenSpeichern") {
            wt.Schliessen();
            zeile(std::string("gespeichert ") + (wt.BildSpeichern(datei) ? "1" : "0"));
            return;
        }
        if (art == "schliessenWerfen") {
            wt.Schliessen();
            throw std::runtime_error("beim Schliessen");
        }
        if (art == "exitFadenSpeichern") {
            std::thread([&wt, datei] {
                for (;;) (void)wt.BildSpeichern(datei);
            }).detach();
        }
        zeile("bereit");
        if (art == "exitNachher" || art == "quickNachher") {
            wt.Pause(300);
            wt.TextZeigen("Tschuess");
            beenden(schnell);
        }
        if (art == "exitFadenSpeichern") {
            wt.Pause(300);
            beenden(false);
        }
        if (art == "exitEigenerFaden") {
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                beenden(false);
            }).detach();
            for (Ganzzahl i = 0;; ++i) {
                wt.NeuerPunkt(i % 400, (i / 400) % 500);
                wt.Pause(1);
            }
        }
        if (art == "speichern" || art == "exitSpeichern") {
            for (Ganzzahl i = 0;; ++i) {
                wt.NeuerPunkt(i % 400, (i / 400) % 500);
                if (!wt.BildSpeichern(datei)) zeile("nicht gespeichert");
            }
        }
    });
    return 0;
}
