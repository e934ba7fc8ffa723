// Opens the board and asks on the console, as a learner's program does; writes what happens,
// one line each, into the file named by its argument (its standard output is the console's):
//     terminal 1              whether standard input is a terminal (0 if not), at the start
//     bereit                  once the keyboard receiver is there, just before the question
//     gelesen 3               the number read on the console
//     taste A                 a key that reached the keyboard receiver
//     textzeile Wirktafel     what the text line holds once the receiver has the key
// With "schliessen" as its second argument, it closes its window once it has read the number.
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Portabel.h"
#include "wirktafel/Anbindung.h"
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
    explicit Tastenbericht(std::shared_ptr<wirktafel::KnopfAnbindung> textzeile_)
        : textzeile(std::move(textzeile_)) {}
    void TasteGedrueckt(const std::string& taste) override {
        zeile("taste " + taste);
        if (textzeile) zeile("textzeile " + textzeile->Text());
    }

private:
    std::shared_ptr<wirktafel::KnopfAnbindung> textzeile;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return 2;
    const bool schliessen = argc == 3 && std::string(argv[2]) == "schliessen";
    bericht.open(argv[1], std::ios::app);
    if (!bericht) return 2;
    zeile(std::string("terminal ") + (wirktafel::portabel::istTerminal(0) ? "1" : "0"));
    wirktafel::NewWirktafel([schliessen](wirktafel::Wirktafel& wt) {
        wt.NeuerTastaturEmpfaenger(std::make_shared<Tastenbericht>(wt.LabelText));
        zeile("bereit");
        auto ea = einUndAusgabe::New();
        ea->Ausgeben("Wie viele Kreise? ");
        const wirktafel::Ganzzahl n = ea->LeseInteger();
        zeile("gelesen " + std::to_string(n));
        for (wirktafel::Ganzzahl i = 0; i < n && i < 10; ++i) wt.NeuerKreis(20 + 40 * i, 20, 15);
        if (schliessen) wt.Schliessen();
    });
    return 0;
}
