#include "WestonSitzung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace fenster {

WestonSitzung::WestonSitzung(Art art, int skala) {
    const int breite = 1200 / skala;
    const int hoehe = 1020 / skala;
    if (!laufzeit.isValid()) {
        fehlertext = "no temporary folder for XDG_RUNTIME_DIR";
        return;
    }
    QFile::setPermissions(laufzeit.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
    QStringList argumente{"--socket=" + socket,
                          "--config=" + ini.fileName(),
                          "--idle-time=0",
                          QStringLiteral("--width=%1").arg(breite),
                          QStringLiteral("--height=%1").arg(hoehe),
                          QStringLiteral("--scale=%1").arg(skala),
                          "--use-pixman"};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", laufzeit.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    if (art == Art::verschachtelt) {
        // Room for the output's window and a margin.
        xServer = std::make_unique<XSitzung>(breite * skala + 64, hoehe * skala + 64);
        if (!xServer->laeuft()) {
            fehlertext = xServer->fehler();
            return;
        }
        env.insert("DISPLAY", xServer->display());
        argumente.prepend("--backend=x11-backend.so");
    } else {
        argumente.prepend("--backend=headless-backend.so");
    }
    weston.setProgram("weston");
    weston.setArguments(argumente);
    weston.setProcessEnvironment(env);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.setStandardErrorFile(laufzeit.filePath("weston.log"));
    weston.start();
    if (!weston.waitForStarted(5000)) {
        fehlertext = "weston did not start (is it installed?)";
        return;
    }

    // Ready when its socket exists and, nested, when its output's window is mapped.
    QElapsedTimer uhr;
    uhr.start();
    while (!QFileInfo::exists(laufzeit.filePath(socket))) {
        if (uhr.elapsed() > 10000 || weston.state() == QProcess::NotRunning) {
            fehlertext = "weston made no socket; see its log";
            return;
        }
        QThread::msleep(50);
    }
    if (xServer) {
        const auto fenster = xServer->fensterFinden("Weston Compositor", std::chrono::seconds(10),
                                                    QStringLiteral("--class"));
        if (!fenster) {
            fehlertext = "weston's output window did not appear";
            return;
        }
        ausgabeRechteck = xServer->fensterRechteck(*fenster);
        // The pointer starts in the middle of the X screen, inside the output's window, where
        // weston may not hear of it; it is led out and in again, so that weston sees it enter.
        xServer->zeigerNach(ausgabeRechteck.right() + 32, ausgabeRechteck.bottom() + 32);
        zeigerParken();
        if (ausgabeRechteck.size() != QSize(breite * skala, hoehe * skala)) {
            fehlertext = "weston's output window has an unexpected size";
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
