#pragma once

// A private X server (Xvfb) for tests that use the board as a person would: start a program in
// it, find its window, take screenshots, move and click the pointer and type with xdotool, and
// close the window as a window manager does.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace fenster {

class XSitzung {
public:
    /// Starts Xvfb on a free display with a screen of breite by hoehe pixels.
    explicit XSitzung(int breite = 1280, int hoehe = 1024);
    ~XSitzung();
    XSitzung(const XSitzung&) = delete;
    XSitzung& operator=(const XSitzung&) = delete;

    /// Whether the server runs; false (with fehler()) if it could not be started.
    [[nodiscard]] bool laeuft() const { return verbindung != nullptr; }
    [[nodiscard]] const std::string& fehler() const { return fehlertext; }
    /// ":N", for the DISPLAY of programs started here.
    [[nodiscard]] QString display() const { return QStringLiteral(":%1").arg(nummer); }

    /// Starts a window manager in this server (openbox, with its default settings: focus by
    /// click, new windows focused unless they ask not to be) and waits until it manages the
    /// screen; true if it does. It ends with the session. Without one, as by default, the
    /// windows keep the places and sizes they ask for, and nobody gives the keyboard focus.
    bool fenstermanagerStarten();

    /// The window the window manager calls active (xdotool getactivewindow), if any.
    [[nodiscard]] std::optional<std::uint32_t> aktivesFenster();
    /// The window that has the keyboard focus (xdotool getwindowfocus), if any.
    [[nodiscard]] std::optional<std::uint32_t> fokusfenster();

    /// Sets the X resources (the root window's RESOURCE_MANAGER), e.g. "Xft.dpi:\t144\n".
    void ressourcenSetzen(const std::string& ressourcen);

    /// Runs xrandr with the arguments given, in this server; true if it succeeded.
    bool xrandr(const QStringList& argumente);

    /// Waits until some client owns the selection of this name (e.g. "_XSETTINGS_S0").
    bool warteAufSelektion(const char* name,
                           std::chrono::milliseconds frist = std::chrono::seconds(10));

    /// An environment for programs in this server: the test's own, with DISPLAY set and Qt on
    /// its X11 platform.
    [[nodiscard]] QProcessEnvironment umgebung() const;

    /// Starts a program in this server; its standard input stays open for schreiben(). A
    /// Windows program (.exe) runs under Wine, with Qt's variables of the environment passed
    /// as Wine wants them (WINEQT_*, as Wine drops QT_*) but for the platform, which stays
    /// Windows' own, and its console's CR LF line ends read
    /// as LF; the session ends the Wine server of the prefix when it ends.
    std::unique_ptr<QProcess> starten(const QString& programm, const QStringList& argumente = {},
                                      std::optional<QProcessEnvironment> env = std::nullopt);

    /// The id of the visible top-level window with exactly this title, once it is mapped;
    /// with merkmal "--class", the window of this class instead.
    [[nodiscard]] std::optional<std::uint32_t> fensterFinden(
        const QString& titel, std::chrono::milliseconds frist = std::chrono::seconds(20),
        const QString& merkmal = QStringLiteral("--name"));

    /// The window's rectangle on the screen; for a Windows program under Wine that of its
    /// content, without the caption and border Wine draws (asked of Windows, by fensterrahmen).
    [[nodiscard]] QRect fensterRechteck(std::uint32_t fenster);

    /// A screenshot of the whole screen.
    [[nodiscard]] QImage foto();

    /// Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void schliessen(std::uint32_t fenster);

    /// Sets Wine's screen resolution (LogPixels, 96 by default) in the prefix WINEPREFIX for the
    /// Windows programs started after it; true if that worked. The setting stays in the prefix.
    bool weinDpiSetzen(int dpi);

    /// Runs xdotool with the arguments given, in this server; true if it succeeded.
    bool xdotool(const QStringList& argumente);

    // Pointer and keys, in screen pixels.
    /// Moves the pointer to (x, y) and waits until it is there.
    bool zeigerNach(int x, int y);
    /// Where the pointer is now.
    [[nodiscard]] std::optional<QPoint> zeiger();
    bool klick(int x, int y, int knopf = 1);
    /// Presses at (vonX, vonY), moves in schritte steps to (nachX, nachY) and releases. The
    /// first step grabs; gegriffen, if given, is asked right after it and may wait until the
    /// program shows the grab (false ends the drag there, with false).
    bool ziehen(int vonX, int vonY, int nachX, int nachY, int schritte = 10, int knopf = 1,
                const std::function<bool()>& gegriffen = {});
    bool taste(const QString& name) { return xdotool({"key", name}); }
    bool tippen(const QString& text) { return xdotool({"type", "--delay", "20", text}); }

    /// Waits until the image of the window's content stops changing (the app has painted).
    QImage ruhigesFoto(std::chrono::milliseconds frist = std::chrono::seconds(5));

private:
    int nummer = -1;
    QProcess server;
    std::unique_ptr<QProcess> fenstermanager;
    xcb_connection_t* verbindung = nullptr;
    std::uint32_t wurzel = 0;
    int bildBreite = 0;
    int bildHoehe = 0;
    std::string fehlertext;
    bool wein = false;  // a program ran under Wine
};

/// The path of a program of the Windows build that script/test names in WIRKTAFEL_WINDOWS_BAU,
/// e.g. windowsProgramm("klickSpur/klickSpur.exe"); it stays valid to the end of the process.
const char* windowsProgramm(const char* relativ);

/// Waits for the process to end; its exit code, or nothing if it did not end in time or crashed.
std::optional<int> endeAbwarten(QProcess& prozess,
                                std::chrono::milliseconds frist = std::chrono::seconds(5));

/// The next line of the process's standard output, trimmed of the line end and the white space
/// around it; nothing if no whole line came within frist.
std::optional<std::string> zeile(QProcess& prozess,
                                 std::chrono::milliseconds frist = std::chrono::seconds(10));

/// Reads a program's standard output line by line, each line as written, without its line end.
class Zeilen {
public:
    explicit Zeilen(QProcess& p) : prozess(p) {}

    /// The next line, or nothing if none came within frist.
    std::optional<std::string> naechste(std::chrono::milliseconds frist = std::chrono::seconds(10));
    /// The next n lines; fewer if the program stops writing.
    std::vector<std::string> naechste(std::size_t n);
    /// The lines up to and including the first that begins with anfang.
    std::vector<std::string> bis(const std::string& anfang);

private:
    QProcess& prozess;
    std::string puffer;
};

/// The folder where tests leave their screenshots: FENSTER_FOTOS, or fotos beside the test
/// program (in the build tree, wherever the tests are started from).
QString fotoOrdner();

/// The bounding box of the pure black pixels inside bereich: the surface's frame.
QRect schwarzerRahmen(const QImage& bild, const QRect& bereich);

}  // namespace fenster
