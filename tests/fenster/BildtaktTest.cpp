// The frame loop and the removal of a figure in a real window: NaechstesBild paces a loop at
// the display's rate without keeping a processor busy, and a figure taken off is gone from the
// screen while the figure it crossed shows whole.
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <sstream>

#include "Bildvergleich.h"
#include "XSitzung.h"
#include "wirktafel/Malflaeche.h"

namespace fenster {
namespace {

// What the program wrote on standard output until it wrote ende, or 10 s passed.
std::string ausgabeBis(QProcess& programm, const std::string& ende) {
    std::string ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    while (ausgabe.find(ende) == std::string::npos && uhr.elapsed() < 10000) {
        programm.waitForReadyRead(200);
        ausgabe += programm.readAllStandardOutput().toStdString();
    }
    return ausgabe;
}

TEST(Bildtakt, ALoopRunsAtTheDisplaysRateWithoutBusyingAProcessorAndARemovedFigureIsGone) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    auto probe = x.starten(BILDTAKTPROBE_PFAD);
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value());
    const std::string ausgabe = ausgabeBis(*probe, "entfernt\n");
    ASSERT_THAT(ausgabe, testing::HasSubstr("entfernt")) << ausgabe;

    std::istringstream zeile(ausgabe);
    std::string wort;
    long bilder = 0, echt = 0, gemeldet = 0, rechenzeit = 0;
    zeile >> wort >> bilder >> wort >> echt >> wort >> gemeldet >> wort >> rechenzeit;
    ASSERT_EQ(bilder, 120) << ausgabe;
    // Xvfb's screen has 60 pictures a second: 120 take two seconds. Generous bounds, as the
    // machine may be loaded; a loop that did not wait would take a few milliseconds.
    EXPECT_GE(echt, 1500) << ausgabe;
    EXPECT_LE(echt, 6000) << ausgabe;
    // The milliseconds returned are the real time that passed, near enough.
    EXPECT_NEAR(static_cast<double>(gemeldet), static_cast<double>(echt),
                static_cast<double>(echt) / 10 + 50)
        << ausgabe;
    // Waiting is not spinning: the whole process, the window's painting of every picture
    // included, used a small part of the time. A spinning wait would use all of it.
    EXPECT_LT(rechenzeit, echt / 3) << ausgabe;

    const QImage foto = x.ruhigesFoto();
    foto.save(fotoOrdner() + "/bildtakt-entfernt.png");
    auto erwartet = wirktafel::NewMalflaeche();
    erwartet->NeuesRechteck(50, 110, 300, 20);
    ASSERT_NO_FATAL_FAILURE(wieGezeichnet(foto, x.fensterRechteck(*fenster), *erwartet));
    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe), std::optional<int>(0));
}

}  // namespace
}  // namespace fenster
