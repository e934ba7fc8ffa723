// Meine Kreise
#include <iostream>
#include <string>

#include "wirktafel/Wirktafel.h"

void doLauf(wirktafel::Wirktafel& wt) {
    std::cout << "Wie viele Kreise? ";
    std::string zeile;
    std::getline(std::cin, zeile);
    // stoi stops at the first character after the digits, so "3 x" counts as 3.
    const int n = std::stoi(zeile);
    // With 12 the last circle spans x 350 to 370; a 13th would reach 400, past the last column,
    // 399.
    if (n >= 1 && n <= 12) {
        int x = 20;
        int gezeichnet = 0;
        while (gezeichnet < n) {
            wt.NeuerKreis(x, 100, 10);
            x = x + 30;
            gezeichnet = gezeichnet + 1;
        }
        wt.TextZeigen(std::to_string(n) + " Kreise");
    } else {
        wt.TextZeigen("Zahl von 1 bis 12");
    }
}

int main() {
    wirktafel::NewWirktafel(doLauf);
    return 0;
}
