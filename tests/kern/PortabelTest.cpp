// The standard fallbacks of the portability header give what the compilers' built-ins give:
// the checked sums and products at the ends of the 64-bit range, and the 128-bit arithmetic
// the figures' clipping computes with, against plain 128-bit integers where the compiler has
// them and against worked-out values everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "wirktafel/Portabel.h"

namespace wirktafel::portabel {
namespace {

// The two ends of the range. They are not mirror images: kleinst has no positive counterpart, so
// negating it or dividing it by -1 overflows, and several rows below rest on that.
constexpr auto groesst = std::numeric_limits<std::int64_t>::max();
constexpr auto kleinst = std::numeric_limits<std::int64_t>::min();

// One row for the checked sum and the checked product. ergebnis is compared even when ueberlauf is
// true, so the value stored on overflow is part of what the functions must keep to: the true
// result reduced modulo 2^64 and read as signed.
struct Rechenfall {
    std::int64_t a, b;
    bool ueberlauf;
    std::int64_t ergebnis;  // wrapped around
};

// Names the function and both operands, as in "summeUeberlaeuft(-1, -1)", because a failure inside
// the loop would not otherwise tell which row it came from.
std::string beschreibung(const char* was, const Rechenfall& fall) {
    return std::string(was) + "(" + std::to_string(fall.a) + ", " + std::to_string(fall.b) + ")";
}

// Rows come in pairs on either side of an end: 2^62 - 1 + 2^62 is just groesst, while 2^62 + 2^62
// is one more and wraps to kleinst. Twice kleinst is -2^64, which wraps to 0, and twice groesst is
// 2^64 - 2, which wraps to -2.
TEST(Portabel, SumOverflowsExactlyBeyondTheEnds) {
    const Rechenfall faelle[] = {
        {0, 0, false, 0},
        {groesst, 0, false, groesst},
        {groesst, 1, true, kleinst},
        {groesst, -1, false, groesst - 1},
        {kleinst, -1, true, groesst},
        {kleinst, 1, false, kleinst + 1},
        {kleinst, groesst, false, -1},
        {kleinst, kleinst, true, 0},
        {groesst, groesst, true, -2},
        {-1, -1, false, -2},
        {4611686018427387904, 4611686018427387904, true, kleinst},  // 2^62 + 2^62
        {4611686018427387903, 4611686018427387904, false, groesst},
    };
    for (const auto& fall : faelle) {
        // Each function gets its own output variable, so a value stored by one cannot stand in for
        // the other's.
        std::int64_t standard = 0, eingebaut = 0;
        EXPECT_EQ(summeUeberlaeuftStandard(fall.a, fall.b, standard), fall.ueberlauf)
            << beschreibung("summeUeberlaeuftStandard", fall);
        EXPECT_EQ(standard, fall.ergebnis) << beschreibung("summeUeberlaeuftStandard", fall);
        EXPECT_EQ(summeUeberlaeuft(fall.a, fall.b, eingebaut), fall.ueberlauf)
            << beschreibung("summeUeberlaeuft", fall);
        EXPECT_EQ(eingebaut, fall.ergebnis) << beschreibung("summeUeberlaeuft", fall);
    }
}

// The negative side reaches one further than the positive: -2 * 2^62 is exactly kleinst and fits,
// but 2 * 2^62 does not. The squares straddle the root of 2^63: 3037000499 still fits, while
// 3037000500 squared is 9223372037000250000, which less 2^64 gives the negative value in the
// table. Both orders of -1 and kleinst are listed because a check that divides would itself
// overflow on kleinst / -1.
TEST(Portabel, ProductOverflowsExactlyBeyondTheEnds) {
    const Rechenfall faelle[] = {
        {0, kleinst, false, 0},
        {kleinst, 0, false, 0},
        {1, kleinst, false, kleinst},
        {-1, groesst, false, -groesst},
        {-1, kleinst, true, kleinst},
        {kleinst, -1, true, kleinst},
        {2, 4611686018427387903, false, groesst - 1},
        {2, 4611686018427387904, true, kleinst},
        {-2, 4611686018427387904, false, kleinst},
        {kleinst / 2, 2, false, kleinst},
        {kleinst / 2, -2, true, kleinst},
        {3037000499, 3037000499, false, 9223372030926249001},
        {3037000500, 3037000500, true, -9223372036709301616},
        {groesst, groesst, true, 1},
        {4294967296, 4294967296, true, 0},  // 2^64 wraps to 0 and still overflows
    };
    for (const auto& fall : faelle) {
        std::int64_t standard = 0, eingebaut = 0;
        EXPECT_EQ(produktUeberlaeuftStandard(fall.a, fall.b, standard), fall.ueberlauf)
            << beschreibung("produktUeberlaeuftStandard", fall);
        EXPECT_EQ(standard, fall.ergebnis) << beschreibung("produktUeberlaeuftStandard", fall);
        EXPECT_EQ(produktUeberlaeuft(fall.a, fall.b, eingebaut), fall.ueberlauf)
            << beschreibung("produktUeberlaeuft", fall);
        EXPECT_EQ(eingebaut, fall.ergebnis) << beschreibung("produktUeberlaeuft", fall);
    }
}

// A 128-bit value from its halves, through the operations under test only where they are not
// what is checked: hoch * 2^64 + tief.
Breit128 aus(std::uint64_t hoch, std::uint64_t tief) {
    // The shift leaves the lower 64 bits zero, so the or cannot disturb either half; aus(1, 0) is
    // 2^64.
    return ((Breit128{hoch} << 64) | Breit128{tief});
}

// Writes the halves in decimal as hoch:tief, so 2^64 reads "1:0"; std::to_string has no overload
// for a 128-bit value.
std::string halben(Breit128 wert) {
    return std::to_string(wert.hoch()) + ":" + std::to_string(wert.tief());
}

TEST(Portabel, WideNumberComputesAsWorkedOut) {
    constexpr std::uint64_t voll = std::numeric_limits<std::uint64_t>::max();
    // wert is computed while the table is built, and its halves are compared as plain 64-bit
    // numbers, so these rows do not depend on the comparison operators of Breit128.
    struct Fall {
        const char* was;
        Breit128 wert;
        std::uint64_t hoch, tief;
    };
    // Two rows worked out: (2^64 - 1)^2 is 2^128 - 2^65 + 1, hence halves 2^64 - 2 and 1. For (3 *
    // 2^64 + 2) * (5 * 2^64 + 7) the product of the high halves falls beyond 2^128, the cross
    // terms give 3 * 7 + 2 * 5 = 31 and the low halves 14.
    const Fall faelle[] = {
        {"max * max", Breit128{voll} * Breit128{voll}, voll - 1, 1},
        {"2^32 * 2^32", Breit128{4294967296U} * Breit128{4294967296U}, 1, 0},
        {"(2^64 - 1) + 1", Breit128{voll} + Breit128{1}, 1, 0},
        {"2^64 - 1", aus(1, 0) - Breit128{1}, 0, voll},
        {"0 - 1", Breit128{0} - Breit128{1}, voll, voll},
        {"(2^128 - 1) + 1", aus(voll, voll) + Breit128{1}, 0, 0},
        {"1 << 63", Breit128{1} << 63, 0, 9223372036854775808U},
        {"1 << 127", Breit128{1} << 127, 9223372036854775808U, 0},
        {"2^127 >> 127", aus(9223372036854775808U, 0) >> 127, 0, 1},
        {"2^64 / 2", aus(1, 0) / Breit128{2}, 0, 9223372036854775808U},
        {"(max * max) / max", (Breit128{voll} * Breit128{voll}) / Breit128{voll}, 0, voll},
        {"(2^128 - 1) / 2^64", aus(voll, voll) / aus(1, 0), 0, voll},
        {"(2^128 - 1) / (2^128 - 1)", aus(voll, voll) / aus(voll, voll), 0, 1},
        {"7 / 2", Breit128{7} / Breit128{2}, 0, 3},
        {"(2^64 + 5) / 3", aus(1, 5) / Breit128{3}, 0, 6148914691236517207U},
        {"high halves multiply modulo 2^128", aus(3, 2) * aus(5, 7), 31, 14},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(fall.wert.hoch(), fall.hoch) << fall.was << " gave " << halben(fall.wert);
        EXPECT_EQ(fall.wert.tief(), fall.tief) << fall.was << " gave " << halben(fall.wert);
    }
    // The smaller value has the larger low half, so an order that looked at the low halves first
    // would fail here.
    EXPECT_LT(aus(0, voll), aus(1, 0));
    EXPECT_GT(aus(1, 0), aus(0, voll));
    // The conversion keeps just the low 64 bits: the 7 is dropped, and all ones read as signed are
    // -1.
    EXPECT_EQ(static_cast<std::int64_t>(aus(7, 0xffffffffffffffffU)), -1);
    // 2^64 + 2048 needs 54 significant bits, one more than a 53-bit double holds, so a detour
    // through double shows wherever long double is wider.
    EXPECT_EQ(static_cast<long double>(aus(1, 2048)), 18446744073709553664.0L);
}

#if defined(__SIZEOF_INT128__)
// The fallback against the compiler's own 128-bit type on values spread over the whole range:
// every operation the figures use, on every pair.
TEST(Portabel, WideNumberMatchesTheCompilersOwn) {
    __extension__ typedef unsigned __int128 Eingebaut;
    // Rebuilds the value from hoch() and tief() alone, so the comparison in gleich is made
    // entirely by the compiler's type.
    const auto eingebaut = [](Breit128 w) { return (Eingebaut{w.hoch()} << 64) | w.tief(); };
    const auto gleich = [&](Breit128 w, Eingebaut e) { return eingebaut(w) == e; };
    std::vector<Breit128> werte;
    // A fixed start brings a failing pair up again on the next run. It must not be 0, since shifts
    // and xors would then yield nothing but 0.
    std::uint64_t zustand = 88172645463325252U;  // xorshift64
    const auto zufall = [&] {
        zustand ^= zustand << 13;
        zustand ^= zustand >> 7;
        zustand ^= zustand << 17;
        return zustand;
    };
    // Nine corner values, among them 0, 2^64 and 2^128 - 1, where carries and borrows cross from
    // one half to the other.
    for (const std::uint64_t hoch : {std::uint64_t{0}, std::uint64_t{1}, ~std::uint64_t{0}})
        for (const std::uint64_t tief : {std::uint64_t{0}, std::uint64_t{1}, ~std::uint64_t{0}})
            werte.push_back(aus(hoch, tief));
    // Every third value has a zero high half; the others have theirs shifted right by i, so
    // operands of many sizes meet and quotients vary in length.
    for (int i = 0; i < 40; ++i)
        werte.push_back(aus(i % 3 == 0 ? 0 : zufall() >> (i % 64), zufall()));
    for (const auto a : werte) {
        for (const auto b : werte) {
            const Eingebaut ea = eingebaut(a), eb = eingebaut(b);
            const std::string fall = halben(a) + " and " + halben(b);
            EXPECT_TRUE(gleich(a + b, ea + eb)) << "sum of " << fall;
            EXPECT_TRUE(gleich(a - b, ea - eb)) << "difference of " << fall;
            EXPECT_TRUE(gleich(a * b, ea * eb)) << "product of " << fall;
            // Zero is among the values, and dividing the built-in type by it is undefined.
            if (eb != 0) {
                EXPECT_TRUE(gleich(a / b, ea / eb)) << "quotient of " << fall;
            }
            EXPECT_EQ(a < b, ea < eb) << "order of " << fall;
            EXPECT_EQ(a == b, ea == eb) << "equality of " << fall;
        }
        // The counts lie close to 64, where bits move wholly into the other half, and at the outer
        // limits. 128 would be undefined for the built-in type.
        for (const int n : {1, 31, 63, 64, 65, 127})
            EXPECT_TRUE(gleich(a >> n, eingebaut(a) >> n) && gleich(a << n, eingebaut(a) << n))
                << "shift of " << halben(a) << " by " << n;
    }
}
#endif

}  // namespace
}  // namespace wirktafel::portabel
