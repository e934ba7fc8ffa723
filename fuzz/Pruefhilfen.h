// What the fuzz targets' checks share: their own code kept out of the coverage that guides the
// fuzzer, and block comparisons that cost what the bytes cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// For a target's checks: their own branches and comparisons tell the fuzzer nothing about the
// code under test, and counting them at every step would cost a good part of an input's time.
#define OHNE_ABDECKUNG __attribute__((no_sanitize("coverage")))

namespace pruefhilfen {

// Both read their bytes as plain words, without the sanitizers' checks and the fuzzer's
// comparison hooks that a memcmp of a matrix's 200 KB would go through at every input.

// Whether the n bytes at a and at b differ.
__attribute__((no_sanitize("address", "undefined", "coverage"))) inline bool verschieden(
    const void* a, const void* b, std::size_t n) {
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    std::uint64_t anders = 0;
    std::size_t i = 0;
    for (; i + sizeof anders <= n; i += sizeof anders) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, pa + i, sizeof wa);
        std::memcpy(&wb, pb + i, sizeof wb);
        anders |= wa ^ wb;
    }
    for (; i < n; ++i) anders |= pa[i] ^ pb[i];
    return anders != 0;
}

// Whether the n bytes at p are all 0.
__attribute__((no_sanitize("address", "undefined", "coverage"))) inline bool nurNullen(
    const void* p, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    std::uint64_t gesetzt = 0;
    std::size_t i = 0;
    for (; i + sizeof gesetzt <= n; i += sizeof gesetzt) {
        std::uint64_t wort;
        std::memcpy(&wort, bytes + i, sizeof wort);
        gesetzt |= wort;
    }
    for (; i < n; ++i) gesetzt |= bytes[i];
    return gesetzt == 0;
}

}  // namespace pruefhilfen
