// Opens the board and reports, one line each, what a program learns of the pointer and the
// keys, so that a test can drive the window with a real pointer and keyboard:
//     bereit                     once the program function has set everything up
//     gedrueckt 300 400 Links    a surface receiver's call: the point under the pointer, the button
//     losgelassen 300 400 Links
//     taste Left / los Left      a keyboard receiver's press and release
//     gehalten Left / frei Left  the program task's poll of TasteGehalten changed its answer
// With the argument "schlange" the program task instead moves a circle of radius 20 from
// (180, 230) ten points per arrow key, taking the keys from the board's event queue, and writes
// "bei 190 230" after each move. "fehler" throws from the program function after "bereit";
// "tastenfehler" throws from a keyboard receiver at each key; "langerfehler" from the program
// function, with the long message of std::string::at for index 7 of "abc"; "text" shows
// "Fehler: kaputt" in the text line as a program would. "sperrwarten" holds Sperren() in the
// program task, from the first key pressed after "bereit" on, while it pauses, waits for events
// and for the next picture and reads a line of the console, then writes "weiter N", N the bytes
// it read. "knoepfe" writes where the toolbar's
// buttons and the zoom field (named by its placeholder) are in the window, for measuring them on
// a screenshot:
//     knopf Wirktafel 145 507 80 24   the text, then x, y, width and height in the window
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Wirktafel.h"

namespace {

using wirktafel::Ganzzahl;
using wirktafel::Mausknopf;
using wirktafel::test::knopfname;

std::mutex ausgabeSperre;

void zeile(const std::string& text) {
    std::lock_guard lock(ausgabeSperre);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

class Flaeche : public wirktafel::FlaechenInterface {
public:
    void MausGedrueckt(Ganzzahl x, Ganzzahl y, Mausknopf k) override {
        zeile("gedrueckt " + std::to_string(x) + " " + std::to_string(y) + " " + knopfname(k));
    }
    void MausLosgelassen(Ganzzahl x, Ganzzahl y, Mausknopf k) override {
        zeile("losgelassen " + std::to_string(x) + " " + std::to_string(y) + " " + knopfname(k));
    }
};

class Tasten : public wirktafel::TastaturInterface {
public:
    explicit Tasten(bool werfen_) : werfen(werfen_) {}
    void TasteGedrueckt(const std::string& taste) override {
        if (werfen) throw std::runtime_error("Taste " + taste);
        zeile("taste " + taste);
    }
    void TasteLosgelassen(const std::string& taste) override { zeile("los " + taste); }

private:
    bool werfen;
};

void beobachten(wirktafel::Wirktafel& wt) {
    wt.NeuerFlaechenEmpfaenger(std::make_shared<Flaeche>());
    wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>(false));
    zeile("bereit");
    bool vorher = false;
    for (;;) {
        const bool jetzt = wt.TasteGehalten(wirktafel::Tasten::Left);
        if (jetzt != vorher) zeile(jetzt ? "gehalten Left" : "frei Left");
        vorher = jetzt;
        wt.Pause(5);
    }
}

void schlange(wirktafel::Wirktafel& wt) {
    auto ball = wirktafel::NewKreis(180, 230, 20);
    wt.Hinzu(ball);
    zeile("bereit");
    for (;;) {
        const wirktafel::Ereignis e = wt.WarteAufEreignis();
        if (e.Art != wirktafel::Ereignis::TasteGedrueckt) continue;
        if (e.Taste == wirktafel::Tasten::Left)
            ball->X -= 10;
        else if (e.Taste == wirktafel::Tasten::Right)
            ball->X += 10;
        else if (e.Taste == wirktafel::Tasten::Up)
            ball->Y -= 10;
        else if (e.Taste == wirktafel::Tasten::Down)
            ball->Y += 10;
        else
            continue;
        wt.NeuZeichen();
        zeile("bei " + std::to_string(ball->X) + " " + std::to_string(ball->Y));
    }
}

// Run on the window's thread, where the widgets may be looked at.
void knoepfeMelden() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            for (QWidget* fenster : QApplication::topLevelWidgets()) {
                const auto melden = [fenster](QWidget* w, const QString& text) {
                    const QPoint lage = w->mapTo(fenster, QPoint(0, 0));
                    zeile("knopf " + text.toStdString() + " " + std::to_string(lage.x()) + " " +
                          std::to_string(lage.y()) + " " + std::to_string(w->width()) + " " +
                          std::to_string(w->height()));
                };
                for (QPushButton* knopf : fenster->findChildren<QPushButton*>())
                    melden(knopf, knopf->text());
                // The zoom field, empty, by the placeholder it shows.
                for (QLineEdit* feld : fenster->findChildren<QLineEdit*>())
                    melden(feld, feld->placeholderText());
            }
            zeile("bereit");
        },
        Qt::QueuedConnection);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string art = argc > 1 ? argv[1] : "";
    wirktafel::NewWirktafel([art](wirktafel::Wirktafel& wt) {
        if (art == "schlange") return schlange(wt);
        if (art == "fehler") {
            zeile("bereit");
            throw std::runtime_error("kaputt");
        }
        if (art == "langerfehler") {
            zeile("bereit");
            const std::string kurz = "abc";
            // Out of range, as a learner's loop runs past the end: std::out_of_range.
            static_cast<void>(kurz.at(static_cast<std::size_t>(wt.Zufall(7, 8))));
        }
        if (art == "tastenfehler") {
            wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>(true));
            zeile("bereit");
            return;
        }
        if (art == "knoepfe") return knoepfeMelden();
        if (art == "sperrwarten") {
            wt.NeuerTastaturEmpfaenger(std::make_shared<Tasten>(false));
            zeile("bereit");
            while (wt.WarteAufEreignis().Art != wirktafel::Ereignis::TasteGedrueckt) {
            }
            std::string gelesen;
            {
                auto lock = wt.Sperren();
                wt.Pause(60000);
                (void)wt.WarteAufEreignis();
                (void)wt.WarteAufEreignis(60000);
                (void)wt.NaechstesBild();
                gelesen = einUndAusgabe::New()->LeseString();
            }
            zeile("weiter " + std::to_string(gelesen.size()));
            return;
        }
        if (art == "text") {
            wt.TextZeigen("Fehler: kaputt");
            zeile("bereit");
            return;
        }
        beobachten(wt);
    });
    return 0;
}
