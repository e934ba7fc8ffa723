// Opens the board and runs a frame loop of 120 pictures that moves a ball across a rectangle,
// then writes on standard output how long the loop took, in real time and in processor time,
// and the milliseconds NaechstesBild returned in all: "bilder 120 echt 2001 gemeldet 2000
// rechenzeit 35". Then it takes the ball off the surface and writes "entfernt".
#include <chrono>
#include <ctime>
#include <iostream>

#include "wirktafel/Wirktafel.h"

int main() {
    wirktafel::NewWirktafel([](wirktafel::Wirktafel& wt) {
        using Uhr = std::chrono::steady_clock;
        auto ball = wirktafel::NewKreis(100, 100, 20);
        wt.Hinzu(ball);
        wt.NeuesRechteck(50, 110, 300, 20);  // the ball crosses it on its way
        (void)wt.NaechstesBild();            // the first picture, after the window's start
        constexpr int bilder = 120;
        wirktafel::Ganzzahl gemeldet = 0;
        const auto beginn = Uhr::now();
        const std::clock_t rechenBeginn = std::clock();
        for (int i = 0; i < bilder; ++i) {
            gemeldet += wt.NaechstesBild();
            ball->X = 100 + 2 * i;
            wt.NeuZeichen();
        }
        const auto echt =
            std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - beginn).count();
        const auto rechenzeit = (std::clock() - rechenBeginn) * 1000 / CLOCKS_PER_SEC;
        std::cout << "bilder " << bilder << " echt " << echt << " gemeldet " << gemeldet
                  << " rechenzeit " << rechenzeit << std::endl;
        wt.Entfernen(ball);
        std::cout << "entfernt" << std::endl;
    });
    return 0;
}
