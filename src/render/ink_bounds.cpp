#include "render/ink_bounds.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Device pixels kept round the box, for antialiasing.
constexpr double kPixelMargin = 2;

}  // namespace

void InkBounds::add(cairo_t* cr, const scene::Box& box, double margin) {
  const double xs[2] = {box.x - margin, box.x + box.width + margin};
  const double ys[2] = {box.y - margin, box.y + box.height + margin};
  for (double x : xs) {
    for (double y : ys) {
      double dx = x, dy = y;
      cairo_user_to_device(cr, &dx, &dy);
      m_x0 = std::min(m_x0, dx), m_y0 = std::min(m_y0, dy);
      m_x1 = std::max(m_x1, dx), m_y1 = std::max(m_y1, dy);
    }
  }
}

void InkBounds::add_visual(cairo_t* cr, const scene::Visual& visual, const scene::Box& box) {
  // A text's box is its lines': glyphs may overhang it, by as much as a line at most.
  const bool text = visual.kind == scene::Visual::Kind::Text;
  add(cr, box, text ? std::max(box.height, 8.0) : 1.0);
}

void InkBounds::clip(cairo_t* cr) const {
  cairo_matrix_t user;
  cairo_get_matrix(cr, &user);
  cairo_identity_matrix(cr);
  const double x0 = std::floor(m_x0 - kPixelMargin), y0 = std::floor(m_y0 - kPixelMargin);
  const double x1 = std::ceil(m_x1 + kPixelMargin), y1 = std::ceil(m_y1 + kPixelMargin);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  cairo_set_matrix(cr, &user);
}

}  // namespace render
