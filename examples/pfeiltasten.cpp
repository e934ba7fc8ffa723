// Pfeiltasten: move a circle with the arrow keys.
//
//     build/examples/pfeiltasten
//
// Each press of an arrow key moves the circle 10 points, and the text line tells where it is.
// If the keys do nothing, click on the board first, so that it has the keyboard.
#include <memory>
#include <string>

#include "wirktafel/Wirktafel.h"

using wirktafel::Ganzzahl;

// How far one key press moves the circle, in points.
constexpr Ganzzahl schritt = 10;

// The keyboard receiver: the board tells it the name of every key pressed ("Left", "A", ...).
// The board calls it from the window's thread, while the program function may have ended.
class Steuerung : public wirktafel::TastaturInterface {
public:
    Steuerung(wirktafel::Wirktafel& wt, std::shared_ptr<wirktafel::Kreis> kreis)
        : tafel(wt), ball(std::move(kreis)) {}

    void TasteGedrueckt(const std::string& taste) override {
        if (taste == "Left") {
            ball->Verschieben(-schritt, 0);
        } else if (taste == "Right") {
            ball->Verschieben(schritt, 0);
        } else if (taste == "Up") {
            ball->Verschieben(0, -schritt);
        } else if (taste == "Down") {
            ball->Verschieben(0, schritt);
        } else {
            return;  // any other key: nothing to do
        }
        // A moved figure shows at its new place once everything is drawn again.
        tafel.NeuZeichen();
        tafel.TextZeigen("Kreis bei " + std::to_string(ball->GetX()) + " " +
                         std::to_string(ball->GetY()));
    }

private:
    wirktafel::Wirktafel& tafel;
    std::shared_ptr<wirktafel::Kreis> ball;
};

void doLauf(wirktafel::Wirktafel& wt) {
    // A circle of radius 20 in the middle. The program keeps it, so that it can move it.
    auto ball = wirktafel::NewKreis(180, 230, 20);
    wt.Hinzu(ball);
    wt.NeuerTastaturEmpfaenger(std::make_shared<Steuerung>(wt, ball));
    wt.TextZeigen("Pfeiltasten bewegen");
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
