#include "wirktafel/Zoomregler.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Zahlenlesen.h"

namespace wirktafel {

namespace {

// What one wheel step adds or takes away; the sum is formed in float, like the zoom itself.
constexpr float schritt = 0.1f;
// The accepted range, compared in double: from 0.1 up to below 30.
constexpr double obereGrenze = 30;
constexpr double untereGrenze = 0.1;

// The surface's zoom, read under its lock, which its writer holds.
float zoomVon(const Malflaeche& mal) {
    auto sperre = mal.Sperren();
    return mal.Zoom;
}

}  // namespace

std::string zoomText(float zoom) {
    // to_chars rounds the exact binary value like "%.1f" does, ties to even, but never looks at
    // the locale. There is room for any float in fixed notation: 39 digits, sign, point, one.
    char puffer[64];
    const auto [ende, fehler] = std::to_chars(
        puffer, puffer + sizeof puffer, static_cast<double>(zoom), std::chars_format::fixed, 1);
    if (fehler != std::errc{}) return {};
    return std::string(puffer, ende);
}

Zoomregler::Zoomregler(Malflaeche& mal_, std::shared_ptr<ZoomfeldAnbindung> feld_,
                       std::shared_ptr<FensterAnbindung> fenster_)
    : mal(mal_), feld(std::move(feld_)), fenster(std::move(fenster_)) {}

void Zoomregler::Aendern(const std::string& s) {
    // The field's report of the owner's own write: the write takes its text itself.
    if (schreibt) return;
    anwenden(s, false);
}

void Zoomregler::anwenden(const std::string& s, bool folge) {
    // A number too small to be told from 0 is no number, which is the same to the caller as
    // reading 0: below the lower bound.
    std::optional<double> v = leseDouble(s, Zahlform::DezimalOderHex);
    if (s == "plus" || s == "minus") {
        const float alt = zoomVon(mal);
        const float neu = s == "plus" ? alt + schritt : alt - schritt;
        v = static_cast<double>(neu);
    }

    if (!v || std::isnan(*v) || *v >= obereGrenze || *v < untereGrenze) {
        // The current zoom goes back into the field. Taken as a request, that text accepts and
        // leaves the zoom as it is.
        const std::optional<std::string> neu = zurueckschreiben();
        if (neu && !folge) anwenden(*neu, true);
        return;
    }

    // v lies in the accepted range, and narrowing it cannot overflow; but the float nearest to
    // a v just below 30 (from about 29.999999) is 30 itself. The zoom then takes the largest
    // float below 30, which the field shows as 30.0, like any factor from 29.95 up.
    float zoom = static_cast<float>(*v);
    if (zoom >= obereGrenze) zoom = std::nextafter(static_cast<float>(obereGrenze), 0.0f);
    {
        // The pixel function and the pointer handlers read the zoom under the surface's lock.
        auto sperre = mal.Sperren();
        mal.Zoom = zoom;
    }
    // The zoom is stored before the field is written: the request that the new text makes
    // accepts the one-decimal text and so leaves the zoom rounded to what the field shows (or,
    // at 30.0, refuses it and keeps the zoom); its own write changes nothing, so no request
    // follows it. Its refresh comes before this one.
    const std::optional<std::string> neu = zurueckschreiben();
    if (neu && !folge) anwenden(*neu, true);
    fenster->InhaltAuffrischen();
}

std::optional<std::string> Zoomregler::zurueckschreiben() {
    const std::string vorher = feld->Text();
    const std::string text = zoomText(zoomVon(mal));
    schreibt = true;
    try {
        feld->SetzeText(text);
    } catch (...) {
        schreibt = false;
        throw;
    }
    schreibt = false;
    std::string nachher = feld->Text();
    if (nachher == vorher) return std::nullopt;
    return nachher;
}

float Zoomansicht::load() const {
    return mal ? zoomVon(*mal) : 1.0f;
}

}  // namespace wirktafel
