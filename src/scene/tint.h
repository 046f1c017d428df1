#pragma once

#include <string>

#include "scene/library.h"

namespace scene {

// A colour transform of a whole clip: per channel, old value times multiplier plus offset,
// limited to 0..255. A new tint replaces the old one; tints set on one clip never combine.
struct Tint {
  double red_multiplier = 1, green_multiplier = 1, blue_multiplier = 1, alpha_multiplier = 1;
  double red_offset = 0, green_offset = 0, blue_offset = 0, alpha_offset = 0;

  Color apply(Color c) const;
  // "rm,gm,bm,am,ro,go,bo,ao", numbers in their shortest exact form.
  std::string describe() const;

  friend bool operator==(const Tint&, const Tint&) = default;
};

// One channel: old * multiplier + offset, clamped. Large multipliers such as 16711680 turn any
// non-zero value into 255 and leave 0 at 0.
std::uint8_t tint_channel(std::uint8_t value, double multiplier, double offset);

}  // namespace scene
