#pragma once

// The console reader: writes values to standard output and reads lines, numbers and truth values
// from standard input.
//
//     #include "einUndAusgabe/EinUndAusgabe.h"
//
//     auto ea = einUndAusgabe::New();
//     ea->Ausgeben("Anzahl Kreise: ");
//     wirktafel::Ganzzahl n = ea->LeseInteger();   // -1 if the line is not a number
//
// No operation reports an error: a line that cannot be read is the empty string, a whole number
// that cannot be read is -1 (see each operation for the others). Nothing is ever written to
// standard output but what Ausgeben is given (and what the program itself put into std::cout,
// which a read flushes), and nothing to standard error. Nothing depends on the user's locale:
// numbers are always written and read with a decimal point and without digit grouping.
//
// The console reader reads through std::cin and writes through std::cout, so a program may mix
// them freely: a line read through a record is taken from std::cin's buffer up to its LF and no
// further, so what follows is there for the next call, through any record, and for std::cin
// itself; a text written through a record comes after what went to std::cout before it.
//
//     std::cout << "Zwei Zahlen: ";   // shows before the program waits, as with std::cin
//     int a = 0;
//     std::cin >> a;                  // leaves the rest of its line, LF included, in std::cin
//     std::cin.ignore(1000, '\n');    // so take it away before reading the next line
//     wirktafel::Ganzzahl b = ea->LeseInteger();
//
// As with std::getline after std::cin >> a, a LeseString right after std::cin >> a gives what
// is left of a's line, often the empty string. A program that redirects std::cin or std::cout
// (rdbuf) redirects the records as well.
//
// On Windows the C runtime reads and writes the console in text mode, so there a CR LF reaches
// the reader as LF alone and a LF is written as CR LF.

#include <atomic>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "einUndAusgabe/Zeilenleser.h"
#include "wirktafel/Ganzzahl.h"
#include "wirktafel/Textform.h"

namespace einUndAusgabe {

namespace detail {

// Character types other than char: their text would need a conversion to bytes that the console
// reader does not choose for the caller.
template <class T>
concept BreitesZeichen = std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <class T>
concept Textartig =
    std::convertible_to<const T&, std::string_view> && !std::same_as<T, std::nullptr_t>;

template <class T>
concept HatTextform = requires(const T& wert) {
    { wert.String() } -> std::convertible_to<std::string_view>;
};

void schreibeStandardausgabe(std::string_view text) noexcept;
/// Flushes the stream that std::cin is tied to, as std::cin >> x does, one at a time with the
/// texts that schreibeStandardausgabe writes.
void gebundeneAusgabeLeeren() noexcept;

}  // namespace detail

/// What Ausgeben can write; see Ausgeben for the text form of each kind.
template <class T>
concept Ausgebbar = detail::Textartig<T> || std::same_as<T, bool> ||
                    (std::integral<T> && !detail::BreitesZeichen<T>) ||
                    std::floating_point<T> || detail::HatTextform<T>;

/// One console record. Records are cheap; all that New makes share standard input.
class EinUndAusgabe {
public:
    /// A record that reads through leser. New passes the shared reader over standard input
    /// (std::cin); other readers serve records over other stream buffers.
    explicit EinUndAusgabe(Zeilenleser& leser) noexcept : Reader(leser) {}

    EinUndAusgabe(const EinUndAusgabe&) = delete;
    EinUndAusgabe& operator=(const EinUndAusgabe&) = delete;

    /// Writes the text form of wert to standard output, with no line end and no blank added:
    /// - text (std::string, std::string_view, string literals, char pointers and arrays):
    ///   byte for byte. A char array ends at its first NUL or its last element, whichever comes
    ///   first; a null char pointer writes nothing.
    /// - bool, char, whole numbers, float, double, long double: the text form that the board's
    ///   text line shows as well (wirktafel/Textform.h): "wahr" or "falsch"; a char as that one
    ///   byte (signed char and unsigned char, which std::int8_t and std::uint8_t are, are whole
    ///   numbers); whole numbers in decimal, "-42"; the others in the shortest form that reads
    ///   back as the same value in that type, with '.' as decimal point: "1.5", "0.1", "3" (for
    ///   3.0), "-0", "1e+20", "1e-07"; "inf", "-inf", "nan" or "-nan" for the special values.
    /// - anything with a member String() giving text, such as the board's figures
    ///   ("Kreis: 10 20 5"): what String() gives.
    /// Other types (wide characters, pointers to anything but char, nullptr) do not compile.
    ///
    /// The text goes into std::cout's stream buffer (whatever std::cout.rdbuf() is at the time,
    /// nothing if it is none), behind what the program wrote to std::cout before, and the
    /// buffer is flushed before the call returns, so nothing stays buffered. Texts of
    /// concurrent calls do not interleave. A failed write is ignored and leaves std::cout's
    /// state and errno as they were; writing to a pipe nobody reads does not end the process.
    template <class T>
    requires Ausgebbar<std::remove_cvref_t<T>>
    void Ausgeben(const T& wert) const;

    /// The next line of standard input without its line end; the empty string when no line can
    /// be read, and at once (reading nothing) after Schliessen.
    ///
    /// A line ends at an LF; one CR directly before it is dropped, every other CR stays. At the
    /// end of input, bytes without an LF are the last line (less one trailing CR). A line with
    /// more than 65535 bytes before its LF gives the empty string, and all of it is skipped up
    /// to and including its LF, so the next call gives the next line. Nothing beyond the LF is
    /// taken from std::cin's buffer: it stays for the next reading call, through this record or
    /// any other made by New, and for std::cin. The stream std::cin is tied to (std::cout) is
    /// flushed first, as std::cin >> x does. std::cin's state (eof, fail) is not touched.
    /// Blocks until a line is complete or the input ends. End of input, an empty line, a
    /// too-long line and a failed read all give the empty string. Only in the program task:
    /// called in a board's receiver, on its window's thread or while holding Sperren(), where
    /// waiting would hold up the window, a read of the console shows "Fehler: ..." (once for
    /// each of these) and gives the empty string at once; the process then ends with status 1.
    [[nodiscard]] std::string LeseString();

    /// The next line (as LeseString reads it) as a decimal whole number in the signed 32-bit
    /// range, -2147483648 to 2147483647: an optional '+' or '-', then one or more digits 0-9
    /// (leading zeros allowed), and nothing else, not even a blank. -1 for anything else:
    /// empty line, end of input, other characters, a sign without digits, a value out of range.
    /// A typed -1 and a failure look the same.
    [[nodiscard]] wirktafel::Ganzzahl LeseInteger();

    /// The next line (as LeseString reads it) as a truth value: true for "1", "true", "wahr",
    /// "ja", "j", "yes" and "y" in any mix of upper and lower case (ASCII letters only), and
    /// nothing else, not even a blank; false for every other line, an empty line and the end
    /// of input. So anything but a clear yes is false.
    [[nodiscard]] bool LeseBoolean();

    /// The next line (as LeseString reads it) as a 32-bit float written in decimal: an optional
    /// '+' or '-', digits with at most one '.' (at least one digit on either side, so "5." and
    /// ".5" count), then optionally 'e' or 'E', an optional sign and one or more digits; nothing
    /// else, not even a blank. The decimal separator is always '.', whatever the locale: "1,5"
    /// is no number. The value is the float nearest to the decimal one. Not-a-number (NaN) for
    /// anything else, including "inf" and "nan", hexadecimal forms, and values a float cannot
    /// hold: beyond about 3.4028235e38 in magnitude, or not zero but rounding to zero. Test the
    /// result with std::isnan.
    [[nodiscard]] float LeseFloat();

    /// Ends reading through this record: from then on LeseString gives the empty string,
    /// LeseInteger -1, LeseBoolean false and LeseFloat NaN, without touching standard input.
    /// Standard input itself stays open, and bytes already read stay for other records.
    /// Ausgeben keeps working. Calling it again changes nothing.
    void Schliessen() noexcept;

    /// The line reader this record reads through: for records made by New the one reader over
    /// std::cin that they all share.
    Zeilenleser& Reader;

private:
    std::atomic<bool> geschlossen{false};
};

/// Seeds the process-wide random generator from the clock (nanoseconds since 1970) and makes a
/// new record over the shared standard input reader. Never fails.
[[nodiscard]] std::shared_ptr<EinUndAusgabe> New();

template <class T>
requires Ausgebbar<std::remove_cvref_t<T>>
void EinUndAusgabe::Ausgeben(const T& wert) const {
    using Typ = std::remove_cvref_t<T>;
    if constexpr (std::same_as<Typ, const char*> || std::same_as<Typ, char*>) {
        if (wert != nullptr) detail::schreibeStandardausgabe(wert);
    } else if constexpr (std::is_array_v<Typ>) {
        // An array need not hold a NUL; looking for one past its end would read foreign memory.
        const std::string_view ganz(wert, std::extent_v<Typ>);
        detail::schreibeStandardausgabe(ganz.substr(0, ganz.find('\0')));
    } else if constexpr (detail::Textartig<Typ>) {
        detail::schreibeStandardausgabe(std::string_view(wert));
    } else if constexpr (wirktafel::detail::Einzelwert<Typ>) {
        std::string text;
        wirktafel::detail::wertAnhaengen(text, wert);
        detail::schreibeStandardausgabe(text);
    } else {
        // Keep the text alive while it is written: String() may give a temporary std::string.
        const auto text = wert.String();
        detail::schreibeStandardausgabe(std::string_view(text));
    }
}

}  // namespace einUndAusgabe
