#pragma once

#include <cairo.h>

#include <limits>

#include "scene/library.h"

namespace render {

// A box in device pixels that holds what some drawing inks: a faded or tinted clip's group is
// made only that large, not the whole picture's size. Most fades are of small things, and at a
// screen's own pixels a group of the whole picture costs more than everything else drawn.
class InkBounds {
 public:
  // Adds a box of the current user space (cairo's matrix) with `margin` of its own units
  // round it, for what antialiasing or a glyph's overhang inks beyond it.
  void add(cairo_t* cr, const scene::Box& box, double margin);
  // Adds a visual's box as VisualPainter::extent tells it, with the margin its kind needs.
  void add_visual(cairo_t* cr, const scene::Visual& visual, const scene::Box& box);
  bool empty() const { return !(m_x1 > m_x0 && m_y1 > m_y0); }
  // Clips `cr` to the box, grown to whole pixels; the user space is kept.
  void clip(cairo_t* cr) const;

 private:
  static constexpr double kNone = std::numeric_limits<double>::infinity();
  double m_x0 = kNone, m_y0 = kNone, m_x1 = -kNone, m_y1 = -kNone;
};

}  // namespace render
