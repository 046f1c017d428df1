#include "render/visual_painter.h"

#include <pango/pangocairo.h>

#include "render/shape_path.h"

namespace render {

void VisualPainter::paint(cairo_t* cr, const scene::Visual& visual, double alpha) const {
  if (alpha <= 0) return;
  if (visual.kind == scene::Visual::Kind::Image) {
    paint_image(cr, visual, alpha);
    return;
  }
  const bool faded = alpha < 1;
  if (faded) cairo_push_group(cr);
  if (visual.kind == scene::Visual::Kind::Shape)
    paint_shape(cr, visual.shape);
  else
    paint_text(cr, visual);
  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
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
  cairo_new_path(cr);
}

bool VisualPainter::image_size(const scene::Visual& visual, double& width, double& height) const {
  cairo_surface_t* image = m_images.get(visual);
  if (!image) return false;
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
  cairo_scale(cr, width / own_width, height / own_height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void VisualPainter::paint_text(cairo_t* cr, const scene::Visual& visual) const {
  PangoLayout* layout = m_text.static_text(visual);
  set_source_color(cr, visual.style.color);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

bool VisualPainter::contains(cairo_t* cr, const scene::Visual& visual, double x, double y) const {
  cairo_device_to_user(cr, &x, &y);
  switch (visual.kind) {
    case scene::Visual::Kind::Shape: {
      const scene::Shape& shape = visual.shape;
      trace_shape(cr, shape);
      bool hit = shape.fill && shape.kind != scene::ShapeKind::Line && cairo_in_fill(cr, x, y);
      if (!hit && shape.stroke && shape.stroke_width > 0) {
        set_stroke_pen(cr, shape);
        hit = cairo_in_stroke(cr, x, y);
      }
      cairo_new_path(cr);
      return hit;
    }
    case scene::Visual::Kind::Image: {
      double width = 0, height = 0;
      return image_size(visual, width, height) && x >= 0 && y >= 0 && x < width && y < height;
    }
    case scene::Visual::Kind::Text: {
      PangoRectangle logical;
      pango_layout_get_extents(m_text.static_text(visual), nullptr, &logical);
      const double left = logical.x / double{PANGO_SCALE}, top = logical.y / double{PANGO_SCALE};
      return x >= left && y >= top && x < left + logical.width / double{PANGO_SCALE} &&
             y < top + logical.height / double{PANGO_SCALE};
    }
  }
  return false;
}

}  // namespace render
