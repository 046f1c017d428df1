/*
 * Adds shapes to a cairo path and computes points on curves; nothing here strokes or fills, so
 * painting is left to the caller.
 */
#include "portraits/path_util.h"

#include <cmath>

namespace portraits {

Point ellipse_point(double cx, double cy, double rx, double ry, double angle) {
  return {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
}

void ellipse_arc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to) {
  // Cairo stores path points already transformed, so the arc survives the restore and a later
  // stroke is not stretched by rx and ry. Neither radius may be zero, as cairo cannot invert such
  // a scale.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, from, to);
  cairo_restore(cr);
}

void ellipse_arc_negative(cairo_t* cr, double cx, double cy, double rx, double ry, double from,
                          double to) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc_negative(cr, 0, 0, 1, from, to);
  cairo_restore(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_sub_path(cr);
  ellipse_arc(cr, cx, cy, rx, ry, 0, 2 * kPi);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  ellipse(cr, cx, cy, r, r);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  // Each arc is joined to the last by a line, which makes the sides. r should be at most half the
  // shorter side.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

Point bezier_point(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

}  // namespace portraits
