#include "wirktafel/Textform.h"

#include <charconv>
#include <iterator>
#include <system_error>

namespace wirktafel::detail {

namespace {
template <typename Zahl>
void anhaengenMit(std::string& text, Zahl zahl) {
    // Enough for any 64-bit whole number and for the shortest form of any long double.
    char puffer[128];
    const auto [ende, fehler] = std::to_chars(std::begin(puffer), std::end(puffer), zahl);
    if (fehler == std::errc()) text.append(puffer, ende);
}
}  // namespace

// std::to_chars writes the C locale's form whatever the program's locale is: "1.5", never "1,5".
void zahlAnhaengen(std::string& text, std::int64_t zahl) {
    anhaengenMit(text, zahl);
}
void zahlAnhaengen(std::string& text, std::uint64_t zahl) {
    anhaengenMit(text, zahl);
}
void zahlAnhaengen(std::string& text, float zahl) {
    anhaengenMit(text, zahl);
}
void zahlAnhaengen(std::string& text, double zahl) {
    anhaengenMit(text, zahl);
}
void zahlAnhaengen(std::string& text, long double zahl) {
    anhaengenMit(text, zahl);
}

}  // namespace wirktafel::detail
