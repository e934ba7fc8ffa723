// The user scale factor that undoes a display scale: its text, and that Qt's window ratio, the
// scale times the factor cut down to 1/65536ths, comes out at exactly 1.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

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

}  // namespace
}  // namespace wirktafel
