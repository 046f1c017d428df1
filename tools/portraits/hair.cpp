/*
 * Draws hair in layers, taking the outlines from a table of path functions per style. The front
 * outline is used twice, once shifted as a shadow on the skin and once as the hair, so the two
 * match. Styles without a given outline skip that layer.
 */
#include "portraits/hair.h"

#include "portraits/hair_shapes.h"

namespace portraits {

namespace {

HairStyleShapes shapes_for(HairStyle style) {
  HairStyleShapes shapes = short_hair_shapes(style);
  // A table without a front means the style is not a short one.
  return shapes.front ? shapes : long_hair_shapes(style);
}

// Clipped hair lets the skin show through.
Rgb front_colour(const Sitter& s) {
  return s.spec.hair_style == HairStyle::buzz ? mix(s.c.hair, s.c.skin, 0.15) : s.c.hair;
}

}  // namespace

void draw_back_hair(cairo_t* cr, const Sitter& s) {
  const HairStyleShapes shapes = shapes_for(s.spec.hair_style);
  if (!shapes.back) return;
  cairo_new_path(cr);
  shapes.back(cr, s);
  set_source(cr, s.c.hair_back);
  cairo_fill(cr);
}

void draw_scarf_drape(cairo_t* cr, const Sitter& s) {
  if (s.spec.hair_style != HairStyle::headscarf) return;
  cairo_new_path(cr);
  scarf_drape_path(cr, s);
  set_source(cr, s.c.hair_back);
  cairo_fill(cr);
}

void draw_hair_shadow(cairo_t* cr, const Sitter& s) {
  const HairStyleShapes shapes = shapes_for(s.spec.hair_style);
  if (!shapes.front) return;
  cairo_save(cr);
  cairo_new_path(cr);
  head_path(cr, s.g);
  cairo_clip(cr);
  // Moves the hair but not the clip, which was set before and stays on the head.
  cairo_translate(cr, 0.004, 0.014);
  shapes.front(cr, s);
  set_source(cr, s.c.skin_shade, 0.75);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_front_hair(cairo_t* cr, const Sitter& s) {
  const HairStyleShapes shapes = shapes_for(s.spec.hair_style);
  if (!shapes.front) return;
  cairo_new_path(cr);
  shapes.front(cr, s);
  set_source(cr, front_colour(s));
  cairo_fill(cr);
  if (shapes.details) {
    cairo_save(cr);
    shapes.details(cr, s);
    cairo_restore(cr);
  }
  // Restoring the context does not bring back the path, so anything the details left is dropped
  // here.
  cairo_new_path(cr);
}

}  // namespace portraits
