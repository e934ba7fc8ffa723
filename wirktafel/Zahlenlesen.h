#pragma once

// Floating-point numbers read from text alike on every machine and in every locale: a German
// user's decimal comma never turns "1.5" into 1 or "1,5" into 1.5, and no standard library's
// extra forms (blanks, "inf", "nan", digit grouping) slip in.

#include <optional>
#include <string_view>

namespace wirktafel {

/// The written forms of a number that are taken; nothing else is, not even a blank.
enum class Zahlform {
    /// Decimal: an optional '+' or '-'; digits with at most one '.', at least one digit in all
    /// ("5", "5.", ".5", "05.50"); then optionally 'e' or 'E', an optional sign and one or more
    /// digits ("1e3", "2.5E-2").
    Dezimal,
    /// Decimal as above, or hexadecimal: an optional sign; "0x" or "0X"; hexadecimal digits with
    /// at most one '.', at least one digit in all; then the binary exponent, which is required:
    /// 'p' or 'P', an optional sign and one or more decimal digits ("0x1p1" is 2, "0X1.8P1" is
    /// 3). "0x10" is no number.
    DezimalOderHex,
};

/// The whole of text as the double nearest to the number it writes (ties to even), or nothing:
/// for any other text, for a number beyond the largest finite double, and for one that is not
/// zero but whose nearest double is zero. A minus sign keeps its zero negative.
[[nodiscard]] std::optional<double> leseDouble(std::string_view text, Zahlform form);

/// The same for a float: the float nearest to the number (not the double narrowed), or nothing.
[[nodiscard]] std::optional<float> leseFloat(std::string_view text, Zahlform form);

}  // namespace wirktafel
