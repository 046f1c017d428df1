/*
 * Builds the outlines of short hair as cairo paths and strokes lines in the hair's darker shade. A
 * cap follows an ellipse slightly larger than the skull and closes along a hairline curve; curls
 * and tufts are placed on the same curves, so they need the same cap and line as the cap itself.
 * The path builders only append to the current path and leave painting to the caller. Y grows
 * downwards, so subtracting raises a point.
 */
#include "portraits/hair_shapes.h"

#include <algorithm>
#include <cmath>

namespace portraits {

Hairline even_hairline(const FaceGeometry& g, double mid_y, double temple_y) {
  // With both handles at height h the curve's middle is at (2 * temple_y + 6 * h) / 8.
  const double h = (8 * mid_y - 2 * temple_y) / 6;
  return {{g.cx + g.rx * 0.86, temple_y},
          {g.cx + g.rx * 0.5, h},
          {g.cx - g.rx * 0.5, h},
          {g.cx - g.rx * 0.86, temple_y}};
}

double ear_top_drop(const FaceGeometry& g) {
  // The ear's top edge, overlapped by 0.006 and measured from the skull's centre so that it can
  // serve as Cap::side_drop.
  return g.ear_y - g.ear_ry + 0.006 - g.cy;
}

void cap_path(cairo_t* cr, const FaceGeometry& g, const Cap& cap, const Hairline& line) {
  const double rx = g.rx + cap.grow_x, ry = g.ry + cap.grow_y;
  const double low = g.cy + cap.side_drop;
  // The outline leaves the skull's ellipse above the ears and comes down close to the head
  // into the sideburns, so the sides do not stand out like a helmet.
  constexpr double kLift = 0.32;
  const Point left = ellipse_point(g.cx, g.cy, rx, ry, kPi + kLift);
  const Point right = ellipse_point(g.cx, g.cy, rx, ry, 2 * kPi - kLift);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, g.cx - g.rx * 0.93, low);
  cairo_line_to(cr, g.cx - g.rx + 0.002, low);
  cairo_curve_to(cr, g.cx - g.rx - 0.002, low - 0.03, g.cx - rx, left.y + 0.03, left.x, left.y);
  ellipse_arc(cr, g.cx, g.cy, rx, ry, kPi + kLift, 2 * kPi - kLift);
  cairo_curve_to(cr, g.cx + rx, right.y + 0.03, g.cx + g.rx + 0.002, low - 0.03,
                 g.cx + g.rx - 0.002, low);
  cairo_line_to(cr, g.cx + g.rx * 0.93, low);
  // The outline arrives on the +x side, so the hairline must run from +x to -x; reversed, the
  // edges would cross over the forehead.
  cairo_line_to(cr, line.p0.x, line.p0.y);
  cairo_curve_to(cr, line.c1.x, line.c1.y, line.c2.x, line.c2.y, line.p3.x, line.p3.y);
  cairo_close_path(cr);
}

double cap_top_at(const FaceGeometry& g, const Cap& cap, double x) {
  const double rx = g.rx + cap.grow_x, ry = g.ry + cap.grow_y;
  // Beyond the cap's width the clamp keeps the root real and the result is g.cy; at u = 0.6 it is
  // g.cy - 0.8 * ry.
  const double u = std::clamp((x - g.cx) / rx, -1.0, 1.0);
  return g.cy - ry * std::sqrt(1 - u * u);
}

void cap_curls(cairo_t* cr, const FaceGeometry& g, const Cap& cap, const Hairline& line,
               double outer_r, double line_r) {
  const double rx = g.rx + cap.grow_x - outer_r * 0.45, ry = g.ry + cap.grow_y - outer_r * 0.45;
  // The angle past the horizontal where the ellipse has dropped by side_drop, so the end curls sit
  // level with the sideburns.
  const double d = std::asin(std::clamp(cap.side_drop / ry, -0.9, 0.9));
  constexpr int kOuter = 12;
  for (int i = 0; i <= kOuter; ++i) {
    const double a = kPi - d + (kPi + 2 * d) * i / kOuter;
    const Point p = ellipse_point(g.cx, g.cy, rx, ry, a);
    circle(cr, p.x, p.y, outer_r);
  }
  constexpr int kLine = 7;
  for (int i = 0; i <= kLine; ++i) {
    const Point p = line.at(static_cast<double>(i) / kLine);
    circle(cr, p.x, p.y - line_r * 0.2, line_r);
  }
}

void fringe_tufts(cairo_t* cr, const Hairline& line, int count, double depth) {
  for (int i = 0; i < count; ++i) {
    // With count 5 the first tuft spans t from 0.03 to 0.17 and has its tip at 0.12, past the
    // middle, so the points lean one way.
    const double t0 = (i + 0.15) / count, t1 = (i + 0.85) / count, tm = (i + 0.6) / count;
    const Point a = line.at(t0), b = line.at(t1), m = line.at(tm);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, a.x, a.y - 0.004);
    cairo_curve_to(cr, a.x, a.y + depth * 0.5, m.x, m.y + depth * 0.6, m.x, m.y + depth);
    cairo_curve_to(cr, m.x, m.y + depth * 0.3, b.x, b.y, b.x, b.y - 0.004);
    cairo_close_path(cr);
  }
}

void hair_stroke(cairo_t* cr, const Sitter& s, double width, double alpha) {
  set_source(cr, s.c.hair_line, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

}  // namespace portraits
