// A key pressed on the board while the program task really waits for a line on the console, as
// a learner does whose board took the keyboard: the text line says once where the answer goes,
// and the answer typed afterwards reaches the program. Each case runs in a child process whose
// standard input is a pipe that the child writes the answer into itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

using namespace std::chrono_literals;

enum class Lesart { LeseInteger, StdCin, Getchar };

// What the child found: 0 if all went as it should.
enum Befund : int {
    Gut = 0,
    KeinHinweis = 10,         // no key showed the hint while the read waited
    HinweisVorDemLesen = 11,  // a key before the read showed it
    ZweiterHinweis = 12,      // a second key of the same wait showed it again
    AntwortFalsch = 13,       // the read gave something else than the answer
    HinweisDanach = 14,       // a key after the read showed it
    Fehlerausgabe = 15,       // something went to standard error, or an error was shown
    KeinKind = 16,
};

class Knopf : public wirktafel::KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override {
        const std::lock_guard lock(sperre);
        text = t;
    }
    [[nodiscard]] std::string Text() const override {
        const std::lock_guard lock(sperre);
        return text;
    }

private:
    mutable std::mutex sperre;
    std::string text = "Wirktafel";
};

int pruefen(Lesart art, int schreiben) {
    std::ostringstream fehler;
    std::streambuf* const alterFehlerpuffer = std::cerr.rdbuf(fehler.rdbuf());
    struct Raster : wirktafel::RasterAnbindung {
        void Auffrischen() override {}
    };
    struct Fenster : wirktafel::FensterAnbindung {
        void InhaltAuffrischen() override {}
    };
    wirktafel::Wirktafel wt;
    auto zeile = std::make_shared<Knopf>();
    wirktafel::detail::tafelZusammensetzen(wt, {std::make_shared<Raster>(),
                                                std::make_shared<Fenster>(),
                                                nullptr,
                                                std::make_shared<Knopf>(),
                                                zeile,
                                                {},
                                                nullptr,
                                                nullptr});
    const auto taste = [&wt] { wt.Mal->TasteRunter(wirktafel::Tastenereignis{"Num3"}); };
    constexpr const char* hinweis = "Antworte in der Konsole";

    taste();
    if (zeile->Text() != "Wirktafel") return HinweisVorDemLesen;
    std::string gelesen;
    std::thread aufgabe([art, &gelesen] {
        wirktafel::detail::programmaufgabeBeginnt();
        switch (art) {
            case Lesart::LeseInteger:
                gelesen = std::to_string(einUndAusgabe::New()->LeseInteger());
                break;
            case Lesart::StdCin: {
                int zahl = 0;
                std::cin >> zahl;
                gelesen = std::to_string(zahl);
                break;
            }
            case Lesart::Getchar:
                gelesen = std::string(1, static_cast<char>(std::getchar()));
                break;
        }
        wirktafel::detail::programmaufgabeEndet();
    });
    // Whatever it finds, the child lets the read end before it does.
    const auto warten = [&]() -> int {
        // Keys until one finds the read waiting.
        const auto ende = std::chrono::steady_clock::now() + 5s;
        while (zeile->Text() != hinweis && std::chrono::steady_clock::now() < ende) {
            std::this_thread::sleep_for(5ms);
            taste();
        }
        if (zeile->Text() != hinweis) return KeinHinweis;
        wt.TextZeigen("Anzahl Kreise: ");
        taste();
        taste();
        if (zeile->Text() != "Anzahl Kreise: ") return ZweiterHinweis;
        if (write(schreiben, "3\n", 2) != 2) return KeinKind;
        aufgabe.join();
        if (gelesen != "3") return AntwortFalsch;
        taste();
        if (zeile->Text() != "Anzahl Kreise: ") return HinweisDanach;
        if (!fehler.str().empty() || wirktafel::detail::fehlerGezeigt(wt)) return Fehlerausgabe;
        return Gut;
    };
    const int befund = warten();
    if (aufgabe.joinable()) {
        (void)!write(schreiben, "3\n", 2);
        aufgabe.join();
    }
    std::cerr.rdbuf(alterFehlerpuffer);
    return befund;
}

// Runs pruefen in a child; its status, or -1 if it had not ended after ten seconds.
int imKind(Lesart art) {
    int rohr[2];
    if (pipe(rohr) != 0) return KeinKind;
    std::fflush(nullptr);
    const pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[0], 0);
        close(rohr[0]);
        std::_Exit(pruefen(art, rohr[1]));
    }
    close(rohr[0]);
    close(rohr[1]);
    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + 10s;
    while (waitpid(kind, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > ende) {
            kill(kind, SIGKILL);
            waitpid(kind, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(KonsolenhinweisBeimLesen, AKeyDuringTheReadShowsTheHintOnceAndTheAnswerStillArrives) {
    for (const Lesart art : {Lesart::LeseInteger, Lesart::StdCin, Lesart::Getchar}) {
        EXPECT_EQ(imKind(art), Gut)
            << "reading with " << static_cast<int>(art)
            << " (10: no hint, 11: hint before the read, 12: a second hint, 13: wrong answer, "
               "14: hint after the read, 15: standard error or an error shown, -1: hung)";
    }
}

}  // namespace
