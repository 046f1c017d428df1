#pragma once

// Conversions between cairo's ARGB32 words (alpha in the top byte, colour premultiplied by
// alpha, native-endian) and plain colours.

#include <cstdint>
#include <cstring>

#include "scene/library.h"

namespace render {

inline std::uint32_t load_pixel(const std::uint8_t* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline void store_pixel(std::uint8_t* at, std::uint32_t word) {
  std::memcpy(at, &word, sizeof word);
}

// Rounds to the nearest colour value; a transparent pixel has no colour and reads as black.
inline scene::Color unpremultiply(std::uint32_t word) {
  const unsigned a = word >> 24;
  if (a == 0) return {0, 0, 0, 0};
  auto channel = [a](unsigned premultiplied) {
    const unsigned v = (premultiplied * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
  };
  return {channel((word >> 16) & 0xff), channel((word >> 8) & 0xff), channel(word & 0xff),
          static_cast<std::uint8_t>(a)};
}

inline std::uint32_t premultiply(scene::Color c) {
  auto channel = [a = unsigned{c.a}](unsigned v) { return (v * a + 127) / 255; };
  return (std::uint32_t{c.a} << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

}  // namespace render
