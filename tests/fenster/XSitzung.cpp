/*
 * Runs a private Xvfb display and drives programs in it from a test. The constructor starts the
 * server, learns its display number and opens an XCB connection; check laeuft() before anything
 * else, because the methods that talk to the server directly use that connection unchecked.
 * Screenshots, pointer position, window geometry and the close request go over the connection,
 * while pointer moves, clicks, window searches and Wine settings go through child tools started in
 * the environment of umgebung(). Once wein is set, window rectangles are asked of Wine first and
 * the destructor also ends the Wine server. The free functions and Zeilen read a started program's
 * output, wait for its end, and locate test programs and pictures.
 */
#include "XSitzung.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace fenster {

namespace {

// The 0 makes the server create an atom that does not exist yet, so a name can be waited for
// before some client has first used it. Without a reply the result is 0, which is no atom.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> antwort(
        xcb_intern_atom_reply(c, cookie, nullptr), std::free);
    return antwort ? antwort->atom : 0;
}

}  // namespace

// On failure this leaves fehlertext set and verbindung null, and laeuft() tests the latter.
XSitzung::XSitzung(int breite, int hoehe) {
    // -displayfd lets the server pick a free display and tell us its number on a pipe.
    int rohr[2];
    if (pipe(rohr) != 0) {
        fehlertext = "pipe failed";
        return;
    }
    server.setProgram("Xvfb");
    server.setArguments({"-displayfd", QString::number(rohr[1]), "-screen", "0",
                         QStringLiteral("%1x%2x24").arg(breite).arg(hoehe), "-nolisten", "tcp",
                         "-noreset"});
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child before Xvfb is executed: the server inherits the write end of the pipe and
    // has no use for the read end.
    server.setChildProcessModifier([fd = rohr[0]] { close(fd); });
    server.start();
    // The parent must give up its write end too. Otherwise the read below would never see the end
    // of the pipe if Xvfb exits without writing a number, and would block.
    close(rohr[1]);
    if (!server.waitForStarted(5000)) {
        close(rohr[0]);
        fehlertext = "Xvfb did not start (is it installed?)";
        return;
    }
    std::string zahl;
    // One byte at a time up to the newline, so \"99\\n\" gives \"99\". A server that dies first
    // closes the pipe, which ends the loop with zahl empty.
    char zeichen = 0;
    while (read(rohr[0], &zeichen, 1) == 1 && zeichen != '\n') zahl += zeichen;
    close(rohr[0]);
    if (zahl.empty()) {
        fehlertext = "Xvfb gave no display number";
        return;
    }
    nummer = std::stoi(zahl);

    int bildschirm = 0;
    verbindung = xcb_connect(display().toLocal8Bit().constData(), &bildschirm);
    // xcb_connect returns an object even when it fails, and that object must still be released.
    // Setting the pointer back to null keeps laeuft() false and stops the destructor from
    // disconnecting a second time.
    if (xcb_connection_has_error(verbindung)) {
        xcb_disconnect(verbindung);
        verbindung = nullptr;
        fehlertext = "cannot connect to Xvfb";
        return;
    }
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(verbindung)).data;
    wurzel = s->root;
    bildBreite = s->width_in_pixels;
    bildHoehe = s->height_in_pixels;
}

// Takes things down from the clients to the server: Wine, the window manager, this connection,
// then Xvfb, so that the others do not lose their display while still running.
XSitzung::~XSitzung() {
    if (wein) {
        // Wine's desktop process holds a connection to this server; the next session's
        // programs start with a Wine server of their own.
        QProcess::execute("wineserver", {"-k"});
        // Waits until the Wine server has really gone; -k only tells it to end.
        QProcess::execute("wineserver", {"-w"});
    }
    if (fenstermanager && fenstermanager->state() != QProcess::NotRunning) {
        fenstermanager->terminate();
        // Asks first and kills after 3 seconds; the further wait collects the process before its
        // QProcess is destroyed.
        if (!fenstermanager->waitForFinished(3000)) fenstermanager->kill();
        fenstermanager->waitForFinished(1000);
    }
    if (verbindung) xcb_disconnect(verbindung);
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        if (!server.waitForFinished(3000)) server.kill();
        server.waitForFinished(1000);
    }
}

void XSitzung::ressourcenSetzen(const std::string& ressourcen) {
    xcb_change_property(verbindung, XCB_PROP_MODE_REPLACE, wurzel, XCB_ATOM_RESOURCE_MANAGER,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(ressourcen.size()),
                        ressourcen.data());
    // A round trip, so that the property is set before the caller goes on.
    free(xcb_get_input_focus_reply(verbindung, xcb_get_input_focus(verbindung), nullptr));
}

// Needs the connection, since success is read from the owner of a selection and not from openbox
// having started.
bool XSitzung::fenstermanagerStarten() {
    if (!laeuft()) return false;
    // Openbox's defaults, not the settings of whoever runs the tests.
    static QTemporaryDir leer;
    // leer is static, so the directory is shared by the sessions of this process and outlives any
    // openbox that uses it.
    QProcessEnvironment env = umgebung();
    env.insert("XDG_CONFIG_HOME", leer.path());
    env.insert("XDG_CACHE_HOME", leer.path());
    fenstermanager = std::make_unique<QProcess>();
    fenstermanager->setProcessEnvironment(env);
    fenstermanager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fenstermanager->setStandardOutputFile(QProcess::nullDevice());
    fenstermanager->start("openbox", {"--sm-disable"});
    if (!fenstermanager->waitForStarted(5000)) {
        fehlertext = "openbox did not start (is it installed?)";
        return false;
    }
    // A window manager owns the selection WM_S<screen> (ICCCM).
    return warteAufSelektion("WM_S0");
}

namespace {
// The window id that xdotool prints, if it prints one.
std::optional<std::uint32_t> fensterAusgabe(const QProcessEnvironment& env,
                                            const QStringList& argumente) {
    QProcess werkzeug;
    werkzeug.setProcessEnvironment(env);
    werkzeug.start("xdotool", argumente);
    // xdotool ends with a nonzero code when there is no such window, which is an ordinary answer
    // here and becomes nothing.
    if (!werkzeug.waitForFinished(10000) || werkzeug.exitCode() != 0) return std::nullopt;
    bool ok = false;
    const std::uint32_t id =
        QString::fromLocal8Bit(werkzeug.readAllStandardOutput()).trimmed().toUInt(&ok);
    return ok ? std::optional(id) : std::nullopt;
}
}  // namespace

// Depends on a window manager that announces the active window; without one xdotool has nothing to
// report.
std::optional<std::uint32_t> XSitzung::aktivesFenster() {
    return fensterAusgabe(umgebung(), {"getactivewindow"});
}

// With -f xdotool names the very window that holds the focus, instead of looking for a parent that
// looks like an application window.
std::optional<std::uint32_t> XSitzung::fokusfenster() {
    return fensterAusgabe(umgebung(), {"getwindowfocus", "-f"});
}

bool XSitzung::xrandr(const QStringList& argumente) {
    QProcess werkzeug;
    werkzeug.setProcessEnvironment(umgebung());
    werkzeug.start("xrandr", argumente);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return werkzeug.waitForFinished(10000) && werkzeug.exitStatus() == QProcess::NormalExit &&
           werkzeug.exitCode() == 0;
}

// Polls every 50 ms, because ownership may be taken at any moment by a client this class does not
// control. A failed reply counts as no owner yet.
bool XSitzung::warteAufSelektion(const char* name, std::chrono::milliseconds frist) {
    const xcb_atom_t selektion = atom(verbindung, name);
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < frist.count()) {
        std::unique_ptr<xcb_get_selection_owner_reply_t, void (*)(void*)> antwort(
            xcb_get_selection_owner_reply(verbindung,
                                          xcb_get_selection_owner(verbindung, selektion), nullptr),
            std::free);
        if (antwort && antwort->owner != XCB_NONE) return true;
        QThread::msleep(50);
    }
    return false;
}

QProcessEnvironment XSitzung::umgebung() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Scale factors set in the shell of whoever runs the tests would change window sizes and with
    // them the pixel positions that tests use.
    env.remove("QT_SCALE_FACTOR");
    env.remove("QT_SCREEN_SCALE_FACTORS");
    // Keeps toolkits that prefer Wayland from opening their windows on the desktop of whoever runs
    // the tests.
    env.remove("WAYLAND_DISPLAY");
    return env;
}

std::unique_ptr<QProcess> XSitzung::starten(const QString& programm, const QStringList& argumente,
                                            std::optional<QProcessEnvironment> env) {
    auto prozess = std::make_unique<QProcess>();
    // A given env replaces umgebung() and is not merged with it, so callers should build theirs
    // from umgebung() to keep DISPLAY.
    QProcessEnvironment umgebungDesProgramms = env ? *env : umgebung();
    prozess->setProcessChannelMode(QProcess::SeparateChannels);
    if (programm.endsWith(QLatin1String(".exe"))) {
        // Set before the start, so that the destructor ends the Wine server however the program
        // fares.
        wein = true;
        // The platform stays Windows' own; the X11 one of umgebung() is for Linux programs.
        umgebungDesProgramms.remove("QT_QPA_PLATFORM");
        // keys() returns a list of its own, so inserting does not disturb the loop.
        // QT_SCALE_FACTOR=2, for example, adds WINEQT_SCALE_FACTOR=2 beside it.
        for (const QString& name : umgebungDesProgramms.keys()) {
            if (name.startsWith(QLatin1String("QT_")))
                umgebungDesProgramms.insert("WINE" + name, umgebungDesProgramms.value(name));
        }
        prozess->setProcessEnvironment(umgebungDesProgramms);
        prozess->start("wine", QStringList{programm} + argumente,
                       QIODevice::ReadWrite | QIODevice::Text);
    } else {
        prozess->setProcessEnvironment(umgebungDesProgramms);
        prozess->start(programm, argumente);
    }
    // A failed start is not reported here; the caller sees it in the state of the returned
    // process.
    prozess->waitForStarted(5000);
    return prozess;
}

// Repeats a whole xdotool search until a window shows up, since a program maps its window some
// time after it starts. xdotool takes the title as a pattern, and the anchors keep \"Board\" from
// matching \"Board 2\".
std::optional<std::uint32_t> XSitzung::fensterFinden(const QString& titel,
                                                     std::chrono::milliseconds frist,
                                                     const QString& merkmal) {
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < frist.count()) {
        QProcess suche;
        QProcessEnvironment env = umgebung();
        suche.setProcessEnvironment(env);
        suche.start("xdotool",
                    {"search", "--onlyvisible", merkmal, QStringLiteral("^%1$").arg(titel)});
        suche.waitForFinished(5000);
        const QString ausgabe = QString::fromLocal8Bit(suche.readAllStandardOutput()).trimmed();
        if (!ausgabe.isEmpty()) {
            bool ok = false;
            // With several matches xdotool prints one id a line; the first is taken.
            const std::uint32_t id = ausgabe.split('\n').first().toUInt(&ok);
            if (ok) return id;
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

// Under Wine the answer comes from the helper program, which is not told the window id. If the
// helper fails or does not print four values, the X geometry below is used instead.
QRect XSitzung::fensterRechteck(std::uint32_t fenster) {
    if (wein) {
        // The X window holds the caption and border that Wine draws; Windows knows the content.
        QProcess frage;
        frage.setProcessEnvironment(umgebung());
        frage.start("wine", {windowsProgramm("tests/fenster/fensterrahmen.exe")});
        if (frage.waitForFinished(30000) && frage.exitStatus() == QProcess::NormalExit &&
            frage.exitCode() == 0) {
            // simplified() turns line ends and runs of spaces into single spaces, so \"10 20 300
            // 200\\r\\n\" splits into exactly four parts.
            const QStringList teile =
                QString::fromLatin1(frage.readAllStandardOutput()).simplified().split(' ');
            if (teile.size() == 4)
                return QRect(teile[0].toInt(), teile[1].toInt(), teile[2].toInt(),
                             teile[3].toInt());
        }
    }
    auto geo = xcb_get_geometry_reply(verbindung, xcb_get_geometry(verbindung, fenster), nullptr);
    // No geometry, for instance because the window is already gone, gives a null rectangle.
    if (!geo) return {};
    // The geometry's own position is relative to the parent, which is a frame once a window
    // manager has wrapped the window. Translating the window's origin to the root gives screen
    // coordinates.
    auto pos = xcb_translate_coordinates_reply(
        verbindung, xcb_translate_coordinates(verbindung, fenster, wurzel, 0, 0), nullptr);
    QRect rechteck(pos ? pos->dst_x : 0, pos ? pos->dst_y : 0, geo->width, geo->height);
    free(geo);
    free(pos);
    return rechteck;
}

QImage XSitzung::foto() {
    auto cookie = xcb_get_image(verbindung, XCB_IMAGE_FORMAT_Z_PIXMAP, wurzel, 0, 0,
                                static_cast<std::uint16_t>(bildBreite),
                                static_cast<std::uint16_t>(bildHoehe), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> antwort(
        xcb_get_image_reply(verbindung, cookie, nullptr), std::free);
    if (!antwort) return {};
    // Depth 24 comes as 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
    const QImage roh(xcb_get_image_data(antwort.get()), bildBreite, bildHoehe, bildBreite * 4,
                     QImage::Format_RGB32);
    // roh only points into the reply, which is freed on return, so the pixels must be copied out.
    return roh.copy();
}

// Only asks: the program may take its time or put up a question first. Use endeAbwarten() to learn
// whether it ended.
void XSitzung::schliessen(std::uint32_t fenster) {
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = atom(verbindung, "WM_PROTOCOLS");
    nachricht.data.data32[0] = atom(verbindung, "WM_DELETE_WINDOW");
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(verbindung, 0, fenster, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&nachricht));
    // Nothing here waits for a reply, so without the flush the request could stay in the
    // connection's output buffer.
    xcb_flush(verbindung);
}

// Waits for the tool to end, so that successive calls act in the order they are made.
bool XSitzung::xdotool(const QStringList& argumente) {
    QProcess werkzeug;
    werkzeug.setProcessEnvironment(umgebung());
    werkzeug.start("xdotool", argumente);
    return werkzeug.waitForFinished(10000) && werkzeug.exitStatus() == QProcess::NormalExit &&
           werkzeug.exitCode() == 0;
}

std::optional<QPoint> XSitzung::zeiger() {
    auto antwort =
        xcb_query_pointer_reply(verbindung, xcb_query_pointer(verbindung, wurzel), nullptr);
    if (!antwort) return std::nullopt;
    const QPoint ort(antwort->root_x, antwort->root_y);
    free(antwort);
    return ort;
}

bool XSitzung::zeigerNach(int x, int y) {
    // xdotool's --sync waits for the pointer to move, which it never does when it is there
    // already.
    if (zeiger() == QPoint(x, y)) return true;
    return xdotool({"mousemove", "--sync", QString::number(x), QString::number(y)});
}

// The button is pressed only if the pointer has arrived, so a failed move does not click somewhere
// else.
bool XSitzung::klick(int x, int y, int knopf) {
    return zeigerNach(x, y) && xdotool({"click", QString::number(knopf)});
}

bool XSitzung::ziehen(int vonX, int vonY, int nachX, int nachY, int schritte, int knopf,
                      const std::function<bool()>& gegriffen) {
    if (!zeigerNach(vonX, vonY) || !xdotool({"mousedown", QString::number(knopf)})) return false;
    for (int i = 1; i <= schritte; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0 to 25
        // in 10 steps x runs 2, 5, 7, 10 and so on up to 25.
        const int x = vonX + (nachX - vonX) * i / schritte;
        const int y = vonY + (nachY - vonY) * i / schritte;
        if (!zeigerNach(x, y)) return false;
        // The first step grabs what lies under the press, however far it went. Qt merges
        // pointer moves that queue up, so it gets time of its own before the next one, and a
        // caller that counts the steps' calls may wait for the grab to show.
        QThread::msleep(i == 1 ? 200 : 15);
        if (i == 1 && gegriffen && !gegriffen()) {
            // Lets go of the button before giving up, so that it is not still held for what the
            // test does next.
            xdotool({"mouseup", QString::number(knopf)});
            return false;
        }
    }
    return xdotool({"mouseup", QString::number(knopf)});
}

// Quiet means two equal pictures 150 ms apart. The whole screen is compared, so movement in
// another window counts too. When frist runs out the latest picture is returned even though it may
// still be changing.
QImage XSitzung::ruhigesFoto(std::chrono::milliseconds frist) {
    QElapsedTimer uhr;
    uhr.start();
    QImage vorher = foto();
    while (uhr.elapsed() < frist.count()) {
        QThread::msleep(150);
        QImage jetzt = foto();
        if (jetzt == vorher) return jetzt;
        vorher = std::move(jetzt);
    }
    return vorher;
}

// Looks at the buffer before the clock, so a line that is already there is returned even with a
// frist of 0. Do not mix with Zeilen on the same process, which moves the output into a buffer of
// its own.
std::optional<std::string> zeile(QProcess& prozess, std::chrono::milliseconds frist) {
    QElapsedTimer uhr;
    uhr.start();
    while (!prozess.canReadLine()) {
        if (uhr.elapsed() >= frist.count()) return std::nullopt;
        prozess.waitForReadyRead(100);
    }
    return prozess.readLine().trimmed().toStdString();
}

// puffer carries an unfinished line over to the next call, also after a timeout: \"ab\\nc\" gives
// \"ab\" and keeps \"c\", and a later \"d\\n\" then gives \"cd\". An empty line comes back as an
// empty string, not as nothing.
std::optional<std::string> Zeilen::naechste(std::chrono::milliseconds frist) {
    QElapsedTimer uhr;
    uhr.start();
    while (true) {
        const auto ende = puffer.find('\n');
        if (ende != std::string::npos) {
            std::string zeile = puffer.substr(0, ende);
            puffer.erase(0, ende + 1);
            return zeile;
        }
        if (uhr.elapsed() >= frist.count()) return std::nullopt;
        prozess.waitForReadyRead(100);
        puffer += prozess.readAllStandardOutput().toStdString();
    }
}

// The default time limit applies to each line anew, not to all n together.
std::vector<std::string> Zeilen::naechste(std::size_t n) {
    std::vector<std::string> zeilen;
    while (zeilen.size() < n) {
        auto z = naechste();
        if (!z) break;
        zeilen.push_back(*z);
    }
    return zeilen;
}

// If no line begins with anfang, the lines read until the timeout are returned, so callers should
// check the last one.
std::vector<std::string> Zeilen::bis(const std::string& anfang) {
    std::vector<std::string> zeilen;
    while (auto z = naechste()) {
        zeilen.push_back(*z);
        if (z->rfind(anfang, 0) == 0) break;
    }
    return zeilen;
}

std::optional<int> endeAbwarten(QProcess& prozess, std::chrono::milliseconds frist) {
    // waitForFinished() also returns false for a process that has already ended, so the state is
    // checked first; otherwise a quick program would look like one that ran out of time.
    if (prozess.state() != QProcess::NotRunning &&
        !prozess.waitForFinished(static_cast<int>(frist.count()))) {
        prozess.kill();
        prozess.waitForFinished(1000);
        return std::nullopt;
    }
    if (prozess.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return prozess.exitCode();
}

// Entries of a std::map stay where they are when others are added, and a path is not changed once
// filled in, so the returned pointer stays valid. The variable's value at the first call for a
// path is the one kept.
const char* windowsProgramm(const char* relativ) {
    static std::mutex sperre;
    static std::map<std::string, std::string> pfade;
    const std::lock_guard<std::mutex> halten(sperre);
    const char* bau = std::getenv("WIRKTAFEL_WINDOWS_BAU");
    std::string& pfad = pfade[relativ];
    if (pfad.empty())
        pfad = std::string(bau ? bau : "(WIRKTAFEL_WINDOWS_BAU unset)") + "/" + relativ;
    return pfad.c_str();
}

bool XSitzung::weinDpiSetzen(int dpi) {
    // In this server's environment: the Wine server that reg starts stays for the programs of
    // this session (Wine's desktop process then draws on this display), and ends with it.
    wein = true;
    QProcess reg;
    reg.setProcessEnvironment(umgebung());
    // /f overwrites an existing value without asking; a prompt would hold reg up until the wait
    // below runs out. The value is passed in decimal, e.g. 144 for one and a half times the
    // default 96.
    reg.start("wine", {"reg", "add", R"(HKCU\Control Panel\Desktop)", "/v", "LogPixels", "/t",
                       "REG_DWORD", "/d", QString::number(dpi), "/f"});
    return reg.waitForFinished(30000) && reg.exitStatus() == QProcess::NormalExit &&
           reg.exitCode() == 0;
}

// Without FENSTER_FOTOS the path comes from the application object, so a QCoreApplication must
// exist by then. mkpath also creates missing parents and accepts a folder that is already there.
QString fotoOrdner() {
    const QString ordner = qEnvironmentVariableIsSet("FENSTER_FOTOS")
                               ? qEnvironmentVariable("FENSTER_FOTOS")
                               : QCoreApplication::applicationDirPath() + "/fotos";
    QDir().mkpath(ordner);
    return ordner;
}

QRect schwarzerRahmen(const QImage& bild, const QRect& bereich) {
    // The bounds start inside out, so the first black pixel sets all four. rechts stays -1 if
    // there is none, which is the test for an empty result below.
    int links = bereich.right() + 1, rechts = -1, oben = bereich.bottom() + 1, unten = -1;
    // Clipped to the picture, because pixel() must not be asked for points outside it.
    const QRect b = bereich.intersected(bild.rect());
    for (int y = b.top(); y <= b.bottom(); ++y) {
        for (int x = b.left(); x <= b.right(); ++x) {
            // The mask drops the alpha byte, so opaque black, 0xff000000, counts as black.
            if ((bild.pixel(x, y) & 0xffffff) == 0) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
                oben = std::min(oben, y);
                unten = std::max(unten, y);
            }
        }
    }
    // Both corners belong to the rectangle: black pixels at (3, 2) and (7, 5) alone give one 5
    // wide and 4 high.
    if (rechts < 0) return {};
    return QRect(QPoint(links, oben), QPoint(rechts, unten));
}

}  // namespace fenster
