// Opens the board with three movable circles at fixed places and prints every call its receivers
// get, one line each, so that a test can drive the window with a real pointer and keyboard and
// check the exact sequence:
//     bereit                          once the circles are on the surface
//     angeklickt K0 40 40             a receiver call: its name, the element, the figure's place
//     taste A zoom 1 feld 1.0         a key, with the board's zoom and the zoom field's text
#include <cstdio>
#include <memory>
#include <string>

#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

void zeile(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

class Ausgabe : public wirktafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& name, wirktafel::Ganzzahl x,
                           wirktafel::Ganzzahl y) override {
        return melden("angeklickt", name, x, y);
    }
    bool MitMausLosgelassen(const std::string& name, wirktafel::Ganzzahl x,
                            wirktafel::Ganzzahl y) override {
        return melden("losgelassen", name, x, y);
    }
    bool MitMausVerschoben(const std::string& name, wirktafel::Ganzzahl x,
                           wirktafel::Ganzzahl y) override {
        return melden("verschoben", name, x, y);
    }

private:
    static bool melden(const char* was, const std::string& name, wirktafel::Ganzzahl x,
                       wirktafel::Ganzzahl y) {
        zeile(std::string(was) + " " + name + " " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
};

class Tastenausgabe : public wirktafel::TastaturInterface {
public:
    explicit Tastenausgabe(wirktafel::Wirktafel& wt) : tafel(wt) {}

    // Called on the window's thread, where the zoom field may be read.
    void TasteGedrueckt(const std::string& taste) override {
        char zoom[32];
        std::snprintf(zoom, sizeof zoom, "%g", static_cast<double>(tafel.Zoom.load()));
        const std::string feld =
            tafel.Mal->Zoomfeld ? tafel.Mal->Zoomfeld->Feld().Text() : "";
        zeile("taste " + taste + " zoom " + zoom + " feld " + feld);
    }

private:
    wirktafel::Wirktafel& tafel;
};

}  // namespace

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) {
        auto ausgabe = std::make_shared<Ausgabe>();
        // Bounding squares at (40, 40), (140, 40) and (240, 40): centres 100 points apart.
        for (int i = 0; i < 3; ++i) {
            wt.NeuerKreisInteraktiv(ausgabe, "K" + std::to_string(i), 40 + 100 * i, 40, 20);
        }
        wt.NeuerTastaturEmpfaenger(std::make_shared<Tastenausgabe>(wt));
        zeile("bereit");
    });
    return 0;
}
