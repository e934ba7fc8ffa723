// A program as a learner writes it: it reads four numbers from standard input, in turn through a
// console record and through std::cin, and writes them in turn through std::cout, the record and
// printf. Given "3\n4\n5\n6\n" it writes "a=3 b=4 c=5 d=6" and a line end.
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

#include "einUndAusgabe/EinUndAusgabe.h"

int main() {
    auto ea = einUndAusgabe::New();
    const wirktafel::Ganzzahl a = ea->LeseInteger();
    long long b = -1;
    std::cin >> b;
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    const wirktafel::Ganzzahl c = ea->LeseInteger();
    std::string d;
    std::getline(std::cin, d);

    std::cout << "a=";
    ea->Ausgeben(a);
    std::printf(" b=%lld", b);
    ea->Ausgeben(" c=");
    std::cout << c;
    ea->Ausgeben(" d=");
    std::cout << d << '\n';
    return 0;
}
