// Start-up under conditions a program meets outside a desktop's menu: closed standard channels
// and no display at all.
#include <gmock/gmock.h>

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

}  // namespace
}  // namespace fenster
