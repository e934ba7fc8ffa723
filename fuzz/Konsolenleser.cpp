// Fuzz target: the console reader over a stream buffer that gives any bytes in pieces of any
// size, with ends of input anywhere (as a console gives one at Ctrl-D and then goes on).
//
// The input decides both the bytes and how they arrive: libFuzzer's FuzzedDataProvider takes the
// bytes of the stream from the front of the input and the delivery decisions from its back.
// Every time the stream buffer runs dry it asks for one decision: an end of input, a piece of
// literal bytes, or a long run of one byte (so that lines beyond the longest allowed one come
// from a small input). Each call of
// the reader is then checked against a model of the documented behaviour, computed from what
// the source really delivered:
//   - a call gives the bytes up to the next LF or end of input, whichever came first, less one
//     CR before it; the empty text for more than Zeilenleser::Hoechstlaenge bytes;
//   - LeseInteger gives the line's value when it is an optional sign and digits in the signed
//     32-bit range, and -1 otherwise; LeseBoolean is true only for a clear yes; LeseFloat is a
//     number only for a decimal of the documented form, and then the nearest float.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "einUndAusgabe/Zeilenleser.h"
#include "fuzz/Pruefhilfen.h"

namespace {

using einUndAusgabe::Zeilenleser;


[[noreturn]] void fehler(const char* was, std::size_t aufruf, std::string_view zeile) {
    std::fprintf(stderr, "Konsolenleser: %s (call %zu, line of %zu bytes)\n", was, aufruf,
                 zeile.size());
    std::abort();
}

// The byte source: a stream buffer that refills itself as the input says and writes down what
// it gave.
class Quelle : public std::streambuf {
public:
    // The record of what was delivered keeps its memory from one input to the next.
    explicit Quelle(FuzzedDataProvider& d) : geliefert(bisher), daten(d) { geliefert.clear(); }

    OHNE_ABDECKUNG int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t n = lesen(vorrat, sizeof vorrat);
        if (n == 0) return traits_type::eof();
        setg(vorrat, vorrat, vorrat + n);
        return traits_type::to_int_type(*vorrat);
    }

    // Fills the buffer; ziel is always vorrat.
    OHNE_ABDECKUNG std::size_t lesen(char* ziel, std::size_t platz) {
        if (geliefert.size() >= hoechstens || stuecke >= hoechstensStuecke) return eingabeEnde();
        ++stuecke;
        if (laufRest == 0) {
            if (daten.remaining_bytes() == 0) return eingabeEnde();
            const auto art = daten.ConsumeIntegral<std::uint8_t>();
            if (art < 16) return eingabeEnde();
            if (art < 32) {
                // A run of one byte, up to the most bytes an input delivers, served in steps of
                // 2^k bytes at most (16 to 65536, but no more than the buffer holds), and in at
                // most 4096 steps, which keeps a run cheap; small pieces come from the literal
                // bytes. Its length lies between two powers of two, each pair as likely as the
                // next: short runs are as common as long ones, which cost their length in every
                // call that reads them.
                laufSchritt = std::size_t{1} << std::min(4 + (art - 16), 16);
                const int stufe = daten.ConsumeIntegralInRange(0, 17);
                laufRest = std::min({daten.ConsumeIntegralInRange<std::size_t>(
                                         std::size_t{1} << stufe, (std::size_t{2} << stufe) - 1),
                                     hoechstens, 4096 * laufSchritt});
                laufByte = daten.ConsumeIntegral<char>();
                // A long run of line ends would only make many empty lines, each a call.
                if (laufByte == '\n') laufRest = std::min<std::size_t>(laufRest, 64);
            } else {
                // Literal bytes from the front of the input, 1 to 224 of them.
                const auto stueck =
                    daten.ConsumeBytes<char>(std::min<std::size_t>(art - 31u, platz));
                if (stueck.empty()) return eingabeEnde();
                std::memcpy(ziel, stueck.data(), stueck.size());
                vorratLaenge = 0;
                geliefert.append(stueck.data(), stueck.size());
                return stueck.size();
            }
        }
        const std::size_t n = std::min({platz, laufRest, laufSchritt});
        // The buffer may hold the run's bytes already, from its last step.
        if (vorratLauf != laufByte || vorratLaenge < n) {
            std::memset(ziel, laufByte, n);
            vorratLauf = laufByte;
            vorratLaenge = n;
        }
        geliefert.append(n, laufByte);
        laufRest -= n;
        return n;
    }

    [[nodiscard]] bool erschoepft() const {
        return (laufRest == 0 && daten.remaining_bytes() == 0) || geliefert.size() >= hoechstens ||
               stuecke >= hoechstensStuecke;
    }

    // At most this many bytes in all, so that one input stays cheap: two lines each one byte
    // longer than the longest, each with its LF (a third gives the reader nothing new). After
    // them every read is an end of input.
    static constexpr std::size_t hoechstens = 2 * (Zeilenleser::Hoechstlaenge + 2);
    // And at most this many refills, ends of input included: each is a call of underflow from
    // the reader, and a run served in small steps would otherwise make thousands.
    static constexpr std::size_t hoechstensStuecke = 512;

    // Everything delivered, and after how many bytes each end of input came, in order.
    std::string& geliefert;
    std::vector<std::size_t> enden;

private:
    static inline std::string bisher;

    std::size_t eingabeEnde() {
        enden.push_back(geliefert.size());
        return 0;
    }

    FuzzedDataProvider& daten;
    char vorrat[4096];
    // How many bytes at the buffer's start are a run of vorratLauf.
    std::size_t vorratLaenge = 0;
    char vorratLauf = 0;
    std::size_t laufRest = 0;
    char laufByte = 0;
    std::size_t laufSchritt = 1;
    std::size_t stuecke = 0;
};

// What the reader gives for the bytes of one line before its terminator.
std::string_view dokumentiert(std::string_view zeile) {
    if (zeile.size() > Zeilenleser::Hoechstlaenge) return {};
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    return zeile;
}

// The documented lines of what was delivered, one per terminator (LF or end of input).
std::vector<std::string_view> modellZeilen(const std::string& bytes,
                                           const std::vector<std::size_t>& enden) {
    std::vector<std::string_view> zeilen;
    std::size_t pos = 0;
    std::size_t naechstesEnde = 0;
    for (;;) {
        const std::size_t lf = bytes.find('\n', pos);
        if (naechstesEnde < enden.size() &&
            (lf == std::string::npos || enden[naechstesEnde] <= lf)) {
            // The end of input came before the next LF.
            const std::size_t bis = enden[naechstesEnde++];
            std::string_view zeile(bytes.data() + pos, bis - pos);
            pos = bis;
            zeilen.push_back(dokumentiert(zeile));
        } else if (lf != std::string::npos) {
            std::string_view zeile(bytes.data() + pos, lf - pos);
            pos = lf + 1;
            zeilen.push_back(dokumentiert(zeile));
        } else {
            return zeilen;
        }
    }
}

bool ziffer(char c) {
    return c >= '0' && c <= '9';
}

// The whole number a line stands for, by the rule, with no library parser.
std::int64_t erwarteteGanzzahl(std::string_view s) {
    bool negativ = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativ = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return -1;
    std::int64_t wert = 0;
    for (const char c : s) {
        if (!ziffer(c)) return -1;
        wert = wert * 10 + (c - '0');
        if (wert > 2147483648) return -1;  // stays small: no overflow however many digits
    }
    if (!negativ && wert > 2147483647) return -1;
    return negativ ? -wert : wert;
}

bool erwarteterWahrheitswert(std::string_view s) {
    if (s.size() > 4) return false;  // longer than every yes
    std::string klein(s);
    for (char& c : klein) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const char* ja : {"1", "true", "wahr", "ja", "j", "yes", "y"}) {
        if (klein == ja) return true;
    }
    return false;
}

// Whether s is a decimal of the documented form; mantisseNichtNull tells whether any digit of
// its mantissa is other than 0.
bool istDezimalzahl(std::string_view s, bool& mantisseNichtNull) {
    std::size_t i = 0;
    std::size_t ziffern = 0;
    mantisseNichtNull = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size() && ziffer(s[i]); ++i, ++ziffern) mantisseNichtNull |= s[i] != '0';
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && ziffer(s[i]); ++i, ++ziffern) mantisseNichtNull |= s[i] != '0';
    }
    if (ziffern == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent = 0;
        for (; i < s.size() && ziffer(s[i]); ++i) ++exponent;
        if (exponent == 0) return false;
    }
    return i == s.size();
}

void floatPruefen(float gelesen, std::string_view zeile, std::size_t aufruf) {
    bool nichtNull = false;
    if (!istDezimalzahl(zeile, nichtNull)) {
        if (!std::isnan(gelesen))
            fehler("LeseFloat gave a number for a line of another form", aufruf, zeile);
        return;
    }
    // strtof in the "C" locale (the fuzzer never changes it) reads the same form.
    const float genau = std::strtof(std::string(zeile).c_str(), nullptr);
    const bool passtNicht = std::isinf(genau) || (genau == 0 && nichtNull);
    if (passtNicht) {
        if (!std::isnan(gelesen))
            fehler("LeseFloat gave a number a float cannot hold", aufruf, zeile);
        return;
    }
    if (std::isnan(gelesen) || std::memcmp(&gelesen, &genau, sizeof genau) != 0) {
        fehler("LeseFloat is not the float nearest to the decimal", aufruf, zeile);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    Quelle quelle(eingabe);
    Zeilenleser leser(quelle);
    einUndAusgabe::EinUndAusgabe ea(leser);

    // What each call was and gave: the text, or a number for the other kinds.
    enum class Art { String, Integer, Boolean, Float };
    struct Aufruf {
        Art art;
        std::string text;
        std::int64_t ganzzahl = 0;
        bool wahr = false;
        float zahl = 0;
    };
    // At most this many calls an input: each line is read from where the last one ended, so a
    // longer input only repeats what shorter ones reach, at the cost of its calls.
    constexpr std::size_t hoechstensAufrufe = 64;
    std::vector<Aufruf> aufrufe;
    aufrufe.reserve(hoechstensAufrufe);
    const auto einAufruf = [&] {
        // The kind of call takes a decision from the input as well; at its end, all four in turn.
        const Art art = eingabe.remaining_bytes() > 0
                            ? static_cast<Art>(eingabe.ConsumeIntegral<std::uint8_t>() % 4)
                            : static_cast<Art>(aufrufe.size() % 4);
        Aufruf a{art, {}};
        switch (art) {
            case Art::String:
                a.text = ea.LeseString();
                break;
            case Art::Integer:
                a.ganzzahl = ea.LeseInteger();
                break;
            case Art::Boolean:
                a.wahr = ea.LeseBoolean();
                break;
            case Art::Float:
                a.zahl = ea.LeseFloat();
                break;
        }
        aufrufe.push_back(std::move(a));
    };

    while (!quelle.erschoepft() && aufrufe.size() < hoechstensAufrufe) einAufruf();
    // Each LF and each end of input delivered ends a line, and every call takes one: the lines
    // not yet taken may still be buffered. One call more reads the end.
    std::size_t lfs = 0;
    const char* ende = quelle.geliefert.data() + quelle.geliefert.size();
    for (const char* p = quelle.geliefert.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', ende - p))) != nullptr; ++p) {
        ++lfs;
    }
    const std::size_t zeilen = std::max(lfs + quelle.enden.size(), aufrufe.size());
    const std::size_t bis = std::min(zeilen + 1, hoechstensAufrufe);
    while (aufrufe.size() < bis) einAufruf();

    const std::vector<std::string_view> modell = modellZeilen(quelle.geliefert, quelle.enden);
    if (modell.size() < aufrufe.size())
        fehler("more calls than lines and ends", aufrufe.size(), {});
    for (std::size_t i = 0; i < aufrufe.size(); ++i) {
        const Aufruf& a = aufrufe[i];
        const std::string_view zeile = modell[i];
        switch (a.art) {
            case Art::String:
                if (a.text != zeile) fehler("LeseString is not the line of the input", i, zeile);
                break;
            case Art::Integer:
                if (a.ganzzahl != erwarteteGanzzahl(zeile))
                    fehler("LeseInteger is wrong", i, zeile);
                break;
            case Art::Boolean:
                if (a.wahr != erwarteterWahrheitswert(zeile))
                    fehler("LeseBoolean is wrong", i, zeile);
                break;
            case Art::Float:
                floatPruefen(a.zahl, zeile, i);
                break;
        }
    }
    return 0;
}
