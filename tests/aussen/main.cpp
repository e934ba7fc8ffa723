// A program against the installed board: it draws, checks what the board took, writes one line
// to the console and closes the window itself. Its exit status is 0 if every check held.
#include <atomic>
#include <string>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

std::atomic<bool> allesGut{false};

void doLauf(wirktafel::Wirktafel& wt) {
    auto ea = einUndAusgabe::New();
    wt.TextZeigen("Hallo von aussen");
    wt.NeuesRechteck(10, 10, 50, 30);
    wt.NeuerKreis(100, 100, 20);
    wt.NeuerPunkt(200, 300);
    bool gut = wt.LabelText->Text() == "Hallo von aussen" && wt.Textlaenge("Hallo") == 5;
    {
        auto lock = wt.Mal->Sperren();
        gut = gut && wt.Mal->Objekte.size() == 3 && wt.Mal->Matrix->IstGesetzt(60, 40) &&
              wt.Mal->Matrix->IstGesetzt(120, 100) && wt.Mal->Matrix->IstGesetzt(200, 300);
    }
    ea->Ausgeben(std::string("aussen: ") + (gut ? "gut" : "falsch") + "\n");
    allesGut = gut;
    wt.Schliessen();
}

}  // namespace

int main() {
    wirktafel::NewWirktafel(doLauf);
    return allesGut ? 0 : 1;
}
