#pragma once

// A private Wayland compositor (weston, or sway for fractional output scales, which weston does
// not offer its clients) for tests that run the board on Wayland. Two kinds:
//  - nested: weston shows its one output as a window in a private Xvfb; the test sees that
//    output in the X server's screenshots and presses in it with xdotool, which weston passes
//    on to its Wayland clients as pointer events, in the output's scale;
//  - headless: weston with no X server anywhere and nothing to see or press; for what the
//    program itself says about its window.
// Programs started here get a Wayland-only environment: WAYLAND_DISPLAY, Qt's Wayland
// platform, no DISPLAY.

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "XSitzung.h"

namespace fenster {

class WestonSitzung {
public:
    enum class Art { verschachtelt, ohneBildschirm };
    enum class Programm { weston, sway };

    /// Starts weston's desktop, or sway with every window floating in the middle of the output,
    /// with one output of about 1200 by 1020 pixels at output scale skala (weston: 1, 2 or 3;
    /// sway: also fractions such as 1.25), so of 1200 / skala by 1020 / skala units.
    WestonSitzung(Art art, double skala, Programm programm = Programm::weston);
    ~WestonSitzung();
    WestonSitzung(const WestonSitzung&) = delete;
    WestonSitzung& operator=(const WestonSitzung&) = delete;

    [[nodiscard]] bool laeuft() const { return bereit; }
    [[nodiscard]] const std::string& fehler() const { return fehlertext; }

    /// The environment for Wayland clients of this compositor.
    [[nodiscard]] QProcessEnvironment umgebung() const;
    std::unique_ptr<QProcess> starten(const QString& programm, const QStringList& argumente = {},
                                      std::optional<QProcessEnvironment> env = std::nullopt);

    /// Nested only: the X server that shows the output, and where the output lies on its screen.
    [[nodiscard]] XSitzung* x() { return xServer.get(); }
    [[nodiscard]] QRect ausgabe() const { return ausgabeRechteck; }
    /// Where windows go: the whole output (the desktop has no panel here), less its last few
    /// columns and rows, which sway leaves black at a fractional scale.
    [[nodiscard]] QRect fensterbereich() const { return ausgabeRechteck.adjusted(0, 0, -4, -4); }

    /// Presses and releases the first button at (x, y) on the X screen. weston's X11 output
    /// now and then misses a pointer move under load, so the pointer is moved there, one pixel
    /// aside and back, and given time to arrive, before the press.
    bool klick(int x, int y);
    /// Moves the pointer, the same way, to the output's bottom-right corner, where its black
    /// arrow lies outside the output and over no window.
    bool zeigerParken();

private:
    std::unique_ptr<XSitzung> xServer;
    QTemporaryDir laufzeit;  // XDG_RUNTIME_DIR for weston and its clients
    QString socket;
    QProcess weston;  // the compositor
    QRect ausgabeRechteck;
    bool bereit = false;
    std::string fehlertext;
};

}  // namespace fenster
