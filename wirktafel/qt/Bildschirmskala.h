#pragma once

// The display scale that Qt will give the board's window, found out from Qt itself before the
// board's application starts, and the user scale factor that undoes it. The board wants one
// toolkit unit to be one physical pixel, so that at zoom 1 each point of the matrix is one pixel
// whatever scaling the desktop asks for.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wirktafel {

/// What Qt reports for the screen the board's window opens on.
struct Bildschirmskala {
    QString bildschirm;            ///< the screen's name ("DP-1", "XWAYLAND0", ...)
    double pixelProEinheit = 1.0;  ///< the device pixel ratio Qt gives a window there
    int bildschirme = 1;           ///< how many screens Qt has
    QString plattform;             ///< Qt's platform plugin ("xcb", "wayland", ...)
};

/// Whether Qt gives each window a ratio of its own, known only once the window shows and
/// followed when it changes: on Wayland from Qt 6.5 on, which takes the compositor's fractional
/// scale for each surface. A screen's ratio, which a factor could undo before the start, then
/// says nothing certain about the window; the surface undoes the window's ratio itself.
[[nodiscard]] bool verhaeltnisJeFenster(const QString& plattform);

/// Starts Qt's platform briefly (a QGuiApplication of its own, without the user scale setting)
/// and asks it for the primary screen, where the board's window opens, and its device pixel
/// ratio; the application is gone again when this returns. Nothing when Qt has no screen.
/// Everything Qt honours (X resources and XSETTINGS, its environment variables, Wayland output
/// scales, several screens) is in the answer. Must run on the main thread while no other Qt
/// application exists.
[[nodiscard]] std::optional<Bildschirmskala> bildschirmskalaErfragen();

/// Whether the board can undo this ratio with a user scale setting written with six decimals:
/// a finite ratio from 0.01 to 100. Outside that range the written factor would lose its
/// precision or read as zero, which Qt ignores.
[[nodiscard]] bool umkehrbar(double pixelProEinheit);

/// The user scale factor that makes the window's scale 1: the reciprocal of the system scale,
/// rounded up at the sixth decimal and written with six ("0.666667" at 150 %, "0.333334" at
/// 300 %, "1.000000" without scaling). "1.000000" for a scale that umkehrbar() refuses.
[[nodiscard]] std::string skalierungsText(double systemskala);

/// Windows' display scale of the primary display from the two heights it reports to a process
/// not yet aware of display scaling: display 0's physical pixel height (echteHoehe) over the
/// primary screen's height as such a process sees it (logischeHoehe, already divided by the
/// scale), as 32-bit floats. Nothing when either height is not positive: no monitor, or a
/// failed query.
[[nodiscard]] std::optional<double> windowsSystemskala(std::int64_t logischeHoehe,
                                                       std::int64_t echteHoehe);

/// On Windows, the scale of windowsSystemskala from the system itself: GetSystemMetrics(1)
/// through User32.dll, loaded and looked up at the first call, and the height of display 0's
/// current display mode (the monitor's rectangle when the mode cannot be read). Must run
/// before Qt starts, which makes the process aware of display scaling. Nothing elsewhere, and
/// nothing when the library, the procedure or a monitor is missing.
[[nodiscard]] std::optional<double> windowsSystemskalaErfragen();

/// Whether the environment (its entries as "NAME=value") leaves the scale of Qt's windows to the
/// X server alone: Qt's platform is X11 (QT_QPA_PLATFORM unset or "xcb", no Wayland session
/// that Qt could take instead), DISPLAY names a server, and no variable of Qt's is set that
/// may scale: none beginning with "QT_" but QT_SCALE_FACTOR, which the board replaces, and those
/// for logging, input methods and accessibility.
[[nodiscard]] bool x11UmgebungOhneSkalierung(const std::vector<std::string>& umgebung);

/// Whether the X server sets no scale that Qt honours: no Xft.dpi among the X resources and no
/// XSETTINGS manager on any of its screens. Asked through libxcb, loaded for it; false when the
/// library or the server cannot be reached, and on systems without X11.
[[nodiscard]] bool x11OhneSkalierung();

/// The screen to open the board's window on, as skalierungEinstellen found it.
struct Startbildschirm {
    QString name;                  ///< the screen Qt named; empty when it named none
    bool hauptbildschirm = false;  ///< Qt was not asked: the primary screen, where it opens
};

/// Sets the process environment before the board's QApplication starts, so that one toolkit
/// unit is one physical pixel on the window's screen. On Windows the factor undoes the scale of
/// windowsSystemskalaErfragen, and the window opens where Windows puts it (the name returned is
/// empty); when that query gives nothing or no scaling, and on every other system, this asks Qt for
/// the scale and writes its inverse as QT_SCALE_FACTOR (without asking, "1.000000" where
/// x11UmgebungOhneSkalierung and x11OhneSkalierung say that nothing scales, on the primary screen);
/// where the ratio is the window's own (verhaeltnisJeFenster) it writes "1.000000" and leaves the
/// scale to the surface. For a scale that cannot be undone (a setting like
/// QT_SCREEN_SCALE_FACTORS=1e9) it says so on standard error and sets every screen's factor to one
/// it can undo, or, if Qt does not take that, switches Qt's scaling off. Returns the screen to open
/// the window on.
Startbildschirm skalierungEinstellen();

}  // namespace wirktafel
