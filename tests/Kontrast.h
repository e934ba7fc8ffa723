#pragma once

// How well text stands out from its background on a screenshot, as WCAG 2 measures it.

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <map>

namespace wirktafel::test {

/// The relative luminance of an sRGB colour.
inline double leuchtdichte(QRgb farbe) {
    const auto kanal = [](int wert) {
        const double c = wert / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(farbe)) + 0.7152 * kanal(qGreen(farbe)) +
           0.0722 * kanal(qBlue(farbe));
}

/// The contrast ratio of two colours, from 1 to 21.
inline double kontrast(QRgb a, QRgb b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The contrast of the text inside bereich of bild: the colour most pixels have is the
/// background, and the text is the pixel that stands out most from it. 1 for an empty area.
inline double textkontrast(const QImage& bild, const QRect& bereich) {
    const QRect innen = bereich.intersected(bild.rect());
    std::map<QRgb, int> haeufigkeit;
    for (int y = innen.top(); y <= innen.bottom(); ++y)
        for (int x = innen.left(); x <= innen.right(); ++x)
            ++haeufigkeit[bild.pixel(x, y) | 0xff000000];
    if (haeufigkeit.empty()) return 1;
    const QRgb grund =
        std::max_element(haeufigkeit.begin(), haeufigkeit.end(), [](auto& a, auto& b) {
            return a.second < b.second;
        })->first;
    double best = 1;
    for (const auto& [farbe, anzahl] : haeufigkeit) best = std::max(best, kontrast(farbe, grund));
    return best;
}

}  // namespace wirktafel::test
