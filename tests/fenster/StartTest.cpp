// Start-up under conditions a program meets outside a desktop's menu: closed standard channels,
// few descriptors, no display at all, and a display that never answers.
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cstring>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;
using testing::HasSubstr;
using testing::StartsWith;

// A closed channel must not become Qt's display connection: the window appears and closing it
// ends the program with status 0, as with an empty input or a discarded output.
TEST(Start, WindowAppearsAndClosesWithEachStandardChannelClosed) {
    for (const char* umlenkung : {"<&-", ">&-", "2>&-"}) {
        XSitzung x;
        ASSERT_TRUE(x.laeuft()) << x.fehler();
        auto programm = x.starten(
            "/bin/sh", {"-c", QStringLiteral("exec \"$0\" %1").arg(umlenkung), KLICKSPUR_PFAD});
        const auto fenster = x.fensterFinden("Wirktafel", milliseconds(10000));
        ASSERT_TRUE(fenster.has_value()) << umlenkung << ": no window";
        const QRect rechteck = x.fensterRechteck(*fenster);
        const QRect rahmen = schwarzerRahmen(
            x.ruhigesFoto(), QRect(rechteck.topLeft(), QSize(rechteck.width(), 500 + 8)));
        EXPECT_EQ(rahmen.size(), QSize(400, 500)) << umlenkung;
        x.schliessen(*fenster);
        EXPECT_EQ(endeAbwarten(*programm, milliseconds(3000)), std::optional<int>(0)) << umlenkung;
    }
}

TEST(Start, WithoutADisplayTheProgramSaysSoInGermanAndEnglishAndEndsWithStatusTwo) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        env.remove(name);
    QProcess programm;
    programm.setProcessEnvironment(env);
    programm.start(KLICKSPUR_PFAD);
    ASSERT_TRUE(programm.waitForStarted(5000));
    EXPECT_EQ(endeAbwarten(programm, milliseconds(10000)), std::optional<int>(2))
        << "an exit, not an abort";
    // Each message on a line of its own, after whatever Qt said before.
    const std::string fehler = "\n" + programm.readAllStandardError().toStdString();
    EXPECT_THAT(fehler, HasSubstr("\nKein Bildschirm gefunden")) << fehler;
    EXPECT_THAT(fehler, HasSubstr("\nNo display found")) << fehler;
    EXPECT_LT(fehler.find("Kein Bildschirm"), fehler.find("No display found"));
}

// With only seven descriptors (ulimit -n 7) Qt cannot open all it would like: the window still
// appears, and closing it ends the program with status 0. With five, too few for the window at
// all, the program says so and ends with status 2 at once (so with seven under AddressSanitizer,
// whose runtime takes descriptors of its own). The test's own descriptors beyond
// the standard three are closed first, so that the limit leaves the same room every time.
TEST(Start, WithFewDescriptorsTheWindowWorksOrTheProgramSaysWhyNot) {
    struct Fall {
        int grenze;
        bool fenster;
    };
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the program needs two descriptors more (NewWirktafel.cpp), and the
    // sanitizer's runtime takes a varying number of its own on the way and at the leak check at
    // the end: only the refusals are tried here.
    const Fall faelle[] = {{7, false}, {5, false}};
#else
    const Fall faelle[] = {{7, true}, {9, true}, {5, false}};
#endif
    for (const Fall f : faelle) {
        SCOPED_TRACE("ulimit -n " + std::to_string(f.grenze));
        XSitzung x;
        ASSERT_TRUE(x.laeuft()) << x.fehler();
        const QString befehl = QStringLiteral(
                                   "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && ulimit -n %1 && "
                                   "exec \"$0\"")
                                   .arg(f.grenze);
        auto programm = x.starten("/bin/sh", {"-c", befehl, KLICKSPUR_PFAD});
        if (!f.fenster) {
            EXPECT_EQ(endeAbwarten(*programm, milliseconds(5000)), std::optional<int>(2));
            EXPECT_THAT(programm->readAllStandardError().toStdString(),
                        HasSubstr("Fehler: Die Wirktafel kann so nicht starten"));
            continue;
        }
        const auto fenster = x.fensterFinden("Wirktafel", milliseconds(10000));
        ASSERT_TRUE(fenster.has_value())
            << "no window; " << (programm->state() == QProcess::NotRunning ? "ended" : "running")
            << ", standard error: " << programm->readAllStandardError().toStdString();
        x.schliessen(*fenster);
        EXPECT_EQ(endeAbwarten(*programm, milliseconds(3000)), std::optional<int>(0));
    }
}

// A display whose socket takes the connection and then never answers, as a hung server does:
// the program says there is no display, within a few seconds, and ends with status 2. Before, it
// waited for the server's reply for good.
TEST(Start, ADisplayThatNeverAnswersCountsAsNoneWithinAFewSeconds) {
    ::mkdir("/tmp/.X11-unix", 01777);
    int nummer = 0;
    QString pfad;
    for (nummer = 900 + ::getpid() % 50; nummer < 1000; ++nummer) {
        pfad = QStringLiteral("/tmp/.X11-unix/X%1").arg(nummer);
        if (!QFile::exists(pfad)) break;
    }
    const int stumm = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stumm, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, pfad.toLocal8Bit().constData(), sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(stumm, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0)
        << pfad.toStdString();
    // Connections wait in the backlog, accepted by the system but never by anyone.
    ASSERT_EQ(::listen(stumm, 16), 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) env.remove(name);
    env.insert("DISPLAY", QStringLiteral(":%1").arg(nummer));
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess programm;
    programm.setProcessEnvironment(env);
    QElapsedTimer uhr;
    uhr.start();
    programm.start(KLICKSPUR_PFAD);
    ASSERT_TRUE(programm.waitForStarted(5000));
    const auto status = endeAbwarten(programm, milliseconds(30000));
    const auto dauer = uhr.elapsed();
    ::close(stumm);
    QFile::remove(pfad);
    EXPECT_EQ(status, std::optional<int>(2));
    EXPECT_LT(dauer, 15000) << "ms";
    const std::string fehler = programm.readAllStandardError().toStdString();
    EXPECT_THAT(fehler, HasSubstr("Kein Bildschirm gefunden")) << fehler;
}

}  // namespace
}  // namespace fenster
