#pragma once

// The image's own row loop (see Malflaeche::Bildmalen), apart from the surface so that the
// benchmarks can time it alone.

#include <cstddef>
#include <cstdint>

namespace wirktafel::detail {

// Bildmalen keeps the points that a row shows as bits, a byte per group of eight pixels; the bytes
// of one row's groups lie BitgruppenSchritt apart.
inline constexpr std::size_t BitgruppenSchritt = 576;
// Writes the pixels of groups 0 to gruppen - 1 of an image row from its bits: group g's byte is
// bits[g * BitgruppenSchritt], its lowest bit pixel 8g, 1 for black.
using Zeilenmacher = void (*)(std::uint32_t* ziel, const std::uint8_t* bits, std::size_t gruppen);
// The row loop for this processor: with AVX2's 32-byte moves where it has them, asked once.
[[nodiscard]] Zeilenmacher zeilenmacher();

}  // namespace wirktafel::detail
