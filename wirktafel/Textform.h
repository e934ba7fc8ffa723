#pragma once

// The text form of a value that is no text, one rule for the board's text line
// (Wirktafel::TextZeigen) and the console (einUndAusgabe::EinUndAusgabe::Ausgeben), the same in
// every locale:
//   bool          "wahr" or "falsch"
//   char          that one byte (signed char and unsigned char, which std::int8_t and
//                 std::uint8_t are, are whole numbers)
//   whole numbers decimal digits, with a leading '-' when negative: "-42", "0"
//   float, double, long double
//                 the shortest form that reads back as the same value in that type, with '.'
//                 as decimal point: "1.5", "0.1", "3" (for 3.0), "-0", "1e+20"; "inf", "-inf",
//                 "nan" or "-nan" for the special values

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

namespace wirktafel::detail {

void zahlAnhaengen(std::string& text, std::int64_t zahl);
void zahlAnhaengen(std::string& text, std::uint64_t zahl);
void zahlAnhaengen(std::string& text, float zahl);
void zahlAnhaengen(std::string& text, double zahl);
void zahlAnhaengen(std::string& text, long double zahl);

/// The kinds of value that wertAnhaengen writes.
template <typename T>
concept Einzelwert = std::integral<T> || std::floating_point<T>;

/// Appends the text form of wert (see above) to text.
template <Einzelwert T>
void wertAnhaengen(std::string& text, T wert) {
    if constexpr (std::same_as<T, bool>) {
        text += wert ? "wahr" : "falsch";
    } else if constexpr (std::same_as<T, char>) {
        text += wert;
    } else if constexpr (std::floating_point<T>) {
        zahlAnhaengen(text, wert);
    } else if constexpr (std::is_signed_v<T>) {
        zahlAnhaengen(text, static_cast<std::int64_t>(wert));
    } else {
        zahlAnhaengen(text, static_cast<std::uint64_t>(wert));
    }
}

}  // namespace wirktafel::detail
