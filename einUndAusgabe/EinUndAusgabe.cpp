#include "einUndAusgabe/EinUndAusgabe.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

#include "einUndAusgabe/Zeilenleser.h"
#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Pipesignal.h"
#include "wirktafel/Wartepruefung.h"
#include "wirktafel/Zahlenlesen.h"
#include "wirktafel/Zufallsgenerator.h"

namespace einUndAusgabe {

using wirktafel::detail::ohnePipesignal;

namespace {

bool istZiffer(char c) noexcept {
    return c >= '0' && c <= '9';
}

// ASCII only: std::tolower would follow the user's locale.
char klein(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool gleichOhneGrossKlein(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (klein(a[i]) != klein(b[i])) return false;
    }
    return true;
}

std::optional<wirktafel::Ganzzahl> alsGanzzahl(std::string_view text) noexcept {
    bool negativ = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negativ = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // from_chars alone would take a second '-' and stops quietly at other characters.
    for (const char c : text) {
        if (!istZiffer(c)) return std::nullopt;
    }
    std::uint64_t betrag = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), betrag);
    if (fehler != std::errc{} || ende != text.data() + text.size()) return std::nullopt;
    const std::uint64_t grenze = negativ ? 2147483648u : 2147483647u;
    if (betrag > grenze) return std::nullopt;
    const auto wert = static_cast<wirktafel::Ganzzahl>(betrag);  // at most 2^31: no overflow
    return negativ ? -wert : wert;
}

bool alsWahrheitswert(std::string_view text) noexcept {
    for (const std::string_view ja : {"1", "true", "wahr", "ja", "j", "yes", "y"}) {
        if (gleichOhneGrossKlein(text, ja)) return true;
    }
    return false;
}

}  // namespace

namespace detail {

namespace {

// One text at a time, so that concurrent calls do not interleave. Never destroyed: another
// thread may still write at exit.
std::mutex& ausgabesperre() {
    static std::mutex* const sperre = new std::mutex;
    return *sperre;
}

}  // namespace

void gebundeneAusgabeLeeren() noexcept {
    std::lock_guard lock(ausgabesperre());
    if (std::ostream* const gebunden = std::cin.tie()) {
        const int altesErrno = errno;
        ohnePipesignal([gebunden] { gebunden->flush(); });
        errno = altesErrno;
    }
}

void schreibeStandardausgabe(std::string_view text) noexcept {
    std::lock_guard lock(ausgabesperre());
    // Into std::cout's stream buffer, behind what the program wrote to std::cout, and not
    // through std::cout itself: a failed write would leave the program's stream failed.
    std::streambuf* const puffer = std::cout.rdbuf();
    if (puffer == nullptr) return;
    const int altesErrno = errno;
    ohnePipesignal([&] {
        puffer->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        puffer->pubsync();
    });
    errno = altesErrno;
}

}  // namespace detail

std::string EinUndAusgabe::LeseString() {
    if (geschlossen.load()) return std::string();
    // A read of the console that may wait is marked as the console's wait: a key pressed on the
    // board meanwhile shows the hint to answer in the console. A refused read waits for nothing.
    std::optional<wirktafel::detail::Konsolenwarten> warten;
    if (&Reader == &standardEingabe() &&
        wirktafel::detail::wartegrund() == wirktafel::detail::Wartegrund::Erlaubt) {
        warten.emplace();
    }
    return Reader.LeseZeile();
}

wirktafel::Ganzzahl EinUndAusgabe::LeseInteger() {
    return alsGanzzahl(LeseString()).value_or(-1);
}

bool EinUndAusgabe::LeseBoolean() {
    return alsWahrheitswert(LeseString());
}

float EinUndAusgabe::LeseFloat() {
    return wirktafel::leseFloat(LeseString(), wirktafel::Zahlform::Dezimal)
        .value_or(std::numeric_limits<float>::quiet_NaN());
}

void EinUndAusgabe::Schliessen() noexcept {
    geschlossen.store(true);
}

std::shared_ptr<EinUndAusgabe> New() {
    wirktafel::zufallAusUhrSaeen();
    return std::make_shared<EinUndAusgabe>(standardEingabe());
}

}  // namespace einUndAusgabe
