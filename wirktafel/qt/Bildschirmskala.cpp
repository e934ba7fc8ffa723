#include "wirktafel/qt/Bildschirmskala.h"

#include <xcb/xcb.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace wirktafel {

namespace {

std::optional<std::string> umgebung(const char* name) {
    const char* wert = std::getenv(name);
    if (wert == nullptr) return std::nullopt;
    return std::string(wert);
}

std::optional<double> alsZahl(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    double wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size()) return std::nullopt;
    return wert;
}

// Xft.dpi as the desktop sets it in the root window's RESOURCE_MANAGER property.
std::optional<double> xftDpiLesen() {
    int bildschirmNummer = 0;
    xcb_connection_t* verbindung = xcb_connect(nullptr, &bildschirmNummer);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> halter(verbindung,
                                                                                xcb_disconnect);
    if (xcb_connection_has_error(verbindung)) return std::nullopt;

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(verbindung));
    for (int i = 0; i < bildschirmNummer && it.rem > 0; ++i) xcb_screen_next(&it);
    if (it.rem == 0) return std::nullopt;

    const xcb_get_property_cookie_t anfrage = xcb_get_property(
        verbindung, 0, it.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> antwort(
        xcb_get_property_reply(verbindung, anfrage, nullptr), std::free);
    if (!antwort) return std::nullopt;

    const std::string_view ressourcen(
        static_cast<const char*>(xcb_get_property_value(antwort.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(antwort.get())));
    // One resource per line: "Xft.dpi:\t144".
    constexpr std::string_view schluessel = "Xft.dpi:";
    std::size_t anfang = 0;
    while (anfang < ressourcen.size()) {
        std::size_t ende = ressourcen.find('\n', anfang);
        if (ende == std::string_view::npos) ende = ressourcen.size();
        const std::string_view zeile = ressourcen.substr(anfang, ende - anfang);
        if (zeile.substr(0, schluessel.size()) == schluessel) {
            return alsZahl(zeile.substr(schluessel.size()));
        }
        anfang = ende + 1;
    }
    return std::nullopt;
}

double gerundet(double skala, const std::optional<std::string>& regel) {
    if (!regel) return skala;  // Qt 6 passes the factor through unchanged by default.
    if (*regel == "Round") return std::round(skala);
    if (*regel == "Ceil") return std::ceil(skala);
    if (*regel == "Floor") return std::floor(skala);
    if (*regel == "RoundPreferFloor")
        return skala - std::floor(skala) > 0.5 ? std::ceil(skala) : std::floor(skala);
    return skala;
}

}  // namespace

Skalierungsquellen skalierungsquellenLesen() {
    Skalierungsquellen quellen;
    quellen.qpaPlattform = umgebung("QT_QPA_PLATFORM");
    quellen.highDpiScaling = umgebung("QT_ENABLE_HIGHDPI_SCALING");
    quellen.bildschirmFaktoren = umgebung("QT_SCREEN_SCALE_FACTORS");
    quellen.rundung = umgebung("QT_SCALE_FACTOR_ROUNDING_POLICY");
    const bool x11 = !quellen.qpaPlattform || quellen.qpaPlattform->rfind("xcb", 0) == 0;
    if (x11 && std::getenv("DISPLAY") != nullptr) quellen.xftDpi = xftDpiLesen();
    return quellen;
}

double systemSkala(const Skalierungsquellen& quellen) {
    if (quellen.highDpiScaling && *quellen.highDpiScaling == "0") return 1;

    // QT_SCREEN_SCALE_FACTORS lists one factor per screen, "1.5" or "NAME=1.5", separated by
    // ';' or ','. It replaces the scale Qt would find itself.
    if (quellen.bildschirmFaktoren && !quellen.bildschirmFaktoren->empty()) {
        std::string_view erster = *quellen.bildschirmFaktoren;
        erster = erster.substr(0, erster.find_first_of(";,"));
        if (const auto gleich = erster.find('='); gleich != std::string_view::npos) {
            erster.remove_prefix(gleich + 1);
        }
        if (const auto faktor = alsZahl(erster); faktor && *faktor > 0) return *faktor;
    }

    const bool x11 = !quellen.qpaPlattform || quellen.qpaPlattform->rfind("xcb", 0) == 0;
    if (x11 && quellen.xftDpi && *quellen.xftDpi > 0) {
        return gerundet(*quellen.xftDpi / 96.0, quellen.rundung);
    }
    return 1;
}

std::string skalierungsText(double systemskala) {
    float faktor = 1;
    if (std::isfinite(systemskala) && systemskala > 0)
        faktor = 1.0f / static_cast<float>(systemskala);
    char text[64];
    const auto [ende, fehler] =
        std::to_chars(text, text + sizeof text, faktor, std::chars_format::fixed, 6);
    if (fehler != std::errc()) return "1.000000";
    return std::string(text, ende);
}

}  // namespace wirktafel
