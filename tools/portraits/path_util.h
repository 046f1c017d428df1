#pragma once

#include <cairo.h>

namespace portraits {

struct Point {
  double x = 0, y = 0;
};

inline constexpr double kPi = 3.14159265358979323846;

// The point at `angle` (radians, y down: pi/2 is the bottom) on an axis-aligned ellipse.
Point ellipse_point(double cx, double cy, double rx, double ry, double angle);

// Appends an elliptical arc with increasing (clockwise on screen) or decreasing angle, joined to
// the current point by a line.
void ellipse_arc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to);
void ellipse_arc_negative(cairo_t* cr, double cx, double cy, double rx, double ry, double from,
                          double to);
// A closed ellipse as its own sub-path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);

// A point on the cubic Bezier curve p0..p3 at t in 0..1.
Point bezier_point(Point p0, Point p1, Point p2, Point p3, double t);

}  // namespace portraits
