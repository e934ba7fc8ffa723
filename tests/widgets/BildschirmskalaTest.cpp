// The user scale factor that undoes a display scale: its text, and that Qt's window ratio, the
// scale times the factor cut down to 1/65536ths, comes out at exactly 1.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "wirktafel/qt/Bildschirmskala.h"

namespace wirktafel {
namespace {

// Checks the text written for the factor that cancels a display scale. One table gives scales with
// a usable factor and repeats the cut to 65536ths on the text as written, so the sixth decimal
// counts. The other gives scales that must be refused and still yield a neutral factor.
struct Faktorfall {
    double skala;
    const char* text;
};

TEST(Bildschirmskala, FactorUndoesTheScaleToExactlyOneInQtsSixteenthBitSteps) {
    const Faktorfall faelle[] = {
        {1.0, "1.000000"}, {1.5, "0.666667"},  {1.25, "0.800000"}, {2.0, "0.500000"},
        {3.0, "0.333334"}, {1.75, "0.571429"}, {2.5, "0.400000"},  {97.0 / 96.0, "0.989691"},
        {0.5, "2.000000"}, {7.0, "0.142858"},  {15.0, "0.066667"}, {0.01, "100.000000"},
    };
    for (const Faktorfall& fall : faelle) {
        const std::string text = skalierungsText(fall.skala);
        EXPECT_EQ(text, fall.text) << "scale " << fall.skala;
        // The cut only goes down, so the text must not fall below the exact quotient: for 3,
        // 0.333333 would give floor(65535.93) = 65535, while 0.333334 gives 65536.
        const double verhaeltnis = std::floor(fall.skala * std::stod(text) * 65536) / 65536;
        EXPECT_EQ(verhaeltnis, 1.0) << "scale " << fall.skala << ", factor " << text;
    }
}

TEST(Bildschirmskala, ScalesThatSixDecimalsCannotUndoAreRefusedAndWriteOne) {
    // For 100.5 the factor 0.009951 already overshoots: 65540 parts, not 65536.
    const double faelle[] = {0.0,
                             -1.0,
                             1e9,
                             1e308,
                             1e-300,
                             100.5,
                             0.0099,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double skala : faelle) {
        EXPECT_FALSE(umkehrbar(skala)) << "scale " << skala;
        EXPECT_EQ(skalierungsText(skala), "1.000000") << "scale " << skala;
    }
    EXPECT_TRUE(umkehrbar(0.01));
    EXPECT_TRUE(umkehrbar(100));
}

struct Hoehenfall {
    std::int64_t logisch, echt;
    std::optional<double> skala;
    const char* text;  // the factor written for it
};

TEST(Bildschirmskala, WindowsScaleIsThePhysicalOverTheLogicalHeightOfTheScreen) {
    const Hoehenfall faelle[] = {
        {1440, 2160, 1.5, "0.666667"},  // 3840 by 2160 at 150 %
        {864, 1080, 1.25, "0.800000"},  // 1920 by 1080 at 125 %
        {1080, 1080, 1.0, "1.000000"},  // any display at 100 %
        {540, 1080, 2.0, "0.500000"},   // 200 %
        {768, 1152, 1.5, "0.666667"},   // 1152 pixels at 144 DPI
        {0, 1080, std::nullopt, ""},    // the system call failed
        {1080, 0, std::nullopt, ""},    // no display 0
        {-5, 1080, std::nullopt, ""},
    };
    for (const Hoehenfall& fall : faelle) {
        const auto skala = windowsSystemskala(fall.logisch, fall.echt);
        EXPECT_EQ(skala, fall.skala) << fall.logisch << " over " << fall.echt;
        if (skala) {
            EXPECT_EQ(skalierungsText(*skala), fall.text) << fall.logisch;
        }
    }
}

// On Windows the system answers (script/test runs these tests under Wine at 96 DPI, a scale of
// 1); elsewhere the board keeps to Qt's answer.
TEST(Bildschirmskala, WindowsQueryAnswersOnWindowsOnly) {
#if defined(_WIN32)
    EXPECT_EQ(windowsSystemskalaErfragen(), std::optional<double>(1.0));
#else
    EXPECT_EQ(windowsSystemskalaErfragen(), std::nullopt);
#endif
}

struct Umgebungsfall {
    const char* name;
    std::vector<std::string> umgebung;
    bool ohneSkalierung;
};

// Where the board may take the scale of 1 without asking Qt: an X11 display and no variable
// through which Qt could scale, or take Wayland instead.
TEST(Bildschirmskala, X11EnvironmentWithoutAScalingVariableNeedsNoQuestion) {
    const std::vector<std::string> x = {"DISPLAY=:0", "HOME=/root", "LANG=de_DE.UTF-8"};
    const auto mit = [&](std::vector<std::string> mehr) {
        mehr.insert(mehr.begin(), x.begin(), x.end());
        return mehr;
    };
    const Umgebungsfall faelle[] = {
        {"plainX11", x, true},
        {"replacedFactorAndLogging",
         mit({"QT_SCALE_FACTOR=2", "QT_LOGGING_RULES=*=false", "QT_IM_MODULE=ibus"}), true},
        {"platformXcb", mit({"QT_QPA_PLATFORM=xcb"}), true},
        {"x11Session", mit({"XDG_SESSION_TYPE=x11"}), true},
        {"noDisplay", {"HOME=/root"}, false},
        {"emptyDisplay", {"DISPLAY="}, false},
        {"screenFactors", mit({"QT_SCREEN_SCALE_FACTORS=1.5"}), false},
        {"fontDpi", mit({"QT_FONT_DPI=144"}), false},
        {"highDpiOff", mit({"QT_ENABLE_HIGHDPI_SCALING=0"}), false},
        {"roundingPolicy", mit({"QT_SCALE_FACTOR_ROUNDING_POLICY=Round"}), false},
        {"physicalDpi", mit({"QT_USE_PHYSICAL_DPI=1"}), false},
        {"platformTheme", mit({"QT_QPA_PLATFORMTHEME=gtk3"}), false},
        {"platformWayland", mit({"QT_QPA_PLATFORM=wayland"}), false},
        {"platformOffscreen", mit({"QT_QPA_PLATFORM=offscreen"}), false},
        {"platformList", mit({"QT_QPA_PLATFORM=wayland;xcb"}), false},
        {"waylandDisplay", mit({"WAYLAND_DISPLAY=wayland-0"}), false},
        {"waylandSession", mit({"XDG_SESSION_TYPE=wayland"}), false},
    };
    for (const Umgebungsfall& fall : faelle) {
        EXPECT_EQ(x11UmgebungOhneSkalierung(fall.umgebung), fall.ohneSkalierung) << fall.name;
    }
}

}  // namespace
}  // namespace wirktafel
