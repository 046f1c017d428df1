#pragma once

#include <cairo.h>

#include <cstdint>

namespace portraits {

// An opaque colour; portraits compare them exactly, so they are bytes rather than doubles.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb rgb(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
          static_cast<std::uint8_t>(hex)};
}

// a at t = 0, b at t = 1.
Rgb mix(Rgb a, Rgb b, double t);
// Scales the channels towards black (amount 0..1).
Rgb darker(Rgb c, double amount);
// Moves the channels towards white (amount 0..1).
Rgb lighter(Rgb c, double amount);
// The largest difference between two channels: 0 for greys.
int chroma(Rgb c);

void set_source(cairo_t* cr, Rgb c, double alpha = 1.0);

}  // namespace portraits
