#pragma once

#include "wirktafel/Kreis.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Text.h"

// The figures of the probe program, also drawn by the test into a matrix of its own.
inline void figurenprobeZeichnen(const std::shared_ptr<wirktafel::Malflaeche>& mal) {
    mal->NeuesRechteck(20, 30, 120, 60);
    mal->NeuesRechteck(390, 490, 30, 30);  // cut off at the bottom right corner
    mal->Hinzu(wirktafel::NewKreis(150, 150, 80));
    mal->Hinzu(wirktafel::NewKreis(-20, 300, 40));  // cut off at the left edge
    mal->NeueLinie(10, 480, 380, 200);
    mal->NeueLinie(200, 20, 210, 460);
    // Text in the board's font, of two lines with the German letters, and cut off at the right.
    mal->NeuerText(230, 250,
                   "Hallo, Tafel!\n\xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F");
    mal->Hinzu(wirktafel::NewText(360, 420, "abgeschnitten"));
}
