/*
 * Paints the neck and the clothes of a portrait with cairo, in coordinates where the canvas is
 * about 1 high and y grows downwards. draw_neck paints the neck with the jaw's shadow on it;
 * draw_clothing fills and shades the torso, then calls the function for the chosen collar, which
 * paints over it. The helpers pass shapes to each other through cairo's current path: a plain
 * fill, stroke or clip uses the path up, while the preserve variants keep it for the next step.
 * Positions come from the sitter's FaceGeometry, so the clothes follow the neck and shoulders.
 */
#include "portraits/clothing.h"

#include "portraits/path_util.h"

namespace portraits {

namespace {

constexpr double kBottom = 1.02;  // below the canvas, so that nothing shows at the bottom edge

// Leaves the outline as the current path for the caller to fill. It runs from the bottom left over
// the shoulders to the bottom right, and the right half mirrors the left, so a change to one side
// needs the same change on the other.
void torso_path(cairo_t* cr, const FaceGeometry& g) {
  const double w = g.shoulder_w, y = g.shoulder_y, cx = g.cx;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - w, kBottom);
  // The shoulders slope down from the neck and round over into the arms.
  cairo_line_to(cr, cx - w, y + 0.17);
  cairo_curve_to(cr, cx - w, y + 0.09, cx - w + 0.035, y + 0.055, cx - w + 0.11, y + 0.04);
  cairo_curve_to(cr, cx - 0.14, y + 0.016, cx - g.neck_w, y - 0.004, cx, y - 0.004);
  cairo_curve_to(cr, cx + g.neck_w, y - 0.004, cx + 0.14, y + 0.016, cx + w - 0.11, y + 0.04);
  cairo_curve_to(cr, cx + w - 0.035, y + 0.055, cx + w, y + 0.09, cx + w, y + 0.17);
  cairo_line_to(cr, cx + w, kBottom);
  cairo_close_path(cr);
}

// Strokes the current path and clears it. The width and the round caps and joins stay set on the
// context afterwards.
void stroke_with(cairo_t* cr, Rgb colour, double width) {
  set_source(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The shadow that the head casts on what the clip holds: its outline moved down by `drop`.
void head_shadow(cairo_t* cr, const FaceGeometry& g, double drop, Rgb shade, double alpha) {
  // The translation is not undone here, so the caller must set its clip and call this between
  // cairo_save and cairo_restore.
  cairo_translate(cr, 0, drop);
  head_path(cr, g);
  set_source(cr, shade, alpha);
  cairo_fill(cr);
}

// A neckline's lower edge, from the current point on its left to its right end.
void neckline_curve(cairo_t* cr, const FaceGeometry& g, double hw, double y, double depth,
                    bool pointed) {
  // The pointed form really reaches `depth`, where its two curves meet.
  if (pointed) {
    cairo_curve_to(cr, g.cx - hw * 0.7, y + depth * 0.4, g.cx - 0.01, y + depth * 0.85, g.cx,
                   y + depth);
    cairo_curve_to(cr, g.cx + 0.01, y + depth * 0.85, g.cx + hw * 0.7, y + depth * 0.4, g.cx + hw,
                   y);
  } else {
    // A cubic curve whose two inner control points lie at the same depth reaches three quarters of
    // it, so the lowest point is 0.75 * 1.2 = 0.9 of `depth`: 0.0315 for the crew neck's 0.035.
    cairo_curve_to(cr, g.cx - hw, y + depth * 1.2, g.cx + hw, y + depth * 1.2, g.cx + hw, y);
  }
}

// The skin showing in a neckline that dips `depth` below the shoulder line.
void neckline(cairo_t* cr, const Sitter& s, double depth, bool pointed) {
  const FaceGeometry& g = s.g;
  // Slightly wider than the neck on both sides and starting just above the shoulder line, so that
  // the opening overlaps the neck without a gap.
  const double hw = g.neck_w / 2 + 0.014, y = g.shoulder_y - 0.006;
  cairo_move_to(cr, g.cx - hw, y);
  neckline_curve(cr, g, hw, y, depth, pointed);
  cairo_close_path(cr);
  set_source(cr, s.c.neck);
  cairo_fill(cr);
  // The neckline's band.
  cairo_new_path(cr);
  // The curve is traced again and left open, because stroking the closed shape would also draw a
  // band straight across the throat.
  cairo_move_to(cr, g.cx - hw, y);
  neckline_curve(cr, g, hw, y, depth, pointed);
  stroke_with(cr, s.c.cloth_shade, 0.012);
}

void shirt_collar(cairo_t* cr, const Sitter& s, Rgb collar) {
  const FaceGeometry& g = s.g;
  const double hw = g.neck_w / 2 + 0.01, y = g.shoulder_y;
  neckline(cr, s, 0.075, true);
  // The side is -1 for the left and 1 for the right, and multiplies each horizontal offset, so one
  // set of numbers gives both mirrored flaps. They come after the neckline to cover its upper
  // edges.
  for (int side : {-1, 1}) {
    const double sx = side;
    cairo_move_to(cr, g.cx + sx * hw, y - 0.035);
    cairo_line_to(cr, g.cx + sx * 0.006, y + 0.07);
    cairo_line_to(cr, g.cx + sx * (hw + 0.055), y + 0.045);
    cairo_curve_to(cr, g.cx + sx * (hw + 0.03), y + 0.02, g.cx + sx * (hw + 0.012), y - 0.01,
                   g.cx + sx * hw, y - 0.035);
    cairo_close_path(cr);
    set_source(cr, collar);
    cairo_fill_preserve(cr);
    stroke_with(cr, darker(collar, 0.15), 0.004);
  }
  // Button placket.
  cairo_move_to(cr, g.cx, y + 0.075);
  cairo_line_to(cr, g.cx, kBottom);
  stroke_with(cr, s.c.cloth_shade, 0.005);
  // The buttons gather in one path, filled once after the loop. With the shoulder line at 0.8 they
  // sit at 0.91 and 0.98; the next, at 1.05, would be off the canvas.
  for (double by = y + 0.11; by < 1.0; by += 0.07) circle(cr, g.cx + 0.009, by, 0.0065);
  set_source(cr, s.c.cloth_light);
  cairo_fill(cr);
}

void turtleneck(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double hw = g.neck_w / 2 + 0.02, top = g.chin + 0.02, y = g.shoulder_y + 0.015;
  cairo_save(cr);
  cairo_move_to(cr, g.cx - hw, y);
  cairo_line_to(cr, g.cx - hw, top + 0.01);
  cairo_curve_to(cr, g.cx - hw * 0.5, top - 0.006, g.cx + hw * 0.5, top - 0.006, g.cx + hw,
                 top + 0.01);
  cairo_line_to(cr, g.cx + hw, y);
  cairo_curve_to(cr, g.cx + hw * 0.5, y + 0.014, g.cx - hw * 0.5, y + 0.014, g.cx - hw, y);
  cairo_close_path(cr);
  set_source(cr, s.c.cloth);
  cairo_fill_preserve(cr);
  // From here on, everything stays inside the collar's outline, so the fold, ribs and shadow may
  // overshoot it. The restore at the end lifts this clip and also undoes the shift made by
  // head_shadow.
  cairo_clip(cr);
  // The fold at the top, its ribs, and the shadow of the jaw.
  rounded_rect(cr, g.cx - hw - 0.002, top - 0.004, 2 * hw + 0.004, 0.03, 0.012);
  set_source(cr, s.c.cloth_light, 0.5);
  cairo_fill(cr);
  // The ribs are placed at fractions of the half width, so they spread with the neck.
  for (double f : {-0.7, -0.35, 0.0, 0.35, 0.7}) {
    cairo_move_to(cr, g.cx + f * hw, top + 0.03);
    cairo_line_to(cr, g.cx + f * hw, y + 0.01);
  }
  set_source(cr, s.c.cloth_shade, 0.6);
  cairo_set_line_width(cr, 0.004);
  cairo_stroke(cr);
  head_shadow(cr, g, 0.012, s.c.cloth_shade, 0.7);
  cairo_restore(cr);
}

void blazer(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // `deep` is the point of the V, where the top underneath ends and the lapels nearly meet, so
  // moving it moves them and the button together.
  const double y = g.shoulder_y, hw = g.neck_w / 2 + 0.02, deep = y + 0.2;
  constexpr Rgb kTop = rgb(0xF6F2EA);
  // The top underneath.
  cairo_move_to(cr, g.cx - hw - 0.01, y - 0.004);
  cairo_line_to(cr, g.cx, deep);
  cairo_line_to(cr, g.cx + hw + 0.01, y - 0.004);
  cairo_close_path(cr);
  set_source(cr, kTop);
  cairo_fill(cr);
  // Painted over the top and before the lapels, which then cover the outer ends of its band.
  neckline(cr, s, 0.035, false);
  // Lapels.
  for (int side : {-1, 1}) {
    const double sx = side;
    cairo_move_to(cr, g.cx + sx * (hw + 0.012), y - 0.006);
    cairo_line_to(cr, g.cx + sx * 0.004, deep);
    cairo_line_to(cr, g.cx + sx * 0.05, deep - 0.07);
    cairo_line_to(cr, g.cx + sx * (hw + 0.06), y + 0.07);
    cairo_line_to(cr, g.cx + sx * (hw + 0.035), y + 0.035);
    cairo_close_path(cr);
    set_source(cr, s.c.cloth_shade);
    cairo_fill(cr);
  }
  circle(cr, g.cx + 0.012, deep + 0.04, 0.008);
  set_source(cr, darker(s.c.cloth, 0.35));
  cairo_fill(cr);
}

void hoodie(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double y = g.shoulder_y, hw = g.neck_w / 2 + 0.02;
  // The hood lying round the neck.
  cairo_move_to(cr, g.cx - hw - 0.045, y + 0.03);
  cairo_curve_to(cr, g.cx - hw - 0.03, y - 0.04, g.cx + hw + 0.03, y - 0.04, g.cx + hw + 0.045,
                 y + 0.03);
  cairo_curve_to(cr, g.cx + hw + 0.01, y + 0.075, g.cx - hw - 0.01, y + 0.075, g.cx - hw - 0.045,
                 y + 0.03);
  cairo_close_path(cr);
  set_source(cr, s.c.cloth_shade);
  cairo_fill(cr);
  neckline(cr, s, 0.03, false);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, g.cx + side * 0.025, y + 0.045);
    cairo_line_to(cr, g.cx + side * 0.03, y + 0.15);
  }
  stroke_with(cr, rgb(0xF6F2EA), 0.006);
}

}  // namespace

// The sides widen by 0.03 towards the shoulders and end 0.03 below the shoulder line, lower than
// the torso's top edge, so clothes painted afterwards overlap the neck's foot. The outline serves
// first as the fill and then as the clip for the jaw's shadow.
void draw_neck(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double hw = g.neck_w / 2;
  cairo_save(cr);
  cairo_move_to(cr, g.cx - hw, g.cy + 0.1);
  cairo_line_to(cr, g.cx + hw, g.cy + 0.1);
  cairo_curve_to(cr, g.cx + hw, g.shoulder_y - 0.04, g.cx + hw + 0.01, g.shoulder_y - 0.01,
                 g.cx + hw + 0.03, g.shoulder_y + 0.03);
  cairo_line_to(cr, g.cx - hw - 0.03, g.shoulder_y + 0.03);
  cairo_curve_to(cr, g.cx - hw - 0.01, g.shoulder_y - 0.01, g.cx - hw, g.shoulder_y - 0.04,
                 g.cx - hw, g.cy + 0.1);
  cairo_close_path(cr);
  set_source(cr, s.c.neck);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  head_shadow(cr, g, 0.03, s.c.skin_shade, 0.8);
  cairo_restore(cr);
}

void draw_clothing(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  torso_path(cr, g);
  set_source(cr, s.c.cloth);
  // The torso's path is kept for a second fill with the shading below.
  cairo_fill_preserve(cr);
  // Shade towards the right, away from the light.
  cairo_pattern_t* shade =
      cairo_pattern_create_linear(g.cx + g.shoulder_w * 0.2, 0, g.cx + g.shoulder_w, 0);
  const Rgb c = s.c.cloth_shade;
  // Both stops have the same colour, scaled from 0..255 to cairo's 0..1, and differ in alpha
  // alone, so the cloth darkens gradually. Left of the first stop the gradient stays fully
  // transparent.
  cairo_pattern_add_color_stop_rgba(shade, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
  cairo_pattern_add_color_stop_rgba(shade, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.9);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  // This gives up our own reference; the context holds another for as long as the pattern is its
  // source.
  cairo_pattern_destroy(shade);
  // The collars come last because they paint skin and cloth over the shaded torso.
  switch (s.spec.collar) {
    case Collar::crew:
      neckline(cr, s, 0.035, false);
      break;
    case Collar::v_neck:
      neckline(cr, s, 0.1, true);
      break;
    case Collar::shirt:
      shirt_collar(cr, s, s.c.cloth_light);
      break;
    case Collar::turtleneck:
      turtleneck(cr, s);
      break;
    case Collar::blazer:
      blazer(cr, s);
      break;
    case Collar::hoodie:
      hoodie(cr, s);
      break;
  }
}

}  // namespace portraits
