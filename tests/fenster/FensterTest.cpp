#include <gmock/gmock.h>

#include "XSitzung.h"

namespace fenster {
namespace {

using std::chrono::milliseconds;

// Checks that the surface shows as a white field with a one-pixel black frame, exactly 400 by
// 500 pixels, and gives its rectangle.
void erwarteLeereFlaeche(const QImage& foto, const QRect& fenster, const QString& name) {
    foto.save(fotoOrdner() + "/" + name + ".png");
    const QRect rahmen = schwarzerRahmen(foto, fenster);
    ASSERT_EQ(rahmen.size(), QSize(400, 500))
        << name.toStdString() << ": frame at " << rahmen.x() << "," << rahmen.y();
    int falsch = 0;
    for (int y = rahmen.top(); y <= rahmen.bottom(); ++y) {
        for (int x = rahmen.left(); x <= rahmen.right(); ++x) {
            const bool amRand = x == rahmen.left() || x == rahmen.right() || y == rahmen.top() ||
                                y == rahmen.bottom();
            const QRgb erwartet = amRand ? 0x000000 : 0xffffff;
            if ((foto.pixel(x, y) & 0xffffff) != erwartet) ++falsch;
        }
    }
    EXPECT_EQ(falsch, 0) << name.toStdString() << ": pixels that are neither frame nor white";
}

TEST(Fenster, ProgramShowsFramedSurfaceAndEndsWithStatusZeroWhenClosed) {
    XSitzung x;
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    auto programm = x.starten(KLICKSPUR_PFAD);
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value()) << "no window titled Wirktafel";
    const QRect rechteck = x.fensterRechteck(*fenster);
    erwarteLeereFlaeche(x.ruhigesFoto(), rechteck, "leere-tafel");

    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*programm, milliseconds(3000)), std::optional<int>(0));
}

struct Skalenfall {
    const char* name;
    const char* xRessourcen;           // X resources set before the program starts
    const char* bildschirmFaktoren;    // QT_SCREEN_SCALE_FACTORS, or null
    const char* erwarteteEinstellung;  // what the board writes as QT_SCALE_FACTOR
};

void PrintTo(const Skalenfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Skalierung : public testing::TestWithParam<Skalenfall> {};

TEST_P(Skalierung, OnePointIsOnePhysicalPixelWhateverTheDesktopScale) {
    const Skalenfall& fall = GetParam();
    XSitzung x(1920, 1080);
    ASSERT_TRUE(x.laeuft()) << x.fehler();
    if (fall.xRessourcen) x.ressourcenSetzen(fall.xRessourcen);
    QProcessEnvironment env = x.umgebung();
    if (fall.bildschirmFaktoren) env.insert("QT_SCREEN_SCALE_FACTORS", fall.bildschirmFaktoren);

    auto probe = x.starten(SKALENPROBE_PFAD, {}, env);
    const auto fenster = x.fensterFinden("Wirktafel");
    ASSERT_TRUE(fenster.has_value()) << fall.name;
    ASSERT_TRUE(probe->waitForReadyRead(5000)) << fall.name;
    EXPECT_EQ(probe->readLine().trimmed().toStdString(), fall.erwarteteEinstellung) << fall.name;
    erwarteLeereFlaeche(x.ruhigesFoto(), x.fensterRechteck(*fenster),
                        QStringLiteral("skala-%1").arg(fall.name));

    x.schliessen(*fenster);
    EXPECT_EQ(endeAbwarten(*probe, milliseconds(3000)), std::optional<int>(0)) << fall.name;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Skalierung,
    testing::Values(Skalenfall{"ohne", nullptr, nullptr, "1.000000"},
                    Skalenfall{"xftdpi144", "Xft.dpi:\t144\n", nullptr, "0.666667"},
                    Skalenfall{"xftdpi120", "Xft.dpi:\t120\n", nullptr, "0.800000"},
                    Skalenfall{"qtfaktor150", nullptr, "1.5", "0.666667"}),
    [](const testing::TestParamInfo<Skalenfall>& fall) { return std::string(fall.param.name); });

}  // namespace
}  // namespace fenster
