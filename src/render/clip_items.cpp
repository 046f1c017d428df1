/*
 * Works out what a clip shows on its current frame and where each item stands. present_items()
 * lists drawings and children in placement order, and placed_matrix() turns an item's transform
 * into a matrix, rejecting those that cannot be inverted.
 */
#include "render/clip_items.h"

#include <cmath>
#include <numbers>

#include "scene/animation.h"

namespace render {

std::vector<PresentItem> present_items(const scene::Clip& clip) {
  const auto& items = clip.symbol().items;
  const auto& children = clip.children();
  std::vector<PresentItem> out;
  out.reserve(items.size());
  std::size_t next_child = 0;  // children are sorted by the item that placed them
  for (std::size_t i = 0; i < items.size(); ++i) {
    const scene::Placement& item = items[i];
    const int index = static_cast<int>(i);
    if (item.symbol >= 0) {
      // One pass serves both lists, as next_child only moves forward; a symbol item without a
      // matching child is left out.
      while (next_child < children.size() && children[next_child]->placement() < index)
        ++next_child;
      if (next_child < children.size() && children[next_child]->placement() == index)
        out.push_back({&item, children[next_child].get(),
                       scene::animated_transform(item, clip.current_frame())});
    } else if (item.visual && item.frames.contains(clip.current_frame())) {
      out.push_back({&item, nullptr, scene::animated_transform(item, clip.current_frame())});
    }
  }
  return out;
}

bool placed_matrix(const cairo_matrix_t& matrix, const scene::Transform& t, cairo_matrix_t& out) {
  cairo_matrix_t local;
  // Cairo applies the last of these calls first, so a point is scaled, then rotated, then moved.
  cairo_matrix_init_translate(&local, t.x, t.y);
  cairo_matrix_rotate(&local, t.rotation * std::numbers::pi / 180);
  cairo_matrix_scale(&local, t.scale_x, t.scale_y);
  cairo_matrix_multiply(&out, &local, &matrix);
  // The determinant is the factor by which areas grow: scales of 2 and 3 give 6, a scale of 0
  // gives 0.
  const double det = out.xx * out.yy - out.xy * out.yx;
  return std::isfinite(det) && std::isfinite(out.x0) && std::isfinite(out.y0) &&
         std::abs(det) > 1e-12;
}

}  // namespace render
