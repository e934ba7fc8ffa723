#pragma once

// The display scale that Qt will apply, found out before Qt starts, and the factor that undoes
// it. The board wants one toolkit unit to be one physical pixel, so that at zoom 1 each point of
// the matrix is one pixel whatever scaling the desktop asks for.

#include <optional>
#include <string>

namespace wirktafel {

/// Where Qt takes a display's scale from, as far as the board follows it.
struct Skalierungsquellen {
    std::optional<std::string> qpaPlattform;        ///< QT_QPA_PLATFORM
    std::optional<std::string> highDpiScaling;      ///< QT_ENABLE_HIGHDPI_SCALING
    std::optional<std::string> bildschirmFaktoren;  ///< QT_SCREEN_SCALE_FACTORS
    std::optional<std::string> rundung;             ///< QT_SCALE_FACTOR_ROUNDING_POLICY
    std::optional<double> xftDpi;                   ///< Xft.dpi from the X server's resources
};

/// Reads the sources from the environment and, for Qt's X11 platform, from the X server.
[[nodiscard]] Skalierungsquellen skalierungsquellenLesen();

/// The scale Qt gives a window on display 0 for these sources: the first of
/// QT_SCREEN_SCALE_FACTORS, else Xft.dpi / 96 (X11 only), else 1; rounded as the rounding policy
/// says. 1 when high-DPI scaling is switched off.
[[nodiscard]] double systemSkala(const Skalierungsquellen& quellen);

/// The user scale factor that makes the window's scale 1: the reciprocal of the system scale in
/// 32-bit float, written with six decimals ("0.666667" at 150 %, "1.000000" without scaling).
[[nodiscard]] std::string skalierungsText(double systemskala);

}  // namespace wirktafel
