/*
 * Fits the stage into a window by scale mode and alignment, and maps window points back onto it.
 * The geometry is all in place(): output() applies it to a picture capped in pixels, and
 * to_stage() inverts it. For a turned page, unturn() must run first, as it yields the size and
 * point that to_stage() takes.
 */
#include "platform/windowed/stage_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::windowed {

StageView::Rect StageView::place(double width, double height) const {
  if (!(m_stage_width > 0 && m_stage_height > 0 && width > 0 && height > 0))
    return {0, 0, std::max(width, 0.0), std::max(height, 0.0)};
  if (m_mode == ScaleMode::ExactFit) return {0, 0, width, height};
  const double sx = width / m_stage_width, sy = height / m_stage_height;
  // A 400x300 stage in an 800x900 window has ratios 2 and 3: ShowAll gives 800x600, NoBorder
  // 1200x900.
  const double scale = m_mode == ScaleMode::ShowAll    ? std::min(sx, sy)
                       : m_mode == ScaleMode::NoBorder ? std::max(sx, sy)
                                                       : 1.0;
  Rect r{0, 0, m_stage_width * scale, m_stage_height * scale};
  if (m_align == Align::Center) {
    // Negative when the stage overflows, so both sides are cropped equally.
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
  }
  return r;
}

StageView::Output StageView::output(int width, int height, long long max_pixels) const {
  Output out{std::max(width, 1), std::max(height, 1), {}};
  const double pixels = static_cast<double>(out.width) * out.height;
  if (max_pixels > 0 && pixels > static_cast<double>(max_pixels)) {
    // The root spreads the cut over both sides: four times too many pixels halves each.
    const double shrink = std::sqrt(static_cast<double>(max_pixels) / pixels);
    out.width = std::max(1, static_cast<int>(out.width * shrink));
    out.height = std::max(1, static_cast<int>(out.height * shrink));
  }
  out.stage = place(out.width, out.height);
  return out;
}

void StageView::to_stage(double width, double height, double& x, double& y) const {
  const Rect r = place(width, height);
  if (!(r.width > 0 && r.height > 0)) return;
  x = (x - r.x) * m_stage_width / r.width;
  y = (y - r.y) * m_stage_height / r.height;
}

void StageView::unturn(double& width, double& height, double& x, double& y) {
  // The window's point (u, v) lies at (width - v, u) on the turned box.
  const double u = y, v = width - x;
  x = u;
  y = v;
  std::swap(width, height);
}

}  // namespace platform::windowed
