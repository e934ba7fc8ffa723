// Opens the board and asks on the console, as a learner's program does; writes what happens,
// one line each, into the file named by its argument (its standard output is the console's):
//     terminal 1              whether standard input is a terminal (0 if not), at the start
//     bereit                  once the keyboard receiver is there, just before the question
//     gelesen 3               the number read on the console
//     taste A                 a key that reached the keyboard receiver
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Wirktafel.h"

namespace {

std::mutex sperre;
std::ofstream bericht;

void zeile(const std::string& text) {
    const std::lock_guard halten(sperre);
    bericht << text << std::endl;
}

class Tastenbericht : public wirktafel::TastaturInterface {
public:
    void TasteGedrueckt(const std::string& taste) override { zeile("taste " + taste); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    bericht.open(argv[1], std::ios::app);
    if (!bericht) return 2;
    zeile(std::string("terminal ") + (wirktafel::portabel::istTerminal(0) ? "1" : "0"));
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) {
        wt.NeuerTastaturEmpfaenger(std::make_shared<Tastenbericht>());
        zeile("bereit");
        auto ea = einUndAusgabe::New();
        ea->Ausgeben("Wie viele Kreise? ");
        const wirktafel::Ganzzahl n = ea->LeseInteger();
        zeile("gelesen " + std::to_string(n));
        for (wirktafel::Ganzzahl i = 0; i < n && i < 10; ++i) wt.NeuerKreis(20 + 40 * i, 20, 15);
    });
    return 0;
}
