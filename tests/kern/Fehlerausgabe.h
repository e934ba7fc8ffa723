#pragma once

// What the code under test writes to standard error (std::cerr) while an object of this lives.

#include <iostream>
#include <sstream>
#include <string>

namespace wirktafel::test {

class Fehlerausgabe {
public:
    Fehlerausgabe() : alt(std::cerr.rdbuf(puffer.rdbuf())) {}
    ~Fehlerausgabe() { std::cerr.rdbuf(alt); }
    Fehlerausgabe(const Fehlerausgabe&) = delete;
    Fehlerausgabe& operator=(const Fehlerausgabe&) = delete;
    [[nodiscard]] std::string text() const { return puffer.str(); }

private:
    std::ostringstream puffer;
    std::streambuf* alt;
};

}  // namespace wirktafel::test
