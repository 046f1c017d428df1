/*
 * Turns a pointer position on the stage into a slider value. The slider's stage matrix is rebuilt
 * and inverted on each move, so a drag follows a slider that is itself moving; the local point is
 * then projected on the thumb's track. The slider is held weakly, and moves do nothing once it has
 * left the scene.
 */
#include "app/window/slider_drag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/clip_items.h"
#include "render/control_painter.h"
#include "scene/scene.h"

namespace app::window {

// Multiplies the placements from the root down to the clip. Fails, leaving out untouched, when a
// clip on the way is hidden or its parent's current frame does not show it.
bool stage_matrix_of(const scene::Clip& clip, cairo_matrix_t& out) {
  if (!clip.in_scene()) return false;
  std::vector<const scene::Clip*> chain;  // the clip up to the root
  for (const scene::Clip* c = &clip; c; c = c->parent()) chain.push_back(c);
  cairo_matrix_t matrix;
  cairo_matrix_init_identity(&matrix);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!(*it)->visible()) return false;
    // The last link is the clip itself: its visibility counts, but it has no child to place.
    if (it + 1 == chain.rend()) break;
    const scene::Clip* child = *(it + 1);
    bool placed = false;
    for (const render::PresentItem& item : render::present_items(**it)) {
      if (item.child != child) continue;
      cairo_matrix_t next;
      if (!render::placed_matrix(matrix, item.transform, next)) return false;
      matrix = next;
      placed = true;
      break;
    }
    if (!placed) return false;
  }
  out = matrix;
  return true;
}

double slider_value_at(const scene::SliderDef& slider, double x, double y) {
  const render::SliderGeometry low = render::slider_geometry(slider, slider.minimum);
  const render::SliderGeometry high = render::slider_geometry(slider, slider.maximum);
  const double dx = high.thumb_x - low.thumb_x, dy = high.thumb_y - low.thumb_y;
  const double length2 = dx * dx + dy * dy;
  // The share of the track covered by the point's projection, so movement across the track changes
  // nothing; a track of no length gives 0.
  double f = length2 > 0 ? ((x - low.thumb_x) * dx + (y - low.thumb_y) * dy) / length2 : 0;
  f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0;
  const double span = slider.maximum - slider.minimum;
  if (!(span > 0)) return slider.minimum;
  double value = slider.minimum + f * span;
  if (slider.step > 0)
    value = slider.minimum + std::round((value - slider.minimum) / slider.step) * slider.step;
  // Rounding to a step can overshoot: from 0 to 10 by 4, the far end gives 2.5 steps, rounded to
  // 3, so 12, brought back to 10.
  return std::clamp(value, slider.minimum, slider.maximum);
}

bool SliderDrag::active() const {
  const auto slider = m_slider.lock();
  return slider && slider->in_scene();
}

bool SliderDrag::to_local(double& x, double& y) const {
  const auto slider = m_slider.lock();
  cairo_matrix_t matrix;
  if (!slider || !stage_matrix_of(*slider, matrix)) return false;
  if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return false;
  cairo_matrix_transform_point(&matrix, &x, &y);
  return true;
}

void SliderDrag::begin(scene::Clip& slider, double x, double y) {
  m_slider.reset();
  if (!slider.is_slider() || !slider.symbol().slider) return;
  m_slider = slider.weak_from_this();
  m_grab_x = m_grab_y = 0;
  // The drag stays active with no grab offset, so a later move can still set the value.
  if (!to_local(x, y)) return;
  const render::SliderGeometry g = render::slider_geometry(*slider.symbol().slider, slider.value());
  const double gx = g.thumb_x - x, gy = g.thumb_y - y;
  // A press on the thumb keeps its offset and leaves the value alone, so the thumb does not jump.
  // Pressed 3 units right of its centre, m_grab_x is -3, and later moves aim the centre 3 units
  // left of the pointer.
  if (gx * gx + gy * gy <= g.thumb_radius * g.thumb_radius) {
    m_grab_x = gx;
    m_grab_y = gy;
    return;
  }
  set_from(x, y);
}

void SliderDrag::move(double x, double y) {
  if (active() && to_local(x, y)) set_from(x, y);
}

void SliderDrag::set_from(double x, double y) {
  const auto slider = m_slider.lock();
  if (!slider) return;
  slider->set_value(slider_value_at(*slider->symbol().slider, x + m_grab_x, y + m_grab_y));
  slider->scene().dispatch(*slider, scene::Event::ThumbDrag);
}

}  // namespace app::window
