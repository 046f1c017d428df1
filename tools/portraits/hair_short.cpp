// Hair that stays above the ears or is tied back: the ears stay in view.
#include <cmath>

#include "portraits/hair_shapes.h"

namespace portraits {

namespace {

// The base height from which the even hairlines here are offset: subtracting from it gives a
// higher forehead, adding to it a lower one.
double hairline_mid(const FaceGeometry& g) {
  return g.brow_y - 0.072;
}

Cap crop_cap(const FaceGeometry& g) {
  return {0.009, 0.026, ear_top_drop(g)};
}
// The middle is 0.072 and the temples 0.022 above the brow, which makes even_hairline put its
// handles about 0.0887 above the brow.
Hairline crop_line(const FaceGeometry& g) {
  return even_hairline(g, hairline_mid(g), g.brow_y - 0.022);
}

// A soft sheen across the crown.
void crown_sheen(cairo_t* cr, const Sitter& s, double width) {
  const FaceGeometry& g = s.g;
  // Drops any path left over from earlier drawing, which the stroke below would otherwise paint as
  // well.
  cairo_new_path(cr);
  // The top of the ellipse is at 1.5 * kPi, so this arc stays on the -x side of the crown and
  // stops short of the middle.
  ellipse_arc(cr, g.cx, g.cy, g.rx * 0.78, g.ry * 0.86, kPi * 1.18, kPi * 1.42);
  set_source(cr, s.c.hair_light, 0.55);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void short_crop_front(cairo_t* cr, const Sitter& s) {
  cap_path(cr, s.g, crop_cap(s.g), crop_line(s.g));
  // The tufts must use the same hairline as the cap: they start 0.004 above it, inside the hair,
  // and hang over its edge.
  fringe_tufts(cr, crop_line(s.g), 5, 0.012);
}
void short_crop_details(cairo_t* cr, const Sitter& s) {
  crown_sheen(cr, s, 0.012);
}

// Uneven on purpose: the handle on the -x side is 0.1 above the brow and the other only 0.05, so
// the hairline peaks on the side of the parting. Its middle comes out 0.062 above the brow.
Hairline side_part_line(const FaceGeometry& g) {
  return {{g.cx + g.rx * 0.86, g.brow_y - 0.016},
          {g.cx + g.rx * 0.45, g.brow_y - 0.05},
          {g.cx - g.rx * 0.15, g.brow_y - 0.1},
          {g.cx - g.rx * 0.86, g.brow_y - 0.03}};
}
// Shared by the front and the details, because the parting is positioned from the top of this very
// cap.
Cap side_part_cap(const FaceGeometry& g) {
  return {0.016, 0.042, ear_top_drop(g)};
}
void side_part_front(cairo_t* cr, const Sitter& s) {
  cap_path(cr, s.g, side_part_cap(s.g), side_part_line(s.g));
}
void side_part_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double x = g.cx - g.rx * 0.48;
  // Starting 0.02 below the cap's outline keeps the round end of the stroke inside the hair.
  cairo_move_to(cr, x, cap_top_at(g, side_part_cap(g), x) + 0.02);
  cairo_curve_to(cr, x - 0.004, g.top() + 0.01, x - 0.01, g.top() + 0.025, x - 0.016,
                 g.top() + 0.045);
  hair_stroke(cr, s, 0.006, 0.8);
  // The sweep of the top away from the parting.
  cairo_move_to(cr, x + 0.025, cap_top_at(g, side_part_cap(g), x + 0.025) + 0.022);
  cairo_curve_to(cr, g.cx + g.rx * 0.3, g.top() - 0.02, g.cx + g.rx * 0.7, g.top() + 0.02,
                 g.cx + g.rx * 0.82, g.top() + 0.07);
  // No line cap is set here: the round one from hair_stroke above is still in force. That call
  // also cleared the parting from the path, so only the sweep is painted light.
  set_source(cr, s.c.hair_light, 0.6);
  cairo_set_line_width(cr, 0.01);
  cairo_stroke(cr);
}

void quiff_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  cap_path(cr, g, crop_cap(g), even_hairline(g, hairline_mid(g) - 0.006, g.brow_y - 0.016));
  // The front swept up into a crest over the right brow.
  const double t = g.top();
  // A second shape in the same path as the cap. Its lower corners lie 0.07 below the top of the
  // head, so the crest grows out of the cap instead of floating above it.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, g.cx - g.rx * 0.85, t + 0.07);
  cairo_curve_to(cr, g.cx - g.rx * 0.85, t - 0.02, g.cx - g.rx * 0.1, t - 0.05, g.cx + g.rx * 0.45,
                 t - 0.044);
  cairo_curve_to(cr, g.cx + g.rx * 0.8, t - 0.04, g.cx + g.rx * 1.0, t - 0.0, g.cx + g.rx * 0.92,
                 t + 0.07);
  cairo_line_to(cr, g.cx, t + 0.06);
  cairo_close_path(cr);
}
void quiff_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double t = g.top();
  cairo_move_to(cr, g.cx - g.rx * 0.55, t - 0.005);
  cairo_curve_to(cr, g.cx - g.rx * 0.2, t - 0.035, g.cx + g.rx * 0.3, t - 0.04, g.cx + g.rx * 0.6,
                 t - 0.025);
  set_source(cr, s.c.hair_light, 0.6);
  cairo_set_line_width(cr, 0.011);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Stroking clears the path, so the darker strand that follows does not repaint the highlight.
  cairo_stroke(cr);
  cairo_move_to(cr, g.cx - g.rx * 0.3, t + 0.02);
  cairo_curve_to(cr, g.cx, t - 0.02, g.cx + g.rx * 0.4, t - 0.03, g.cx + g.rx * 0.7, t + 0.0);
  hair_stroke(cr, s, 0.005, 0.5);
}

void buzz_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // The thinnest cap in use here, standing 0.004 off the sides and 0.008 off the top, with the
  // hairline's middle 0.076 above the brow.
  cap_path(cr, g, {0.004, 0.008, ear_top_drop(g)},
           even_hairline(g, hairline_mid(g) - 0.004, g.brow_y - 0.016));
}

// The front and the curl marks both take their size from here, so the marks follow the hair when
// its volume changes.
Cap curly_cap(const Sitter& s) {
  const bool woman = s.spec.sex == Sex::woman;
  return {woman ? 0.032 : 0.022, woman ? 0.05 : 0.04, ear_top_drop(s.g)};
}
void curly_short_front(cairo_t* cr, const Sitter& s) {
  const Cap cap = curly_cap(s);
  const Hairline line = crop_line(s.g);
  cap_path(cr, s.g, cap, line);
  // Outer curls of radius 0.03 are set in by 0.45 of it, so they bulge 0.0165 beyond the cap.
  cap_curls(cr, s.g, cap, line, 0.03, 0.017);
}
// Little curl marks scattered over the hair.
void curl_marks(cairo_t* cr, const Sitter& s, double spread_x, double spread_y) {
  const FaceGeometry& g = s.g;
  // Fractions of the enlarged head's half-axes, negative y being above the centre. Each spot is
  // less than 0.83 from the centre, which keeps the marks inside the outline.
  static constexpr Point kSpots[] = {{-0.55, -0.55}, {-0.1, -0.8}, {0.4, -0.62},
                                     {0.75, -0.3},   {-0.8, -0.2}, {0.1, -0.45}};
  for (const Point& p : kSpots) {
    const double x = g.cx + p.x * (g.rx + spread_x), y = g.cy + p.y * (g.ry + spread_y);
    // Without a new sub-path cairo_arc would draw a straight line from the end of the previous
    // mark.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 0.011, kPi * 0.2, kPi * 1.1);
  }
  hair_stroke(cr, s, 0.005, 0.55);
}
void curly_short_details(cairo_t* cr, const Sitter& s) {
  const Cap cap = curly_cap(s);
  curl_marks(cr, s, cap.grow_x, cap.grow_y);
}

// A ring of hair round the sides; the crown is bare.
void bald_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double rx = g.rx + 0.007, ry = g.ry + 0.012, drop = ear_top_drop(g) + 0.012;
  // The angle below the horizontal at which the ellipse reaches the lower end of the hair. The
  // drop must not exceed ry, since asin has no value beyond 1.
  const double d = std::asin(drop / ry);
  for (int side : {-1, 1}) {
    const double up = side < 0 ? kPi + 0.36 : 2 * kPi - 0.36;
    const Point top = ellipse_point(g.cx, g.cy, rx, ry, up);
    cairo_new_sub_path(cr);
    // Both arcs run from the upper end down past the ear. On the -x side that means falling
    // angles; a forward arc there would go the long way round, over the bare crown.
    if (side < 0)
      ellipse_arc_negative(cr, g.cx, g.cy, rx, ry, up, kPi - d);
    else
      ellipse_arc(cr, g.cx, g.cy, rx, ry, up, 2 * kPi + d);
    cairo_line_to(cr, g.cx + side * g.rx * 0.9, g.cy + drop);
    // Rounded off at the top rather than pointed.
    cairo_curve_to(cr, g.cx + side * g.rx * 0.86, g.cy - 0.02, top.x - side * 0.03, top.y + 0.014,
                   top.x, top.y);
    cairo_close_path(cr);
  }
}
void bald_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  cairo_save(cr);
  cairo_translate(cr, g.cx - g.rx * 0.35, g.top() + 0.045);
  cairo_rotate(cr, -0.45);
  ellipse(cr, 0, 0, 0.04, 0.018);
  // The path keeps the rotated ellipse after the restore, because cairo transforms points as they
  // are added and does not save the path with the state.
  cairo_restore(cr);
  set_source(cr, rgb(0xFFFFFF), 0.22);
  cairo_fill(cr);
}

void man_bun_back(cairo_t* cr, const Sitter& s) {
  // Reaches from 0.06 above the top of the head to 0.024 below it; the lower part is hidden once
  // the head is painted over it.
  circle(cr, s.g.cx, s.g.top() - 0.018, 0.042);
}
void man_bun_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  cap_path(cr, g, {0.012, 0.022, ear_top_drop(g)},
           even_hairline(g, hairline_mid(g) - 0.008, g.brow_y - 0.016));
}
// Lines combed back from the forehead.
void combed_lines(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // Each strand starts at 0.9 of its offset and ends at 0.2, so the outer two close in from 0.45
  // to 0.1 of g.rx and seem to gather at the crown.
  for (double f : {-0.5, 0.0, 0.5}) {
    cairo_move_to(cr, g.cx + f * g.rx * 0.9, hairline_mid(g) - 0.012);
    cairo_curve_to(cr, g.cx + f * g.rx * 0.8, g.top() + 0.03, g.cx + f * g.rx * 0.4,
                   g.top() - 0.005, g.cx + f * g.rx * 0.2, g.top() - 0.015);
  }
  set_source(cr, s.c.hair_light, 0.5);
  cairo_set_line_width(cr, 0.006);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// With no side drop the cap ends level with the skull's centre, and cap_curls spreads its outer
// curls over exactly the upper half.
Cap afro_cap() {
  return {0.034, 0.05, 0.0};
}
void afro_back(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const bool woman = s.spec.sex == Sex::woman;
  const double grow = woman ? 0.1 : 0.06, r = woman ? 0.042 : 0.034;
  const double cy = g.cy - (woman ? 0.03 : 0.035);
  const double rx = g.rx + grow, ry = g.ry + grow * 0.85;
  // The filled ellipse closes the middle of the ring of curls. It is set in by half a curl radius
  // so that its smooth edge stays behind them.
  ellipse(cr, g.cx, cy, rx - r * 0.5, ry - r * 0.5);
  constexpr int kCurls = 18;
  // Steps of 20 degrees; stopping before kCurls avoids a second circle on top of the first.
  for (int i = 0; i < kCurls; ++i) {
    const Point p = ellipse_point(g.cx, cy, rx - r * 0.6, ry - r * 0.6, 2 * kPi * i / kCurls);
    circle(cr, p.x, p.y, r);
  }
}
void afro_front(cairo_t* cr, const Sitter& s) {
  const Cap cap = afro_cap();
  const Hairline line = even_hairline(s.g, hairline_mid(s.g) + 0.004, s.g.brow_y - 0.012);
  cap_path(cr, s.g, cap, line);
  cap_curls(cr, s.g, cap, line, 0.028, 0.018);
}
void afro_details(cairo_t* cr, const Sitter& s) {
  curl_marks(cr, s, 0.05, 0.07);
}

// A fringe swept to one side: the handle on the +x side is high and the other low, and the -x end
// falls 0.004 below the brow.
Hairline pixie_line(const FaceGeometry& g) {
  return {{g.cx + g.rx * 0.86, g.brow_y - 0.022},
          {g.cx + g.rx * 0.35, g.brow_y - 0.1},
          {g.cx - g.rx * 0.3, g.brow_y - 0.03},
          {g.cx - g.rx * 0.92, g.brow_y + 0.004}};
}
void pixie_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double drop = ear_top_drop(g);
  cap_path(cr, g, {0.02, 0.04, drop}, pixie_line(g));
  // Wisps tapering down in front of the ears.
  for (int side : {-1, 1}) {
    cairo_new_sub_path(cr);
    // Begins 0.01 above the end of the sideburn, so wisp and cap overlap without a gap. Both
    // heights come from the same drop.
    cairo_move_to(cr, g.cx + side * g.rx * 0.99, g.cy + drop - 0.01);
    cairo_line_to(cr, g.cx + side * g.rx * 0.99, g.ear_y + 0.008);
    cairo_curve_to(cr, g.cx + side * g.rx * 0.95, g.ear_y - 0.01, g.cx + side * g.rx * 0.9,
                   g.cy + drop, g.cx + side * g.rx * 0.86, g.cy + drop - 0.012);
    cairo_close_path(cr);
  }
}
void pixie_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  cairo_move_to(cr, g.cx + g.rx * 0.55, g.top() - 0.02);
  cairo_curve_to(cr, g.cx + g.rx * 0.1, g.top() + 0.02, g.cx - g.rx * 0.35, g.brow_y - 0.07,
                 g.cx - g.rx * 0.7, g.brow_y - 0.025);
  set_source(cr, s.c.hair_light, 0.6);
  cairo_set_line_width(cr, 0.01);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Also used by hair_tie and pigtail_root, so ties and bunches move with the cap when its growth is
// changed.
Cap tied_cap(const FaceGeometry& g) {
  return {0.016, 0.027, ear_top_drop(g)};
}
Hairline tied_line(const FaceGeometry& g) {
  return even_hairline(g, hairline_mid(g) - 0.006, g.brow_y - 0.014);
}
void tied_front(cairo_t* cr, const Sitter& s) {
  cap_path(cr, s.g, tied_cap(s.g), tied_line(s.g));
}

void bun_back(cairo_t* cr, const Sitter& s) {
  // Larger and higher than the man bun, yet it reaches the same 0.024 below the top of the head,
  // so no gap shows between them.
  circle(cr, s.g.cx, s.g.top() - 0.032, 0.056);
}

void ponytail_back(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double x = g.cx + g.rx;
  cairo_new_sub_path(cr);
  // Both root points, here and at the end of the second curve, lie inside the head's ellipse (0.5
  // and 0.8 of the half-axes give 0.25 + 0.64 = 0.89, under 1), so the head covers the open root.
  cairo_move_to(cr, g.cx + g.rx * 0.5, g.cy - g.ry * 0.8);
  cairo_curve_to(cr, x + 0.13, g.cy - g.ry * 0.8, x + 0.1, g.eye_y + 0.12, x + 0.035,
                 g.chin + 0.06);
  cairo_curve_to(cr, x + 0.04, g.eye_y + 0.06, x + 0.0, g.cy - g.ry * 0.2, g.cx + g.rx * 0.7,
                 g.cy - g.ry * 0.35);
  cairo_close_path(cr);
}
// A hair tie where tied hair leaves the head, at `angle` on the cap's outline.
void hair_tie(cairo_t* cr, const Sitter& s, double angle, Rgb colour) {
  const FaceGeometry& g = s.g;
  const Cap cap = tied_cap(g);
  const Point p = ellipse_point(g.cx, g.cy, g.rx + cap.grow_x, g.ry + cap.grow_y, angle);
  circle(cr, p.x, p.y, 0.016);
  set_source(cr, colour);
  cairo_fill(cr);
}
void ponytail_details(cairo_t* cr, const Sitter& s) {
  combed_lines(cr, s);
  // Painted after the combed lines so that the tie lies on top. The angle puts it about 0.48 of
  // the cap's half-height above the centre, between the two root points of the tail.
  hair_tie(cr, s, 2 * kPi - 0.5, darker(s.c.cloth, 0.1));
}

// Where the tied bunches leave the head, on the cap's outline.
Point pigtail_root(const FaceGeometry& g, int side) {
  const Cap cap = tied_cap(g);
  return ellipse_point(g.cx, g.cy, g.rx + cap.grow_x, g.ry + cap.grow_y,
                       side < 0 ? kPi + 0.28 : 2 * kPi - 0.28);
}
void pigtails_back(cairo_t* cr, const Sitter& s) {
  for (int side : {-1, 1}) {
    const Point p = pigtail_root(s.g, side);
    // Multiplying just the x offsets by the side mirrors one bunch into the other.
    const double sx = side;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p.x - sx * 0.01, p.y - 0.012);
    cairo_curve_to(cr, p.x + sx * 0.07, p.y - 0.05, p.x + sx * 0.11, p.y + 0.04, p.x + sx * 0.075,
                   p.y + 0.11);
    cairo_curve_to(cr, p.x + sx * 0.06, p.y + 0.06, p.x + sx * 0.02, p.y + 0.03, p.x - sx * 0.01,
                   p.y + 0.02);
    cairo_close_path(cr);
  }
}
void pigtails_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  cairo_move_to(cr, g.cx, g.top() - 0.02);
  // Ends 0.002 below the middle of tied_line, so the parting reaches the edge of the hair.
  cairo_line_to(cr, g.cx, hairline_mid(g) - 0.004);
  hair_stroke(cr, s, 0.005, 0.7);
  // These angles must match the ones in pigtail_root, or the ties come away from the bunches.
  for (double a : {kPi + 0.28, 2 * kPi - 0.28}) hair_tie(cr, s, a, rgb(0xE8506A));
}

}  // namespace

// The slots are back, front and details in that order, and a null one means the style has no such
// layer. The three tied styles share one front and differ in the rest. A style not listed gets
// three nulls, so a caller must test each pointer before calling it.
HairStyleShapes short_hair_shapes(HairStyle style) {
  switch (style) {
    case HairStyle::short_crop:
      return {nullptr, short_crop_front, short_crop_details};
    case HairStyle::side_part:
      return {nullptr, side_part_front, side_part_details};
    case HairStyle::quiff:
      return {nullptr, quiff_front, quiff_details};
    case HairStyle::buzz:
      return {nullptr, buzz_front, nullptr};
    case HairStyle::curly_short:
      return {nullptr, curly_short_front, curly_short_details};
    case HairStyle::bald:
      return {nullptr, bald_front, bald_details};
    case HairStyle::man_bun:
      return {man_bun_back, man_bun_front, combed_lines};
    case HairStyle::afro:
      return {afro_back, afro_front, afro_details};
    case HairStyle::pixie:
      return {nullptr, pixie_front, pixie_details};
    case HairStyle::bun:
      return {bun_back, tied_front, combed_lines};
    case HairStyle::ponytail:
      return {ponytail_back, tied_front, ponytail_details};
    case HairStyle::pigtails:
      return {pigtails_back, tied_front, pigtails_details};
    default:
      return {};
  }
}

}  // namespace portraits
