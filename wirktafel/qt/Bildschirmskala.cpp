#include "wirktafel/qt/Bildschirmskala.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#if defined(__unix__) && QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#define WIRKTAFEL_XCB_SKALA 1
#endif

namespace wirktafel {

std::optional<Bildschirmskala> bildschirmskalaErfragen() {
    // The board's own factor from an earlier start must not enter the answer; what the user
    // may have set there is replaced anyway.
    qunsetenv("QT_SCALE_FACTOR");
    int argc = 1;
    char name[] = "wirktafel";
    char* argv[] = {name, nullptr};
    const QGuiApplication probe(argc, argv);
    // A new top-level window opens on the primary screen unless it is told otherwise.
    const QScreen* bildschirm = QGuiApplication::primaryScreen();
    if (bildschirm == nullptr) return std::nullopt;
    return Bildschirmskala{bildschirm->name(), bildschirm->devicePixelRatio(),
                           static_cast<int>(QGuiApplication::screens().size()),
                           QGuiApplication::platformName()};
}

bool verhaeltnisJeFenster(const QString& plattform) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return plattform.startsWith(QLatin1String("wayland"));
#else
    (void)plattform;
    return false;
#endif
}

bool umkehrbar(double pixelProEinheit) {
    return std::isfinite(pixelProEinheit) && pixelProEinheit >= 0.01 && pixelProEinheit <= 100;
}

std::string skalierungsText(double systemskala) {
    // Qt cuts a window's ratio down to a multiple of 1/65536: a product of the scale and the
    // factor a hair below 1 (3 × 0.333333) becomes 0.999985, and 408 units 407 pixels. The
    // reciprocal is therefore rounded up at its sixth decimal, which keeps the product from 1
    // to 1 + scale / 10^6, and Qt's cut makes that exactly 1 for any scale up to 15.
    double millionstel = 1e6;
    if (umkehrbar(systemskala)) millionstel = std::ceil(1e6 / systemskala - 1e-7);
    char text[64];
    const auto [ende, fehler] =
        std::to_chars(text, text + sizeof text, millionstel / 1e6, std::chars_format::fixed, 6);
    if (fehler != std::errc()) return "1.000000";
    return std::string(text, ende);
}

namespace {

// The ratio as text that does not depend on the user's locale (Qt has set the C library's
// locale from the user's by now).
std::string alsText(double wert) {
    char zahl[32];
    const auto [ende, fehler] = std::to_chars(zahl, zahl + sizeof zahl, wert);
    return fehler == std::errc() ? std::string(zahl, ende) : "?";
}

}  // namespace

std::optional<double> windowsSystemskala(std::int64_t logischeHoehe, std::int64_t echteHoehe) {
    if (logischeHoehe <= 0 || echteHoehe <= 0) return std::nullopt;
    return static_cast<double>(static_cast<float>(echteHoehe) / static_cast<float>(logischeHoehe));
}

bool x11UmgebungOhneSkalierung(const std::vector<std::string>& umgebung) {
    // Variables of Qt's that cannot change a scale; every other one might.
    static const char* const harmlos[] = {
        "QT_SCALE_FACTOR",
        "QT_LOGGING_RULES",
        "QT_MESSAGE_PATTERN",
        "QT_FATAL_WARNINGS",
        "QT_IM_MODULE",
        "QT_IM_MODULES",
        "QT_ACCESSIBILITY",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
        "QT_DEBUG_PLUGINS",
        "QT_ASSUME_STDERR_HAS_CONSOLE",
        "QT_FORCE_STDERR_LOGGING",
    };
    bool display = false;
    for (const std::string& eintrag : umgebung) {
        const auto gleich = eintrag.find('=');
        if (gleich == std::string::npos) continue;
        const std::string name = eintrag.substr(0, gleich);
        const std::string wert = eintrag.substr(gleich + 1);
        if (name == "DISPLAY") display = !wert.empty();
        // Qt takes Wayland where the session is one, or may.
        if (name == "WAYLAND_DISPLAY" || (name == "XDG_SESSION_TYPE" && wert == "wayland"))
            return false;
        if (name == "QT_QPA_PLATFORM") {
            if (wert != "xcb") return false;
            continue;
        }
        if (name.rfind("QT_", 0) != 0) continue;
        if (std::find_if(std::begin(harmlos), std::end(harmlos),
                         [&](const char* h) { return name == h; }) == std::end(harmlos))
            return false;
    }
    return display;
}

bool x11OhneSkalierung() {
#if defined(WIRKTAFEL_XCB_SKALA)
    // libxcb as Qt's X11 platform loads it, so that the board links no X library of its own.
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return false;
    const auto holen = [xcb](const char* name) { return dlsym(xcb, name); };
    const auto verbinden = reinterpret_cast<decltype(&xcb_connect)>(holen("xcb_connect"));
    const auto fehler =
        reinterpret_cast<decltype(&xcb_connection_has_error)>(holen("xcb_connection_has_error"));
    const auto trennen = reinterpret_cast<decltype(&xcb_disconnect)>(holen("xcb_disconnect"));
    const auto aufbau = reinterpret_cast<decltype(&xcb_get_setup)>(holen("xcb_get_setup"));
    const auto wurzeln =
        reinterpret_cast<decltype(&xcb_setup_roots_iterator)>(holen("xcb_setup_roots_iterator"));
    const auto naechste = reinterpret_cast<decltype(&xcb_screen_next)>(holen("xcb_screen_next"));
    const auto atom = reinterpret_cast<decltype(&xcb_intern_atom)>(holen("xcb_intern_atom"));
    const auto atomAntwort =
        reinterpret_cast<decltype(&xcb_intern_atom_reply)>(holen("xcb_intern_atom_reply"));
    const auto besitzer =
        reinterpret_cast<decltype(&xcb_get_selection_owner)>(holen("xcb_get_selection_owner"));
    const auto besitzerAntwort = reinterpret_cast<decltype(&xcb_get_selection_owner_reply)>(
        holen("xcb_get_selection_owner_reply"));
    const auto eigenschaft =
        reinterpret_cast<decltype(&xcb_get_property)>(holen("xcb_get_property"));
    const auto eigenschaftAntwort =
        reinterpret_cast<decltype(&xcb_get_property_reply)>(holen("xcb_get_property_reply"));
    const auto wert =
        reinterpret_cast<decltype(&xcb_get_property_value)>(holen("xcb_get_property_value"));
    const auto wertLaenge = reinterpret_cast<decltype(&xcb_get_property_value_length)>(
        holen("xcb_get_property_value_length"));
    if (!verbinden || !fehler || !trennen || !aufbau || !wurzeln || !naechste || !atom ||
        !atomAntwort || !besitzer || !besitzerAntwort || !eigenschaft || !eigenschaftAntwort ||
        !wert || !wertLaenge) {
        return false;
    }
    xcb_connection_t* verbindung = verbinden(nullptr, nullptr);
    if (verbindung == nullptr) return false;
    bool ohne = fehler(verbindung) == 0;
    int nummer = 0;
    for (auto it = ohne ? wurzeln(aufbau(verbindung)) : xcb_screen_iterator_t{}; ohne && it.rem > 0;
         naechste(&it), ++nummer) {
        // The resources of the screen's root, as xrdb sets them, and the XSETTINGS manager.
        xcb_get_property_reply_t* ressourcen =
            eigenschaftAntwort(verbindung,
                               eigenschaft(verbindung, 0, it.data->root, XCB_ATOM_RESOURCE_MANAGER,
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24),
                               nullptr);
        if (ressourcen == nullptr) {
            ohne = false;
        } else {
            const std::string text(static_cast<const char*>(wert(ressourcen)),
                                   static_cast<std::size_t>(std::max(wertLaenge(ressourcen), 0)));
            ohne = text.find("Xft.dpi") == std::string::npos;
            std::free(ressourcen);
        }
        const std::string auswahl = "_XSETTINGS_S" + std::to_string(nummer);
        xcb_intern_atom_reply_t* name = atomAntwort(
            verbindung,
            atom(verbindung, 1, static_cast<std::uint16_t>(auswahl.size()), auswahl.c_str()),
            nullptr);
        if (name == nullptr) {
            ohne = false;
        } else if (name->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* inhaber =
                besitzerAntwort(verbindung, besitzer(verbindung, name->atom), nullptr);
            ohne = ohne && inhaber != nullptr && inhaber->owner == XCB_WINDOW_NONE;
            std::free(inhaber);
        }
        std::free(name);
    }
    trennen(verbindung);
    return ohne;
#else
    return false;
#endif
}

Startbildschirm skalierungEinstellen() {
    // Asked before any Qt application exists: Qt's first one makes the process aware of display
    // scaling, and Windows then reports the physical height in both places. Where Windows gives
    // both heights alike (at 100 %, in a process made aware by its manifest, and under Wine,
    // which does not scale the metrics of unaware processes) Qt's answer decides, as on the
    // other systems; at 100 % that is 1 as well.
    if (const auto windows = windowsSystemskalaErfragen();
        windows && umkehrbar(*windows) && *windows != 1.0) {
        qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(skalierungsText(*windows)));
        return {};
    }
#if defined(WIRKTAFEL_XCB_SKALA)
    // Qt's answer where nothing scales is 1 on the primary screen; finding that out without
    // Qt saves starting its platform twice.
    {
        std::vector<std::string> umgebung;
        for (char** e = environ; e != nullptr && *e != nullptr; ++e) umgebung.emplace_back(*e);
        if (x11UmgebungOhneSkalierung(umgebung) && x11OhneSkalierung()) {
            qputenv("QT_SCALE_FACTOR", "1.000000");
            return {{}, true};
        }
    }
#endif
    const std::optional<Bildschirmskala> skala = bildschirmskalaErfragen();
    if (!skala) return {};
    if (umkehrbar(skala->pixelProEinheit)) {
        const double rueckgaengig =
            verhaeltnisJeFenster(skala->plattform) ? 1.0 : skala->pixelProEinheit;
        qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(skalierungsText(rueckgaengig)));
        return {skala->bildschirm};
    }

    // A ratio like 1e9 (from QT_SCREEN_SCALE_FACTORS or an Xft.dpi of 1e11) would make the
    // window 408 by 549 times that, or a fraction of a pixel. Qt's factor for every screen is
    // replaced by 2, which the board then undoes; fonts keep the sizes Qt gives them at that
    // factor, as on any scaled screen. ("1" would not do: Qt reads it as no factor at all.)
    std::fprintf(stderr,
                 "wirktafel: the display scale %s cannot be undone; the board starts unscaled\n",
                 alsText(skala->pixelProEinheit).c_str());
    QByteArray zweien = "2";
    for (int i = 1; i < skala->bildschirme; ++i) zweien += ";2";
    qputenv("QT_SCREEN_SCALE_FACTORS", zweien);
    if (const auto ersatz = bildschirmskalaErfragen();
        ersatz && umkehrbar(ersatz->pixelProEinheit)) {
        qputenv("QT_SCALE_FACTOR",
                QByteArray::fromStdString(skalierungsText(ersatz->pixelProEinheit)));
        return {ersatz->bildschirm};
    }
    // Qt did not take the replacement: no scaling at all, and whatever size that gives.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1.000000");
    return {skala->bildschirm};
}

}  // namespace wirktafel
