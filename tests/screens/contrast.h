#pragma once

// WCAG 2 relative luminance and contrast ratio of sRGB colours (alpha is not looked at).

#include <cmath>

#include "scene/library.h"

namespace screens {

inline double relative_luminance(const scene::Color& c) {
  auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// From 1 (the same luminance) to 21 (black on white), whichever colour is the lighter.
inline double contrast_ratio(const scene::Color& a, const scene::Color& b) {
  const double la = relative_luminance(a), lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace screens
