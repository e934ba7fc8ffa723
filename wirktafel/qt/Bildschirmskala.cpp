#include "wirktafel/qt/Bildschirmskala.h"

#include <QGuiApplication>
#include <QScreen>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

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

QString skalierungEinstellen() {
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
    const std::optional<Bildschirmskala> skala = bildschirmskalaErfragen();
    if (!skala) return {};
    if (umkehrbar(skala->pixelProEinheit)) {
        const double rueckgaengig =
            verhaeltnisJeFenster(skala->plattform) ? 1.0 : skala->pixelProEinheit;
        qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(skalierungsText(rueckgaengig)));
        return skala->bildschirm;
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
        return ersatz->bildschirm;
    }
    // Qt did not take the replacement: no scaling at all, and whatever size that gives.
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1.000000");
    return skala->bildschirm;
}

}  // namespace wirktafel
