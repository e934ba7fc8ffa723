#include "wirktafel/Zahlenlesen.h"

#include <cmath>
#include <string>
#include <type_traits>

#if WIRKTAFEL_FROM_CHARS_KOMMA
#include <charconv>
#include <system_error>
#else
#include <cerrno>
#include <clocale>
#include <cstdlib>
#endif

namespace wirktafel {

namespace {

bool istZiffer(char c) noexcept {
    return c >= '0' && c <= '9';
}

bool istHexZiffer(char c) noexcept {
    return istZiffer(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What the check of the written form found out.
struct Gestalt {
    bool negativ = false;
    bool hex = false;
    bool mantisseNichtNull = false;  // a digit of the mantissa other than 0
};

// Skips digits of the kind from position i on, notes whether one was not 0, and tells how
// many there were.
template <class Ziffernart>
std::size_t ziffernUeberspringen(std::string_view s, std::size_t& i, Ziffernart istZiffernart,
                                 bool& nichtNull) noexcept {
    const std::size_t anfang = i;
    for (; i < s.size() && istZiffernart(s[i]); ++i) nichtNull |= s[i] != '0';
    return i - anfang;
}

// Checks that s has the form, whole; the library's parsers would take more.
std::optional<Gestalt> gestaltPruefen(std::string_view s, Zahlform form) noexcept {
    Gestalt g;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        g.negativ = s[i] == '-';
        ++i;
    }
    g.hex = form == Zahlform::DezimalOderHex && s.size() - i >= 2 && s[i] == '0' &&
            (s[i + 1] == 'x' || s[i + 1] == 'X');
    if (g.hex) i += 2;
    const auto mantissenZiffer = g.hex ? istHexZiffer : istZiffer;
    std::size_t ziffern = ziffernUeberspringen(s, i, mantissenZiffer, g.mantisseNichtNull);
    if (i < s.size() && s[i] == '.') {
        ++i;
        ziffern += ziffernUeberspringen(s, i, mantissenZiffer, g.mantisseNichtNull);
    }
    if (ziffern == 0) return std::nullopt;

    const char exponent = g.hex ? 'p' : 'e';
    const bool hatExponent = i < s.size() && (s[i] == exponent || s[i] == exponent - 32);
    if (g.hex && !hatExponent) return std::nullopt;
    if (hatExponent) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool egal = false;
        if (ziffernUeberspringen(s, i, istZiffer, egal) == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return g;
}

#if WIRKTAFEL_FROM_CHARS_KOMMA

// from_chars never looks at the locale. It takes neither a plus sign nor the 0x prefix, so
// both go first; the form is already checked, so what is left is read whole.
template <class Zahl>
std::optional<Zahl> umwandeln(std::string_view s, const Gestalt& g) {
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
    if (g.hex) s.remove_prefix(2);
    Zahl wert = 0;
    const auto [ende, fehler] =
        std::from_chars(s.data(), s.data() + s.size(), wert,
                        g.hex ? std::chars_format::hex : std::chars_format::general);
    if (fehler != std::errc{} || ende != s.data() + s.size()) return std::nullopt;
    return g.negativ ? -wert : wert;
}

#else

// Without a from_chars for floating point (as in libc++ before 20), strtod does the rounding.
// It reads the decimal point of the C library's locale, so the point of the checked text is
// written as that locale's point first; nothing else of the locale matters for the checked
// form. This path is taken only where from_chars is missing, and the tests run it there.
template <class Zahl>
std::optional<Zahl> umwandeln(std::string_view s, const Gestalt&) {
    const char* const punkt = std::localeconv()->decimal_point;
    std::string text;
    text.reserve(s.size() + 4);
    for (const char c : s) {
        if (c == '.') {
            text += punkt;
        } else {
            text += c;
        }
    }
    char* ende = nullptr;
    const int altesErrno = errno;
    Zahl wert;
    if constexpr (std::is_same_v<Zahl, float>) {
        wert = std::strtof(text.c_str(), &ende);
    } else {
        wert = std::strtod(text.c_str(), &ende);
    }
    errno = altesErrno;  // ERANGE is decided below from the value, as for from_chars
    if (ende != text.c_str() + text.size()) return std::nullopt;
    return wert;
}

#endif

template <class Zahl>
std::optional<Zahl> lesen(std::string_view text, Zahlform form) {
    const std::optional<Gestalt> g = gestaltPruefen(text, form);
    if (!g) return std::nullopt;
    const std::optional<Zahl> wert = umwandeln<Zahl>(text, *g);
    // Too large, or not zero but rounded to zero: no number of this type.
    if (!wert || std::isinf(*wert) || (*wert == 0 && g->mantisseNichtNull)) return std::nullopt;
    return wert;
}

}  // namespace

std::optional<double> leseDouble(std::string_view text, Zahlform form) {
    return lesen<double>(text, form);
}

std::optional<float> leseFloat(std::string_view text, Zahlform form) {
    return lesen<float>(text, form);
}

}  // namespace wirktafel
