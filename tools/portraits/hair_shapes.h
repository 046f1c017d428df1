#pragma once

#include <cairo.h>

#include "portraits/path_util.h"
#include "portraits/sitter.h"

namespace portraits {

// The paths of one hair style. `back` is painted behind the head and shoulders, `front` over the
// forehead; `details` strokes strands and partings on top. Any of them may be missing.
struct HairStyleShapes {
  void (*back)(cairo_t*, const Sitter&) = nullptr;
  void (*front)(cairo_t*, const Sitter&) = nullptr;
  void (*details)(cairo_t*, const Sitter&) = nullptr;
};

HairStyleShapes short_hair_shapes(HairStyle style);
HairStyleShapes long_hair_shapes(HairStyle style);
// The part of a headscarf that falls over the neck and chest.
void scarf_drape_path(cairo_t* cr, const Sitter& s);

// The front edge of the hair from the right temple across the forehead to the left temple, as
// one cubic curve.
struct Hairline {
  Point p0, c1, c2, p3;
  Point at(double t) const { return bezier_point(p0, c1, c2, p3, t); }
};

// A symmetric hairline whose middle is at mid_y; the temples are at temple_y.
Hairline even_hairline(const FaceGeometry& g, double mid_y, double temple_y);

// Short hair hugging the skull: `grow_x`/`grow_y` is how far it stands off the head, `side_drop`
// how far below the skull's centre the sideburns reach.
struct Cap {
  double grow_x = 0.014, grow_y = 0.03, side_drop = 0.01;
};
void cap_path(cairo_t* cr, const FaceGeometry& g, const Cap& cap, const Hairline& line);
// The top of the cap's outline at x.
double cap_top_at(const FaceGeometry& g, const Cap& cap, double x);
// The y below the skull centre at which sideburns end just above the ear.
double ear_top_drop(const FaceGeometry& g);

// Round curls along the cap's outer edge and its hairline.
void cap_curls(cairo_t* cr, const FaceGeometry& g, const Cap& cap, const Hairline& line,
               double outer_r, double line_r);

// Little points of hair hanging over the hairline, for a textured fringe.
void fringe_tufts(cairo_t* cr, const Hairline& line, int count, double depth);

// Strokes a line in the hair's darker shade.
void hair_stroke(cairo_t* cr, const Sitter& s, double width, double alpha);

}  // namespace portraits
