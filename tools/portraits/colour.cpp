/*
 * Colour arithmetic on byte channels. Mixing runs in doubles, and darker and lighter are mixes
 * towards black and white, so they share its rounding.
 */
#include "portraits/colour.h"

#include <algorithm>
#include <cmath>

namespace portraits {

namespace {

std::uint8_t channel(double v) {
  // Rounds before clamping, so 127.5 becomes 128 and -3 becomes 0 instead of wrapping.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
  return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
          channel(a.b + (b.b - a.b) * t)};
}

Rgb darker(Rgb c, double amount) {
  return mix(c, Rgb{0, 0, 0}, amount);
}

Rgb lighter(Rgb c, double amount) {
  return mix(c, Rgb{255, 255, 255}, amount);
}

int chroma(Rgb c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

void set_source(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

}  // namespace portraits
