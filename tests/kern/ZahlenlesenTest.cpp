// The number reader in the C locale and in a German one, whose decimal point is a comma.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "../Gebietsschemata.h"
#include "wirktafel/Zahlenlesen.h"

namespace wirktafel {
namespace {

// Equal when both are nothing, or both hold the same bits (so -0 is not 0).
template <class Zahl>
testing::AssertionResult gleich(std::optional<Zahl> gelesen, std::optional<Zahl> erwartet) {
    const bool ja = gelesen.has_value() == erwartet.has_value() &&
                    (!gelesen || std::memcmp(&*gelesen, &*erwartet, sizeof(Zahl)) == 0);
    if (ja) return testing::AssertionSuccess();
    auto text = [](std::optional<Zahl> z) {
        return z ? testing::PrintToString(*z) + (std::signbit(*z) ? " (negative)" : "")
                 : std::string("nothing");
    };
    return testing::AssertionFailure() << "got " << text(gelesen) << ", want " << text(erwartet);
}

constexpr std::nullopt_t keine = std::nullopt;
constexpr double kleinsteDouble = std::numeric_limits<double>::denorm_min();
constexpr float kleinsteFloat = std::numeric_limits<float>::denorm_min();

struct Fall {
    const char* text;
    std::optional<double> alsDouble;
    std::optional<float> alsFloat;
    bool nurHex = false;  // a hexadecimal number: nothing in the decimal form
};

const Fall faelle[] = {
    {"1.5", 1.5, 1.5f},
    {"-0.25", -0.25, -0.25f},
    {"+2", 2.0, 2.0f},
    {"007.50", 7.5, 7.5f},
    {".5", 0.5, 0.5f},
    {"5.", 5.0, 5.0f},
    {"-0", -0.0, -0.0f},
    {"0e999999999999999999", 0.0, 0.0f},
    {"1e3", 1000.0, 1000.0f},
    {"2.5E-1", 0.25, 0.25f},
    {"1e+1", 10.0, 10.0f},
    {"0.1", 0.1, 0.1f},
    // Exactly halfway between 1 and the next double: ties go to the even one, 1; a last digit
    // more goes up.
    {"1.00000000000000011102230246251565404236316680908203125", 1.0, 1.0f},
    {"1.000000000000000111022302462515654042363166809082031251", 1.0000000000000002, 1.0f},
    {"16777217", 16777217.0, 16777216.0f},  // for a float, halfway: to the even one
    {"16777219", 16777219.0, 16777220.0f},
    // The float nearest to the decimal, not the double narrowed: the double nearest lies just
    // above the halfway point between two floats, the decimal just below it.
    {"1.00000017881393432617187499", 0x1.000003p0, 0x1.000002p0f},
    {"3.4028235e38", 3.4028235e38, FLT_MAX},
    {"3.4028236e38", 3.4028236e38, keine},  // beyond the largest float
    {"1e39", 1e39, keine},
    {"1.7976931348623157e308", DBL_MAX, keine},
    {"1.8e308", keine, keine},
    {"1e400", keine, keine},
    {"1e-45", 1e-45, kleinsteFloat},
    {"1e-46", 1e-46, keine},  // not zero, but the nearest float is
    {"4.9e-324", kleinsteDouble, keine},
    {"2.4e-324", keine, keine},
    {"1e-400", keine, keine},
    {"0x1p1", 2.0, 2.0f, true},
    {"0X1.8P1", 3.0, 3.0f, true},
    {"-0x.8p-1", -0.25, -0.25f, true},
    {"+0xAbCp0", 2748.0, 2748.0f, true},
    {"0x1p-1074", kleinsteDouble, keine, true},
    {"0x1p1024", keine, keine, true},
    {"0x1.000001p0", 1.0000000596046448, 1.0f, true},  // halfway for a float: to the even one
    {"0x10", keine, keine},                            // the binary exponent is required
    {"0x1.8", keine, keine},
    {"0x1p", keine, keine},
    {"0xp1", keine, keine},
    {"0x.p1", keine, keine},
    {"0x", keine, keine},
    {"-0x-1p1", keine, keine},
    {"0x1.8e1", keine, keine},
    {"0x1g1p1", keine, keine},
    {"", keine, keine},
    {".", keine, keine},
    {"+", keine, keine},
    {"-", keine, keine},
    {"e3", keine, keine},
    {".e1", keine, keine},
    {"1e", keine, keine},
    {"1e+", keine, keine},
    {"1e3.5", keine, keine},
    {"1..5", keine, keine},
    {"1.5.2", keine, keine},
    {"1,5", keine, keine},
    {"1.000,5", keine, keine},
    {" 1.5", keine, keine},
    {"1.5 ", keine, keine},
    {"\t1", keine, keine},
    {"1.5f", keine, keine},
    {"1_0", keine, keine},
    {"--1", keine, keine},
    {"+-1", keine, keine},
    {"inf", keine, keine},
    {"-Infinity", keine, keine},
    {"nan", keine, keine},
    {"NAN(1)", keine, keine},
    {"\xd9\xa3", keine, keine},  // an Arabic-Indic three
};

class Zahlenlesen : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            ASSERT_NE(test::deutschesGebietsschemaSetzen(), nullptr) << "no German locale";
            ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale is not in effect";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(Zahlenlesen, GivesTheNearestValueOfEachTypeForTheFormsItTakesAndNothingElse) {
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(std::string(fall.text)));
        EXPECT_TRUE(gleich(leseDouble(fall.text, Zahlform::DezimalOderHex), fall.alsDouble))
            << "double, decimal or hexadecimal";
        EXPECT_TRUE(gleich(leseFloat(fall.text, Zahlform::DezimalOderHex), fall.alsFloat))
            << "float, decimal or hexadecimal";
        const std::optional<double> dezimalDouble = fall.nurHex ? keine : fall.alsDouble;
        const std::optional<float> dezimalFloat = fall.nurHex ? std::nullopt : fall.alsFloat;
        EXPECT_TRUE(gleich(leseDouble(fall.text, Zahlform::Dezimal), dezimalDouble))
            << "double, decimal only";
        EXPECT_TRUE(gleich(leseFloat(fall.text, Zahlform::Dezimal), dezimalFloat))
            << "float, decimal only";
    }
}

TEST_P(Zahlenlesen, ReadsOnlyTheTextItIsGivenNotWhatFollowsInMemory) {
    const std::string text = "2.5e10";
    EXPECT_TRUE(gleich(leseDouble(std::string_view(text).substr(0, 3), Zahlform::Dezimal),
                       std::optional<double>(2.5)));
    EXPECT_TRUE(gleich(leseFloat(std::string_view(text).substr(0, 5), Zahlform::Dezimal),
                       std::optional<float>(2.5e1f)));
    EXPECT_TRUE(gleich(leseDouble(std::string_view(text).substr(0, 4), Zahlform::Dezimal),
                       std::optional<double>()))
        << "\"2.5e\" has an exponent without digits";
}

INSTANTIATE_TEST_SUITE_P(Gebietsschemata, Zahlenlesen, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "German" : "C";
                         });

}  // namespace
}  // namespace wirktafel
