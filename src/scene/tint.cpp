/*
 * Applies a colour transform channel by channel and writes one out as text.
 */
#include "scene/tint.h"

#include <charconv>
#include <cmath>

#include "base/float_chars.h"

namespace scene {

std::uint8_t tint_channel(std::uint8_t value, double multiplier, double offset) {
  const double v = value * multiplier + offset;
  if (!(v > 0)) return 0;  // also catches NaN
  // Both bounds are tested before the cast, since converting a double outside the target's range
  // is undefined behaviour.
  if (v >= 255) return 255;
  // The cast drops the fraction: 255 * 0.478 is 121.89 and gives 121.
  return static_cast<std::uint8_t>(v);
}

Color Tint::apply(Color c) const {
  return {tint_channel(c.r, red_multiplier, red_offset),
          tint_channel(c.g, green_multiplier, green_offset),
          tint_channel(c.b, blue_multiplier, blue_offset),
          tint_channel(c.a, alpha_multiplier, alpha_offset)};
}

namespace {
std::string shortest(double v) {
  char buf[32];
  // The characters written have no terminating zero, so the string is built from buf up to end.
  auto [end, ec] = base::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}
}  // namespace

std::string Tint::describe() const {
  std::string s;
  // Multipliers come before offsets; the default tint reads "1,1,1,1,0,0,0,0".
  for (double v : {red_multiplier, green_multiplier, blue_multiplier, alpha_multiplier, red_offset,
                   green_offset, blue_offset, alpha_offset}) {
    if (!s.empty()) s += ',';
    s += shortest(v);
  }
  return s;
}

}  // namespace scene
