// Pfeiltasten: ein Kreis, den die Pfeiltasten bewegen.
//
//     build/examples/pfeiltasten
//
// Jeder Druck auf eine Pfeiltaste bewegt den Kreis um 10 Punkte, und die Textzeile sagt, wo er
// ist. Wenn die Tasten nichts tun, klick zuerst auf die Tafel, damit sie die Tastatur hat.
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;
namespace Tasten = wirktafel::Tasten;

// Wie weit ein Tastendruck den Kreis bewegt, in Punkten.
constexpr Ganzzahl schritt = 10;

// Der Tastaturempfänger: die Tafel sagt ihm den Namen jeder gedrückten Taste (Tasten::Left,
// Tasten::A, ...; alle Namen stehen in wirktafel/Tasten.h).
// Die Tafel ruft ihn aus dem Thread des Fensters auf, auch wenn die Programmfunktion schon
// fertig ist.
class Steuerung : public wirktafel::TastaturInterface {
public:
    Steuerung(wirktafel::Wirktafel& wt, std::shared_ptr<wirktafel::Kreis> kreis)
        : tafel(wt), ball(std::move(kreis)) {}

    void TasteGedrueckt(const std::string& taste) override {
        if (taste == Tasten::Left) {
            ball->Verschieben(-schritt, 0);
        } else if (taste == Tasten::Right) {
            ball->Verschieben(schritt, 0);
        } else if (taste == Tasten::Up) {
            ball->Verschieben(0, -schritt);
        } else if (taste == Tasten::Down) {
            ball->Verschieben(0, schritt);
        } else {
            return;  // jede andere Taste: nichts zu tun
        }
        // Eine bewegte Figur erscheint an ihrem neuen Platz, sobald alles neu gezeichnet ist.
        tafel.NeuZeichen();
        tafel.TextZeigen("Kreis bei ", ball->GetX(), " ", ball->GetY());
    }

private:
    wirktafel::Wirktafel& tafel;
    std::shared_ptr<wirktafel::Kreis> ball;
};

void doLauf(wirktafel::Wirktafel& wt) {
    // Ein Kreis mit Radius 20 in der Mitte. Das Programm behält ihn, damit es ihn bewegen kann.
    auto ball = wirktafel::NewKreis(180, 230, 20);
    wt.Hinzu(ball);
    wt.NeuerTastaturEmpfaenger(std::make_shared<Steuerung>(wt, ball));
    wt.TextZeigen("Pfeiltasten bewegen");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
