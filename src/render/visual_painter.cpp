/*
 * Paints shapes, images and static texts into a cairo context, and hit-tests and measures them
 * from the same geometry. Shapes are traced afresh for painting, hit tests and extents, so the
 * conditions for fill and stroke have to agree in all three. Images get their size from image_size
 * and texts their box from the cached layout. Painting at partial alpha calls extent first, to
 * keep its temporary group small.
 */
#include "render/visual_painter.h"

#include <algorithm>
#include <limits>

#include "render/ink_bounds.h"
#include "render/shape_path.h"

namespace render {

void VisualPainter::paint(cairo_t* cr, const scene::Visual& visual, double alpha) const {
  if (alpha <= 0) return;
  // An image is a single paint operation, so it takes alpha directly and needs no group.
  if (visual.kind == scene::Visual::Kind::Image) {
    paint_image(cr, visual, alpha);
    return;
  }
  const bool faded = alpha < 1;
  if (faded) {
    // The group no larger than what the visual inks.
    cairo_save(cr);
    scene::Box box;
    // When there is no extent, no clip is set and the group covers whatever clip was already in
    // force. The restore after the group is painted removes this one.
    if (extent(cr, visual, box)) {
      InkBounds ink;
      ink.add_visual(cr, visual, box);
      ink.clip(cr);
    }
    cairo_push_group(cr);
  }
  if (visual.kind == scene::Visual::Kind::Shape)
    paint_shape(cr, visual.shape);
  else
    paint_text(cr, visual);
  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
}

void VisualPainter::paint_shape(cairo_t* cr, const scene::Shape& shape) const {
  trace_shape(cr, shape);
  if (shape.fill && shape.kind != scene::ShapeKind::Line) {
    set_source_color(cr, *shape.fill);
    cairo_fill_preserve(cr);
  }
  if (shape.stroke && shape.stroke_width > 0) {
    set_stroke_pen(cr, shape);
    set_source_color(cr, *shape.stroke);
    cairo_stroke_preserve(cr);
  }
  // The preserve calls kept the path so that the stroke could reuse it; left in place, it could
  // leak into later drawing.
  cairo_new_path(cr);
}

bool VisualPainter::image_size(const scene::Visual& visual, double& width, double& height) const {
  cairo_surface_t* image = m_images.get(visual);
  if (!image) return false;
  // Each side falls back on its own, without keeping proportions: a 100x50 file with image_width
  // 300 and image_height 0 is drawn 300x50.
  width = visual.image_width > 0 ? visual.image_width : cairo_image_surface_get_width(image);
  height = visual.image_height > 0 ? visual.image_height : cairo_image_surface_get_height(image);
  return width > 0 && height > 0;
}

void VisualPainter::paint_image(cairo_t* cr, const scene::Visual& visual, double alpha) const {
  double width = 0, height = 0;
  if (!image_size(visual, width, height)) return;
  cairo_surface_t* image = m_images.get(visual);
  const int own_width = cairo_image_surface_get_width(image);
  const int own_height = cairo_image_surface_get_height(image);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  // The clip is set before scaling, in drawn units. From here one unit is one image pixel: a file
  // 200 wide drawn 100 wide gets a factor of 0.5.
  cairo_scale(cr, width / own_width, height / own_height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void VisualPainter::paint_text(cairo_t* cr, const scene::Visual& visual) const {
  set_source_color(cr, visual.style.color);
  // The layout is kept under the visual's address, so `visual` must be the library's own object,
  // not a temporary copy.
  m_text.static_text(visual).draw(cr);
}

bool VisualPainter::contains(cairo_t* cr, const scene::Visual& visual, double x, double y) const {
  cairo_device_to_user(cr, &x, &y);
  switch (visual.kind) {
    case scene::Visual::Kind::Shape: {
      const scene::Shape& shape = visual.shape;
      trace_shape(cr, shape);
      bool hit = shape.fill && shape.kind != scene::ShapeKind::Line && cairo_in_fill(cr, x, y);
      if (!hit && shape.stroke && shape.stroke_width > 0) {
        // cairo_in_stroke tests against the current pen, so it has to be set first.
        set_stroke_pen(cr, shape);
        hit = cairo_in_stroke(cr, x, y);
      }
      cairo_new_path(cr);
      return hit;
    }
    case scene::Visual::Kind::Image:
    case scene::Visual::Kind::Text: {
      // Images and texts are hit anywhere in their box.
      scene::Box box;
      // Left and top edges count, right and bottom do not: a box from 0 to 100 is hit at 0 but not
      // at 100.
      return extent(cr, visual, box) && x >= box.x && y >= box.y && x < box.x + box.width &&
             y < box.y + box.height;
    }
  }
  return false;
}

bool VisualPainter::extent(cairo_t* cr, const scene::Visual& visual, scene::Box& box) const {
  box = {};
  switch (visual.kind) {
    case scene::Visual::Kind::Shape: {
      const scene::Shape& shape = visual.shape;
      trace_shape(cr, shape);
      constexpr double kNone = std::numeric_limits<double>::infinity();
      double x0 = kNone, y0 = kNone, x1 = -kNone, y1 = -kNone;
      auto add = [&](double a0, double b0, double a1, double b1) {
        // Merging that all-zero answer would stretch a stroke spanning 50 to 80 into a box from 0
        // to 80.
        if (a1 <= a0 && b1 <= b0) return;  // cairo's answer for an empty path
        x0 = std::min(x0, a0), y0 = std::min(y0, b0), x1 = std::max(x1, a1), y1 = std::max(y1, b1);
      };
      double a0, b0, a1, b1;
      if (shape.fill && shape.kind != scene::ShapeKind::Line) {
        cairo_fill_extents(cr, &a0, &b0, &a1, &b1);
        add(a0, b0, a1, b1);
      }
      if (shape.stroke && shape.stroke_width > 0) {
        set_stroke_pen(cr, shape);
        cairo_stroke_extents(cr, &a0, &b0, &a1, &b1);
        add(a0, b0, a1, b1);
      }
      cairo_new_path(cr);
      // With nothing added, the infinities are still reversed and this test fails.
      if (!(x1 >= x0 && y1 >= y0)) return false;
      box = {x0, y0, x1 - x0, y1 - y0};
      return true;
    }
    case scene::Visual::Kind::Image:
      box.x = box.y = 0;
      return image_size(visual, box.width, box.height);
    case scene::Visual::Kind::Text: {
      const TextLayout::Box logical = m_text.static_text(visual).logical();
      box = {logical.x, logical.y, logical.width, logical.height};
      return box.width > 0 && box.height > 0;
    }
  }
  return false;
}

}  // namespace render
