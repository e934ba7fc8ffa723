#include "wirktafel/Zoomregler.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zahlenlesen.h"

namespace wirktafel {

namespace {

// What one wheel step adds or takes away; the sum is formed in float, like the zoom itself.
constexpr float schritt = 0.1f;
// The accepted range, compared in double: from 0.1 up to below 30.
constexpr double obereGrenze = 30;
constexpr double untereGrenze = 0.1;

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

void zoomAendern(Wirktafel& tafel, ZoomfeldAnbindung& feld, FensterAnbindung& fenster,
                 const std::string& s) {
    // A number too small to be told from 0 is no number, which is the same to the caller as
    // reading 0: below the lower bound.
    std::optional<double> v = leseDouble(s, Zahlform::DezimalOderHex);
    if (s == "plus" || s == "minus") {
        const float alt = tafel.Zoom.load();
        const float neu = s == "plus" ? alt + schritt : alt - schritt;
        v = static_cast<double>(neu);
    }

    if (!v || std::isnan(*v) || *v >= obereGrenze || *v < untereGrenze) {
        // Setting the text calls this handler again with the current zoom, unless the field
        // already shows it; that call accepts and leaves the zoom as it is.
        feld.SetzeText(zoomText(tafel.Zoom.load()));
        return;
    }

    // v lies in the accepted range, and narrowing it cannot overflow; but the float nearest to
    // a v just below 30 (from about 29.999999) is 30 itself. The zoom then takes the largest
    // float below 30, which the field shows as 30.0, like any factor from 29.95 up.
    float zoom = static_cast<float>(*v);
    if (zoom >= obereGrenze) zoom = std::nextafter(static_cast<float>(obereGrenze), 0.0f);
    tafel.Zoom.store(zoom);
    if (tafel.Mal) {
        // The pixel function and the pointer handlers read the surface's zoom under its lock.
        auto sperre = tafel.Mal->Sperren();
        tafel.Mal->Zoom = zoom;
    }
    // Both zooms are stored before this: the nested call that the new text causes sees them,
    // accepts the one-decimal text and so leaves the zoom rounded to what the field shows.
    feld.SetzeText(zoomText(tafel.Zoom.load()));
    fenster.InhaltAuffrischen();
}

}  // namespace wirktafel
