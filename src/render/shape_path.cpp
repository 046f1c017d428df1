/*
 * Turns a scene shape into a cairo path and sets the pen and colour to paint it with. Path, pen
 * and colour are separate calls on one context, so a caller can trace once and then fill, stroke,
 * measure or hit-test the same outline. The traced outline stays the current path until the caller
 * uses it up or clears it.
 */
#include "render/shape_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {

namespace {

constexpr double kPi = std::numbers::pi;

void trace_rect(cairo_t* cr, double w, double h, double radius) {
  // At most half the shorter side, so that neighbouring arcs never overlap: a 100 by 40 box with
  // radius 30 gets 20.
  const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, 0, 0, w, h);
    return;
  }
  cairo_new_sub_path(cr);
  // cairo_arc joins the current point to its own start with a straight line, which gives three of
  // the sides; closing the path gives the top.
  cairo_arc(cr, w - r, r, r, -kPi / 2, 0);
  cairo_arc(cr, w - r, h - r, r, 0, kPi / 2);
  cairo_arc(cr, r, h - r, r, kPi / 2, kPi);
  cairo_arc(cr, r, r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void trace_ellipse(cairo_t* cr, double w, double h) {
  // The path is stored in device space as it is built, so scaling only while building it
  // leaves the stroke pen round.
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_set_matrix(cr, &saved);
}

}  // namespace

void trace_shape(cairo_t* cr, const scene::Shape& shape) {
  cairo_new_path(cr);
  switch (shape.kind) {
    case scene::ShapeKind::Rect:
      if (shape.width > 0 && shape.height > 0)
        trace_rect(cr, shape.width, shape.height, shape.corner_radius);
      break;
    case scene::ShapeKind::Ellipse:
      // A side of 0 would make the scale in trace_ellipse singular, an error that sticks to the
      // cairo context.
      if (shape.width > 0 && shape.height > 0) trace_ellipse(cr, shape.width, shape.height);
      break;
    case scene::ShapeKind::Polygon:
    case scene::ShapeKind::Line:
      for (std::size_t i = 0; i < shape.points.size(); ++i) {
        const auto& p = shape.points[i];
        if (i == 0)
          cairo_move_to(cr, p.x, p.y);
        else
          cairo_line_to(cr, p.x, p.y);
      }
      if (shape.kind == scene::ShapeKind::Polygon && !shape.points.empty()) cairo_close_path(cr);
      break;
  }
}

void set_stroke_pen(cairo_t* cr, const scene::Shape& shape) {
  cairo_set_line_width(cr, shape.stroke_width);
  const bool rect = shape.kind == scene::ShapeKind::Rect;
  cairo_set_line_join(cr, rect ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(
      cr, shape.kind == scene::ShapeKind::Line ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
}

void set_source_color(cairo_t* cr, const scene::Color& color) {
  cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

}  // namespace render
