#include "WestonSitzung.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace fenster {

namespace {

// wlroots gives its output's window no name that xdotool finds (Xvfb refuses the atoms it sets
// it with); it is the visible window of the output's size.
std::optional<std::uint32_t> ausgabefensterMitGroesse(XSitzung& x, QSize groesse) {
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 10000) {
        QProcess suche;
        suche.setProcessEnvironment(x.umgebung());
        suche.start("xdotool", {"search", "--onlyvisible", "--name", ""});
        suche.waitForFinished(5000);
        for (const QString& zeile :
             QString::fromLocal8Bit(suche.readAllStandardOutput()).split('\n')) {
            bool ok = false;
            const std::uint32_t id = zeile.trimmed().toUInt(&ok);
            if (ok && x.fensterRechteck(id).size() == groesse) return id;
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

}  // namespace

WestonSitzung::WestonSitzung(Art art, double skala, Programm programm) {
    const int breite = static_cast<int>(1200 / skala);
    const int hoehe = static_cast<int>(1020 / skala);
    // The output's size in pixels: weston takes it in units, sway in pixels.
    const QSize pixel = programm == Programm::weston ? QSize(static_cast<int>(breite * skala),
                                                             static_cast<int>(hoehe * skala))
                                                     : QSize(1200, 1020);
    if (!laufzeit.isValid()) {
        fehlertext = "no temporary folder for XDG_RUNTIME_DIR";
        return;
    }
    QFile::setPermissions(laufzeit.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", laufzeit.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    if (art == Art::verschachtelt) {
        // Room for the output's window and a margin.
        xServer = std::make_unique<XSitzung>(pixel.width() + 64, pixel.height() + 64);
        if (!xServer->laeuft()) {
            fehlertext = xServer->fehler();
            return;
        }
        env.insert("DISPLAY", xServer->display());
    }
    QStringList argumente;
    if (programm == Programm::weston) {
        socket = QStringLiteral("wayland-wirktafel");
        // The desktop without its panel, whose launcher a stray press would start, and without
        // animations, which would show a window before it is in place.
        QFile ini(laufzeit.filePath("weston.ini"));
        if (!ini.open(QIODevice::WriteOnly)) {
            fehlertext = "cannot write weston.ini";
            return;
        }
        ini.write(
            "[shell]\npanel-position=none\nbackground-color=0xff808080\nanimation=none\n"
            "startup-animation=none\nfocus-animation=none\n");
        ini.close();
        argumente = QStringList{"--socket=" + socket,
                                "--config=" + ini.fileName(),
                                "--idle-time=0",
                                QStringLiteral("--width=%1").arg(breite),
                                QStringLiteral("--height=%1").arg(hoehe),
                                QStringLiteral("--scale=%1").arg(static_cast<int>(skala)),
                                "--use-pixman",
                                art == Art::verschachtelt ? "--backend=x11-backend.so"
                                                          : "--backend=headless-backend.so"};
    } else {
        // wlroots names its socket itself; in a runtime folder of its own it is the first one.
        socket = QStringLiteral("wayland-1");
        const QString ausgabe = art == Art::verschachtelt ? "X11-1" : "HEADLESS-1";
        QFile konfiguration(laufzeit.filePath("sway.conf"));
        if (!konfiguration.open(QIODevice::WriteOnly)) {
            fehlertext = "cannot write sway.conf";
            return;
        }
        konfiguration.write(
            QStringLiteral("output %1 resolution %2x%3 scale %4 bg #808080 solid_color\n"
                           "default_border none\ndefault_floating_border none\n"
                           "for_window [title=\".*\"] floating enable\n"
                           "focus_follows_mouse no\nxwayland disable\n")
                .arg(ausgabe)
                .arg(pixel.width())
                .arg(pixel.height())
                .arg(skala)
                .toUtf8());
        konfiguration.close();
        argumente = QStringList{"-c", konfiguration.fileName()};
        env.insert("WLR_BACKENDS", art == Art::verschachtelt ? "x11" : "headless");
        env.insert("WLR_RENDERER", "pixman");
        env.insert("WLR_X11_OUTPUTS", "1");
        env.insert("WLR_HEADLESS_OUTPUTS", "1");
        env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    }
    weston.setProgram(programm == Programm::weston ? "weston" : "sway");
    // sway before 1.8 refuses to run as root; it then runs as nobody, in a runtime folder that
    // is nobody's. Its clients here, root's, may still use the folder and its socket.
    if (programm == Programm::sway && geteuid() == 0) {
        constexpr uid_t niemand = 65534;
        if (chown(QFile::encodeName(laufzeit.path()).constData(), niemand, niemand) != 0) {
            fehlertext = "cannot give the runtime folder to nobody";
            return;
        }
        argumente = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", "sway"} +
                    argumente;
        weston.setProgram("setpriv");
    }
    weston.setArguments(argumente);
    weston.setProcessEnvironment(env);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.setStandardErrorFile(laufzeit.filePath("compositor.log"));
    weston.start();
    if (!weston.waitForStarted(5000)) {
        fehlertext = weston.program().toStdString() + " did not start (is it installed?)";
        return;
    }

    // Ready when its socket exists and, nested, when its output's window is mapped.
    QElapsedTimer uhr;
    uhr.start();
    while (!QFileInfo::exists(laufzeit.filePath(socket))) {
        if (uhr.elapsed() > 10000 || weston.state() == QProcess::NotRunning) {
            fehlertext = "the compositor made no socket; see " +
                         laufzeit.filePath("compositor.log").toStdString();
            return;
        }
        QThread::msleep(50);
    }
    if (xServer) {
        const auto fenster =
            programm == Programm::weston
                ? xServer->fensterFinden("Weston Compositor", std::chrono::seconds(10),
                                         QStringLiteral("--class"))
                : ausgabefensterMitGroesse(*xServer, pixel);
        if (!fenster) {
            fehlertext = "weston's output window did not appear";
            return;
        }
        ausgabeRechteck = xServer->fensterRechteck(*fenster);
        // The pointer starts in the middle of the X screen, inside the output's window, where
        // weston may not hear of it; it is led out and in again, so that weston sees it enter.
        xServer->zeigerNach(ausgabeRechteck.right() + 32, ausgabeRechteck.bottom() + 32);
        zeigerParken();
        if (ausgabeRechteck.size() != pixel) {
            fehlertext = "the output's window has an unexpected size";
            return;
        }
    }
    bereit = true;
}

WestonSitzung::~WestonSitzung() {
    if (weston.state() != QProcess::NotRunning) {
        weston.terminate();
        if (!weston.waitForFinished(3000)) weston.kill();
        weston.waitForFinished(1000);
    }
}

bool WestonSitzung::klick(int x, int y) {
    if (!xServer || !xServer->zeigerNach(x + 1, y) || !xServer->zeigerNach(x, y)) return false;
    QThread::msleep(100);
    return xServer->xdotool({"click", "1"});
}

bool WestonSitzung::zeigerParken() {
    const QPoint ecke = ausgabeRechteck.bottomRight();
    if (!xServer || !xServer->zeigerNach(ecke.x() - 1, ecke.y()) ||
        !xServer->zeigerNach(ecke.x(), ecke.y()))
        return false;
    QThread::msleep(100);
    return true;
}

QProcessEnvironment WestonSitzung::umgebung() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", laufzeit.path());
    env.insert("WAYLAND_DISPLAY", socket);
    env.insert("QT_QPA_PLATFORM", "wayland");
    // Qt's own title bar would be drawn into the window's surface; the compositor's frame is
    // of no interest here either.
    env.insert("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    env.remove("DISPLAY");
    env.remove("QT_SCALE_FACTOR");
    env.remove("QT_SCREEN_SCALE_FACTORS");
    return env;
}

std::unique_ptr<QProcess> WestonSitzung::starten(const QString& programm,
                                                 const QStringList& argumente,
                                                 std::optional<QProcessEnvironment> env) {
    auto prozess = std::make_unique<QProcess>();
    prozess->setProcessEnvironment(env ? *env : umgebung());
    prozess->setProcessChannelMode(QProcess::SeparateChannels);
    prozess->start(programm, argumente);
    prozess->waitForStarted(5000);
    return prozess;
}

}  // namespace fenster
