#pragma once

// What standard C++20 does not offer and the compilers offer each in their own way, in one
// place: checked 64-bit sums and products, a 128-bit unsigned number, writing a file out to the
// disk, whether a file is a terminal, and the name of the type of the exception being handled.
// Everywhere else the board is standard C++ that MSVC compiles as well as GCC and Clang.
//
// With GCC and Clang the compilers' built-ins are used (WIRKTAFEL_GNU is 1); elsewhere, and
// whenever WIRKTAFEL_NUR_STANDARD is 1, the standard fallbacks below. script/test compiles and
// tests the core with WIRKTAFEL_NUR_STANDARD=1 and the compilers' own constructs forbidden
// (cmake/nurStandard.h), as an MSVC build would see it. The fallbacks are also compiled and
// tested against the built-ins in every build (tests/kern/PortabelTest.cpp).

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#if !defined(WIRKTAFEL_NUR_STANDARD)
#define WIRKTAFEL_NUR_STANDARD 0
#endif
#if (defined(__GNUC__) || defined(__clang__)) && !WIRKTAFEL_NUR_STANDARD
#define WIRKTAFEL_GNU 1
#else
#define WIRKTAFEL_GNU 0
#endif

// Whether ausnahmetyp() can name the type: with the C++ runtime of GCC and Clang (the Itanium
// ABI's <cxxabi.h>).
#if WIRKTAFEL_GNU && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define WIRKTAFEL_AUSNAHMETYP 1
#else
#define WIRKTAFEL_AUSNAHMETYP 0
#endif

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace wirktafel::portabel {

/// The type of the exception being handled, as the source names it ("int", "Meins"), where the
/// C++ runtime can say (WIRKTAFEL_AUSNAHMETYP); empty elsewhere, and outside a handler.
[[nodiscard]] inline std::string ausnahmetyp() {
#if WIRKTAFEL_AUSNAHMETYP
    const std::type_info* typ = abi::__cxa_current_exception_type();
    if (typ == nullptr) return {};
    int fehler = 0;
    char* klar = abi::__cxa_demangle(typ->name(), nullptr, nullptr, &fehler);
    std::string name = fehler == 0 && klar != nullptr ? klar : typ->name();
    std::free(klar);
    return name;
#else
    return {};
#endif
}

/// The standard fallback of summeUeberlaeuft.
[[nodiscard]] constexpr bool summeUeberlaeuftStandard(std::int64_t a, std::int64_t b,
                                                      std::int64_t& summe) noexcept {
    summe =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    constexpr auto groesst = std::numeric_limits<std::int64_t>::max();
    constexpr auto kleinst = std::numeric_limits<std::int64_t>::min();
    return b > 0 ? a > groesst - b : a < kleinst - b;
}

/// The standard fallback of produktUeberlaeuft.
[[nodiscard]] constexpr bool produktUeberlaeuftStandard(std::int64_t a, std::int64_t b,
                                                        std::int64_t& produkt) noexcept {
    produkt =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
    constexpr auto kleinst = std::numeric_limits<std::int64_t>::min();
    if (a == 0 || b == 0) return false;
    // -1 times the smallest value is the one product whose check below would itself overflow.
    if (a == -1) return b == kleinst;
    if (b == -1) return a == kleinst;
    // Otherwise the wrapped product divided by b gives a back exactly when nothing wrapped.
    return produkt / b != a;
}

/// a + b into summe, wrapped around at the ends of the 64-bit range; true when the exact sum
/// lies outside that range.
[[nodiscard]] inline bool summeUeberlaeuft(std::int64_t a, std::int64_t b,
                                           std::int64_t& summe) noexcept {
#if WIRKTAFEL_GNU
    return __builtin_add_overflow(a, b, &summe);
#else
    return summeUeberlaeuftStandard(a, b, summe);
#endif
}

/// a * b into produkt, wrapped around at the ends of the 64-bit range; true when the exact
/// product lies outside that range.
[[nodiscard]] inline bool produktUeberlaeuft(std::int64_t a, std::int64_t b,
                                             std::int64_t& produkt) noexcept {
#if WIRKTAFEL_GNU
    return __builtin_mul_overflow(a, b, &produkt);
#else
    return produktUeberlaeuftStandard(a, b, produkt);
#endif
}

/// An unsigned 128-bit number from two 64-bit halves, with the arithmetic of unsigned integers
/// (modulo 2^128): the standard fallback of Breit. Converts implicitly from unsigned 64-bit
/// values, explicitly to whole numbers (the low 64 bits) and to long double.
class Breit128 {
public:
    constexpr Breit128() noexcept = default;
    // NOLINTNEXTLINE(google-explicit-constructor): stands in for a built-in integer type
    constexpr Breit128(std::uint64_t wert) noexcept : tief_(wert) {}

    template <std::integral T>
    constexpr explicit operator T() const noexcept {
        return static_cast<T>(tief_);
    }
    constexpr explicit operator long double() const noexcept {
        return static_cast<long double>(hoch_) * 18446744073709551616.0L +
               static_cast<long double>(tief_);
    }

    [[nodiscard]] constexpr std::uint64_t hoch() const noexcept { return hoch_; }
    [[nodiscard]] constexpr std::uint64_t tief() const noexcept { return tief_; }

    friend constexpr bool operator==(Breit128, Breit128) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Breit128 a, Breit128 b) noexcept {
        if (a.hoch_ != b.hoch_) return a.hoch_ <=> b.hoch_;
        return a.tief_ <=> b.tief_;
    }

    friend constexpr Breit128 operator+(Breit128 a, Breit128 b) noexcept {
        const std::uint64_t tief = a.tief_ + b.tief_;
        return {a.hoch_ + b.hoch_ + (tief < a.tief_ ? 1U : 0U), tief};
    }
    friend constexpr Breit128 operator-(Breit128 a, Breit128 b) noexcept {
        return {a.hoch_ - b.hoch_ - (a.tief_ < b.tief_ ? 1U : 0U), a.tief_ - b.tief_};
    }
    friend constexpr Breit128 operator*(Breit128 a, Breit128 b) noexcept {
        // The full product of the low halves from 32-bit pieces; the high halves only add
        // their low 64 bits of product to the upper half.
        constexpr std::uint64_t maske = 0xffffffffU;
        const std::uint64_t a0 = a.tief_ & maske, a1 = a.tief_ >> 32;
        const std::uint64_t b0 = b.tief_ & maske, b1 = b.tief_ >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t mitte = (p00 >> 32) + (p01 & maske) + (p10 & maske);
        const std::uint64_t tief = (mitte << 32) | (p00 & maske);
        const std::uint64_t hoch = p11 + (p01 >> 32) + (p10 >> 32) + (mitte >> 32);
        return {hoch + a.hoch_ * b.tief_ + a.tief_ * b.hoch_, tief};
    }
    friend constexpr Breit128 operator<<(Breit128 a, int n) noexcept {
        if (n == 0) return a;
        if (n >= 64) return {a.tief_ << (n - 64), 0};
        return {(a.hoch_ << n) | (a.tief_ >> (64 - n)), a.tief_ << n};
    }
    friend constexpr Breit128 operator>>(Breit128 a, int n) noexcept {
        if (n == 0) return a;
        if (n >= 64) return {0, a.hoch_ >> (n - 64)};
        return {a.hoch_ >> n, (a.tief_ >> n) | (a.hoch_ << (64 - n))};
    }
    /// Undefined for b == 0, as for the built-in types.
    friend constexpr Breit128 operator/(Breit128 a, Breit128 b) noexcept {
        if (a.hoch_ == 0 && b.hoch_ == 0) return a.tief_ / b.tief_;
        // Long division a bit at a time, from the highest bit of a down.
        Breit128 quotient, rest;
        for (int bit = 127; bit >= 0; --bit) {
            rest = (rest << 1) | ((a >> bit) & Breit128{1});
            if (rest >= b) {
                rest = rest - b;
                quotient = quotient | (Breit128{1} << bit);
            }
        }
        return quotient;
    }
    friend constexpr Breit128 operator|(Breit128 a, Breit128 b) noexcept {
        return {a.hoch_ | b.hoch_, a.tief_ | b.tief_};
    }
    friend constexpr Breit128 operator&(Breit128 a, Breit128 b) noexcept {
        return {a.hoch_ & b.hoch_, a.tief_ & b.tief_};
    }

private:
    constexpr Breit128(std::uint64_t hoch, std::uint64_t tief) noexcept
        : hoch_(hoch), tief_(tief) {}

    std::uint64_t hoch_ = 0;
    std::uint64_t tief_ = 0;
};

/// 128 bits: room for the squares and products of any two 64-bit values.
#if WIRKTAFEL_GNU
__extension__ typedef unsigned __int128 Breit;
#else
using Breit = Breit128;
#endif

/// Writes what the system still holds of the open file with descriptor (handle) to the disk;
/// true when that worked.
[[nodiscard]] inline bool aufDiePlatte(int handle) noexcept {
#if defined(_WIN32)
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

/// Whether the open file with descriptor handle is a terminal (a console on Windows).
[[nodiscard]] inline bool istTerminal(int handle) noexcept {
#if defined(_WIN32)
    return _isatty(handle) != 0;
#else
    return ::isatty(handle) != 0;
#endif
}

}  // namespace wirktafel::portabel
