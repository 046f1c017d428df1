// Hair that falls past the ears, and the headscarf.
#include <cmath>

#include "portraits/hair_shapes.h"

namespace portraits {

namespace {

// One side's front lock, from the parting over the temple and down beside the cheek.
struct Lock {
  double part_x;    // where the parting is
  double bottom_y;  // where the lock ends
  double outer;     // how far the hair stands off the skull's sides
  double wave;      // the waves of its outer edge; 0 for straight hair
};

// With the centre raised by 0.005 in lock_cy, this puts the crown of the hair 0.035 above the
// skull. The highlight in lock_strands uses the same two values and so follows the locks.
double lock_ry(const FaceGeometry& g) {
  return g.ry + 0.03;
}
double lock_cy(const FaceGeometry& g) {
  return g.cy - 0.005;
}
// Where the locks meet on the forehead at the parting.
double parting_end(const FaceGeometry& g) {
  // Measured from the brows: for an adult woman 0.38 - 0.086 = 0.294, while the top of her head is
  // at 0.227.
  return g.brow_y - 0.086;
}

// A line from the current point that swings left and right `waves` times.
void wavy_line_to(cairo_t* cr, Point to, double wave, int waves) {
  double x0, y0;
  // Needs a current point, which is the start of the line.
  cairo_get_current_point(cr, &x0, &y0);
  for (int i = 0; i < waves; ++i) {
    const double t0 = static_cast<double>(i) / waves, t1 = static_cast<double>(i + 1) / waves;
    // Both control points of a piece move the same way, so it bulges by three quarters of wave,
    // 0.009 for 0.012, and returns to the straight line at its end. A negative wave starts on the
    // other side.
    const double sway = (i % 2 ? -wave : wave);
    const Point a{x0 + (to.x - x0) * t0, y0 + (to.y - y0) * t0};
    const Point b{x0 + (to.x - x0) * t1, y0 + (to.y - y0) * t1};
    const double dy = b.y - a.y;
    cairo_curve_to(cr, a.x + sway, a.y + dy / 3, b.x + sway, b.y - dy / 3, b.x, b.y);
  }
}

// Traces one lock as a closed outline: over the skull from the parting to the side, down the outer
// edge, round the tip, and up beside the cheek to the forehead. Only side differs between the two
// locks, so they mirror each other except at an off-centre parting.
void lock_path(cairo_t* cr, const FaceGeometry& g, int side, const Lock& lock) {
  const double rx = g.rx + lock.outer, ry = lock_ry(g), cy = lock_cy(g);
  // Finds the angle at which the ellipse passes above part_x. A centre parting gives acos(0) = kPi
  // / 2 and so 1.5 * kPi, the top; a parting to the left gives a smaller angle. part_x must lie
  // within rx of the centre, or acos has no result.
  const double a = 2 * kPi - std::acos((lock.part_x - g.cx) / rx);
  const double s = side;
  cairo_new_sub_path(cr);
  // From the parting the right lock runs with growing angles and the left one with falling angles,
  // so both end at the widest point of their own side.
  if (side > 0)
    ellipse_arc(cr, g.cx, cy, rx, ry, a, 2 * kPi);
  else
    ellipse_arc_negative(cr, g.cx, cy, rx, ry, a, kPi);
  const Point bottom{g.cx + s * (rx + 0.006), lock.bottom_y};
  if (lock.wave > 0)
    wavy_line_to(cr, bottom, s * lock.wave, 4);
  else
    cairo_line_to(cr, bottom.x, bottom.y);
  cairo_curve_to(cr, g.cx + s * rx, lock.bottom_y + 0.016, g.cx + s * g.rx, lock.bottom_y + 0.006,
                 g.cx + s * (g.rx - 0.01), lock.bottom_y - 0.022);
  // The inner edge stays within g.rx, so the lock overlaps the side of the face and leaves no gap
  // beside the cheek.
  cairo_curve_to(cr, g.cx + s * g.rx * 0.97, g.mouth_y - 0.05, g.cx + s * g.rx * 0.92,
                 g.eye_y + 0.01, g.cx + s * g.rx * 0.8, g.brow_y - 0.025);
  cairo_curve_to(cr, g.cx + s * g.rx * 0.6, g.brow_y - 0.075, lock.part_x + s * 0.05,
                 parting_end(g) - 0.002, lock.part_x, parting_end(g));
  // The outline began on the ellipse at part_x and ends below it at the same x, so this edge is
  // vertical. Both locks share it and meet without a gap.
  cairo_close_path(cr);
}

void locks(cairo_t* cr, const FaceGeometry& g, Lock lock) {
  lock_path(cr, g, -1, lock);
  lock_path(cr, g, 1, lock);
}

// Hair hanging behind the shoulders, `grow` off the skull, down to `bottom_y`.
void hanging_back(cairo_t* cr, const FaceGeometry& g, double grow, double bottom_y, double wave) {
  const double rx = g.rx + grow, ry = g.ry + grow * 0.7, cy = g.cy - 0.005;
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, cy, rx, ry, kPi, 2 * kPi);
  // The hair widens by 0.014 on each side from the temples to the bottom.
  const Point right{g.cx + rx + 0.014, bottom_y}, left{g.cx - rx, cy};
  if (wave > 0)
    wavy_line_to(cr, right, wave, 5);
  else
    cairo_line_to(cr, right.x, right.y);
  cairo_line_to(cr, g.cx - rx - 0.014, bottom_y);
  // This side is traced upwards, so the sign is flipped to swing outwards first. With an odd
  // number of waves the top piece also swings outwards, as on the right; an even number would
  // break the symmetry.
  if (wave > 0)
    wavy_line_to(cr, left, -wave, 5);
  else
    cairo_line_to(cr, left.x, left.y);
  cairo_close_path(cr);
}

// Fine strands down each lock.
void lock_strands(cairo_t* cr, const Sitter& s, double part_x, double bottom_y) {
  const FaceGeometry& g = s.g;
  for (int side : {-1, 1}) {
    // Runs inside the part of the lock that stands off the skull: 0.022 out, where the locks here
    // reach 0.038 to 0.04.
    const double x = g.cx + side * (g.rx + 0.022);
    cairo_move_to(cr, part_x + side * 0.02, g.top() - 0.015);
    cairo_curve_to(cr, g.cx + side * g.rx * 0.8, g.top() - 0.0, x, g.cy - 0.06, x, bottom_y - 0.03);
  }
  hair_stroke(cr, s, 0.005, 0.35);
  // The parting is stroked on its own because it is stronger than the strands.
  cairo_move_to(cr, part_x, g.top() - 0.02);
  cairo_line_to(cr, part_x, parting_end(g) - 0.004);
  hair_stroke(cr, s, 0.005, 0.6);
  // An arc is joined by a line to any current point, so the highlight starts from an empty path.
  // Its angles lie in the upper left of the crown.
  cairo_new_path(cr);
  ellipse_arc(cr, g.cx, lock_cy(g), g.rx * 0.82, lock_ry(g) * 0.92, kPi * 1.2, kPi * 1.38);
  set_source(cr, s.c.hair_light, 0.5);
  cairo_set_line_width(cr, 0.012);
  cairo_stroke(cr);
}

void long_straight_back(cairo_t* cr, const Sitter& s) {
  hanging_back(cr, s.g, 0.048, s.g.shoulder_y + 0.12, 0);
}
// The outline and the strands both read the lock from here, so a change to its parting or length
// moves them together. For an adult woman with the chin at 0.62 the lock ends at 0.608 and its
// strands at 0.578.
Lock straight_lock(const FaceGeometry& g) {
  return {g.cx, g.chin - 0.012, 0.038, 0};
}
void long_straight_front(cairo_t* cr, const Sitter& s) {
  locks(cr, s.g, straight_lock(s.g));
}
void long_straight_details(cairo_t* cr, const Sitter& s) {
  lock_strands(cr, s, s.g.cx, straight_lock(s.g).bottom_y);
}

void long_wavy_back(cairo_t* cr, const Sitter& s) {
  hanging_back(cr, s.g, 0.052, s.g.shoulder_y + 0.14, 0.016);
}
Lock wavy_lock(const FaceGeometry& g) {
  // The parting is left of the centre: 0.5 - 0.156 * 0.32 is about 0.45 for an adult woman. A wave
  // above zero makes lock_path swing the outer edges.
  return {g.cx - g.rx * 0.32, g.chin + 0.004, 0.04, 0.012};
}
void long_wavy_front(cairo_t* cr, const Sitter& s) {
  locks(cr, s.g, wavy_lock(s.g));
}
void long_wavy_details(cairo_t* cr, const Sitter& s) {
  lock_strands(cr, s, wavy_lock(s.g).part_x, wavy_lock(s.g).bottom_y);
}

void shoulder_back(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double rx = g.rx + 0.046, ry = g.ry + 0.046, cy = g.cy - 0.005;
  // The level where the hair turns. For an adult woman it is 0.725 - 0.03 = 0.695, just above the
  // shoulders.
  const double end = g.shoulder_y - 0.03;
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, cy, rx, ry, kPi, 2 * kPi);
  cairo_line_to(cr, g.cx + rx + 0.008, end - 0.03);
  // The ends flick outwards to a tip 0.05 beyond the skull's ellipse and slightly above the turn,
  // then the lower edge sweeps back under to the middle. The left side repeats this in reverse
  // order.
  cairo_curve_to(cr, g.cx + rx + 0.01, end, g.cx + rx + 0.035, end + 0.005, g.cx + rx + 0.05,
                 end - 0.012);
  cairo_curve_to(cr, g.cx + rx + 0.03, end + 0.03, g.cx + rx - 0.02, end + 0.03, g.cx, end + 0.02);
  cairo_curve_to(cr, g.cx - rx + 0.02, end + 0.03, g.cx - rx - 0.03, end + 0.03, g.cx - rx - 0.05,
                 end - 0.012);
  cairo_curve_to(cr, g.cx - rx - 0.035, end + 0.005, g.cx - rx - 0.01, end, g.cx - rx - 0.008,
                 end - 0.03);
  cairo_close_path(cr);
}
Lock shoulder_lock(const FaceGeometry& g) {
  return {g.cx - g.rx * 0.36, g.chin + 0.01, 0.04, 0};
}
void shoulder_front(cairo_t* cr, const Sitter& s) {
  locks(cr, s.g, shoulder_lock(s.g));
}
void shoulder_details(cairo_t* cr, const Sitter& s) {
  lock_strands(cr, s, shoulder_lock(s.g).part_x, shoulder_lock(s.g).bottom_y);
}

// Big curls: a mass behind the shoulders and curls framing the face.
void curly_long_back(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double rx = g.rx + 0.075, ry = g.ry + 0.062, cy = g.cy - 0.01, r = 0.04;
  const double bottom = g.shoulder_y + 0.06;
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, cy, rx, ry, kPi, 2 * kPi);
  // A solid mass fills the middle, so the circles added below only have to shape its edge.
  cairo_line_to(cr, g.cx + rx + 0.01, bottom);
  cairo_line_to(cr, g.cx - rx - 0.01, bottom);
  cairo_close_path(cr);
  constexpr int kTop = 12;
  // Thirteen curls, since both ends are included. Their centres lie 0.3 r inside the edge, so each
  // stands out by 0.7 * 0.04 = 0.028.
  for (int i = 0; i <= kTop; ++i) {
    const Point p = ellipse_point(g.cx, cy, rx - r * 0.3, ry - r * 0.3, kPi + kPi * i / kTop);
    circle(cr, p.x, p.y, r);
  }
  // Rows are 0.046 apart and the curls 0.08 across, so neighbours overlap and leave no gaps. An
  // adult woman gets eight rows, from 0.435 to 0.757.
  for (double y = cy + 0.04; y < bottom; y += 0.046)
    for (int side : {-1, 1}) circle(cr, g.cx + side * (rx - 0.004), y, r);
}
void curly_long_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const Cap cap{0.032, 0.046, ear_top_drop(g)};
  const Hairline line = even_hairline(g, g.brow_y - 0.07, g.brow_y - 0.012);
  cap_path(cr, g, cap, line);
  // Takes the same cap and hairline as the outline above, so the curls belong to the shape they
  // are added to.
  cap_curls(cr, g, cap, line, 0.03, 0.019);
  // Ringlets down the sides, a little uneven.
  int i = 0;
  // Even rows have larger curls closer in and odd rows smaller ones further out, reaching 0.044
  // and 0.05 past the head. For an adult woman the rows run from 0.38 to 0.55, six a side.
  for (double y = g.brow_y; y < g.mouth_y; y += 0.034, ++i)
    for (int side : {-1, 1})
      circle(cr, g.cx + side * (g.rx + (i % 2 ? 0.024 : 0.014)), y, i % 2 ? 0.026 : 0.03);
}
void curly_long_details(cairo_t* cr, const Sitter& s) {
  // The spots are in units of the head's radii from its centre. Values beyond 1 across, such as
  // -1.2, fall on the curls beside the face.
  const FaceGeometry& g = s.g;
  static constexpr Point kSpots[] = {{-0.5, -0.7}, {0.05, -0.88}, {0.55, -0.66}, {-1.2, 0.2},
                                     {1.2, 0.25},  {-1.25, 0.8},  {1.22, 0.85},  {-0.15, -0.6}};
  for (const Point& p : kSpots) {
    // Without a new sub-path, cairo would draw a line from the end of one arc to the start of the
    // next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, g.cx + p.x * g.rx, g.cy + p.y * g.ry, 0.012, kPi * 0.2, kPi * 1.1);
  }
  hair_stroke(cr, s, 0.005, 0.55);
}

// Chin length with a full fringe.
double bob_rx(const FaceGeometry& g) {
  // Shared by the back and front outlines, so their domes coincide.
  return g.rx + 0.045;
}
void bob_back(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double rx = bob_rx(g);
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, g.cy, rx, g.ry + 0.045, kPi, 2 * kPi);
  // The ends turn under towards the neck.
  cairo_line_to(cr, g.cx + rx + 0.004, g.chin - 0.03);
  cairo_curve_to(cr, g.cx + rx + 0.004, g.chin + 0.0, g.cx + rx - 0.02, g.chin + 0.008,
                 g.cx + g.rx * 0.7, g.chin + 0.008);
  cairo_line_to(cr, g.cx - g.rx * 0.7, g.chin + 0.008);
  cairo_curve_to(cr, g.cx - rx + 0.02, g.chin + 0.008, g.cx - rx - 0.004, g.chin + 0.0,
                 g.cx - rx - 0.004, g.chin - 0.03);
  cairo_close_path(cr);
}
void bob_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // One outline covers the dome, the side panels and the fringe. It goes down the outside, turns
  // under at the ends, climbs the inner edge of the right panel, crosses the forehead and returns
  // down the left, so the face stays open without a second path.
  const double rx = bob_rx(g), fringe = g.brow_y - 0.017, bottom = g.chin - 0.018;
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, g.cy, rx, g.ry + 0.045, kPi, 2 * kPi);
  cairo_line_to(cr, g.cx + rx, bottom - 0.02);
  cairo_curve_to(cr, g.cx + rx, bottom + 0.01, g.cx + g.rx * 0.95, bottom + 0.012,
                 g.cx + g.rx * 0.86, bottom - 0.01);
  cairo_curve_to(cr, g.cx + g.rx * 0.9, g.mouth_y - 0.06, g.cx + g.rx * 0.92, g.eye_y,
                 g.cx + g.rx * 0.84, fringe - 0.004);
  // The fringe hangs lowest in the middle, 0.005 below this level and so 0.012 above the brow
  // line.
  cairo_curve_to(cr, g.cx + g.rx * 0.4, fringe + 0.008, g.cx - g.rx * 0.4, fringe + 0.008,
                 g.cx - g.rx * 0.84, fringe - 0.004);
  cairo_curve_to(cr, g.cx - g.rx * 0.92, g.eye_y, g.cx - g.rx * 0.9, g.mouth_y - 0.06,
                 g.cx - g.rx * 0.86, bottom - 0.01);
  cairo_curve_to(cr, g.cx - g.rx * 0.95, bottom + 0.012, g.cx - rx, bottom + 0.01, g.cx - rx,
                 bottom - 0.02);
  cairo_close_path(cr);
}
void bob_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // The same level as in bob_front; the two must change together or the strands no longer end at
  // the fringe.
  const double fringe = g.brow_y - 0.017;
  for (double f : {-0.45, 0.0, 0.45}) {
    // The strands fan out on the way down: the one at 0.45 goes from 0.27 to about 0.47 of g.rx
    // from the centre.
    cairo_move_to(cr, g.cx + f * g.rx * 0.6, g.top() + 0.01);
    cairo_curve_to(cr, g.cx + f * g.rx * 0.9, g.top() + 0.05, g.cx + f * g.rx, fringe - 0.03,
                   g.cx + f * g.rx * 1.05, fringe - 0.004);
  }
  hair_stroke(cr, s, 0.005, 0.35);
  cairo_new_path(cr);
  ellipse_arc(cr, g.cx, g.cy, g.rx * 0.9, g.ry * 0.95, kPi * 1.2, kPi * 1.4);
  set_source(cr, s.c.hair_light, 0.5);
  cairo_set_line_width(cr, 0.012);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Long braids: a mass behind, and three braids a side hanging in front of the shoulders.
void braids_back(cairo_t* cr, const Sitter& s) {
  hanging_back(cr, s.g, 0.054, s.g.shoulder_y + 0.14, 0);
}
void braids_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  cap_path(cr, g, {0.02, 0.034, ear_top_drop(g) + 0.02},
           even_hairline(g, g.brow_y - 0.076, g.brow_y - 0.012));
}
void braids_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  constexpr double kWidth = 0.019;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int side : {-1, 1}) {
    for (int k = 0; k < 3; ++k) {
      // Braids are spaced at 0.95 of their width, so neighbours overlap slightly and no background
      // shows between them.
      const double x = g.cx + side * (g.rx + 0.003 + k * kWidth * 0.95);
      // Braids further out start higher and end higher. For an adult woman the inner one runs from
      // 0.393 to 0.795 and the outer one from 0.353 to 0.745.
      const double y0 = g.eye_y - 0.03 - k * 0.02, y1 = g.shoulder_y + 0.07 - k * 0.025;
      cairo_move_to(cr, x, y0);
      cairo_line_to(cr, x + side * 0.012, y1);
      // The middle braid takes the back hair's colour so that it stands apart from its neighbours.
      set_source(cr, k == 1 ? s.c.hair_back : s.c.hair);
      cairo_set_line_width(cr, kWidth);
      cairo_stroke(cr);
      // The crossings of the plait.
      for (double y = y0 + 0.012; y < y1; y += 0.02) {
        // Follows the braid's outward lean, so the marks stay centred on it: halfway down the
        // shift is 0.006.
        const double xx = x + side * 0.012 * (y - y0) / (y1 - y0);
        cairo_move_to(cr, xx - kWidth * 0.4, y - 0.006);
        cairo_line_to(cr, xx + kWidth * 0.4, y + 0.004);
      }
      hair_stroke(cr, s, 0.004, 0.6);
    }
  }
  cairo_move_to(cr, g.cx, g.top() - 0.026);
  cairo_line_to(cr, g.cx, g.brow_y - 0.082);
  hair_stroke(cr, s, 0.005, 0.7);
}

// The scarf: wrapped round the head and face and falling over the chest.
double scarf_rx(const FaceGeometry& g) {
  // The wrap and the drape both use this width and scarf_ry, so their upper outlines are the same.
  return g.rx + 0.058;
}
double scarf_ry(const FaceGeometry& g) {
  return g.ry + 0.032;
}
void scarf_front(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double rx = scarf_rx(g), cy = g.cy - 0.01, fy = g.brow_y - 0.062;
  // The wrap's lower edge sags to about 0.06 below the chin and the opening ends 0.012 below it,
  // which leaves a band of cloth nearly 0.05 deep under the chin.
  const double low = g.chin + 0.05;
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, cy, rx, scarf_ry(g), kPi, 2 * kPi);
  cairo_curve_to(cr, g.cx + rx + 0.004, g.eye_y + 0.06, g.cx + rx - 0.01, low - 0.02,
                 g.cx + g.rx * 0.6, low);
  cairo_curve_to(cr, g.cx + g.rx * 0.3, low + 0.014, g.cx - g.rx * 0.3, low + 0.014,
                 g.cx - g.rx * 0.6, low);
  cairo_curve_to(cr, g.cx - rx + 0.01, low - 0.02, g.cx - rx - 0.004, g.eye_y + 0.06, g.cx - rx,
                 cy);
  cairo_close_path(cr);
  // The opening for the face, wound the other way so that it stays open.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, g.cx, fy);
  // Goes left from the top, while the outer edge goes right. The opposite directions cancel under
  // cairo's default winding rule.
  cairo_curve_to(cr, g.cx - g.rx * 0.62, fy, g.cx - g.rx * 0.95, g.eye_y - 0.045,
                 g.cx - g.rx * 0.93, g.eye_y + 0.03);
  cairo_curve_to(cr, g.cx - g.rx * 0.9, g.chin - 0.06, g.cx - g.rx * 0.45, g.chin + 0.012, g.cx,
                 g.chin + 0.012);
  cairo_curve_to(cr, g.cx + g.rx * 0.45, g.chin + 0.012, g.cx + g.rx * 0.9, g.chin - 0.06,
                 g.cx + g.rx * 0.93, g.eye_y + 0.03);
  cairo_curve_to(cr, g.cx + g.rx * 0.95, g.eye_y - 0.045, g.cx + g.rx * 0.62, fy, g.cx, fy);
  cairo_close_path(cr);
}
void scarf_details(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // The folded edge round the face.
  const double fy = g.brow_y - 0.062 - 0.02;
  cairo_move_to(cr, g.cx - g.rx * 1.08, g.eye_y + 0.06);
  cairo_curve_to(cr, g.cx - g.rx * 1.12, g.eye_y - 0.07, g.cx - g.rx * 0.7, fy, g.cx, fy);
  cairo_curve_to(cr, g.cx + g.rx * 0.7, fy, g.cx + g.rx * 1.12, g.eye_y - 0.07, g.cx + g.rx * 1.08,
                 g.eye_y + 0.06);
  hair_stroke(cr, s, 0.006, 0.3);
}

}  // namespace

void scarf_drape_path(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double rx = scarf_rx(g), cy = g.cy - 0.01, y = g.shoulder_y, w = g.shoulder_w;
  cairo_new_sub_path(cr);
  ellipse_arc(cr, g.cx, cy, rx, scarf_ry(g), kPi, 2 * kPi);
  cairo_curve_to(cr, g.cx + rx + 0.02, g.cy + 0.12, g.cx + rx + 0.03, y - 0.04, g.cx + w * 0.72,
                 y + 0.07);
  // The hem hangs lowest in the middle, 0.145 below shoulder_y, and is 1.44 times shoulder_w
  // across.
  cairo_curve_to(cr, g.cx + w * 0.4, y + 0.17, g.cx - w * 0.4, y + 0.17, g.cx - w * 0.72, y + 0.07);
  cairo_curve_to(cr, g.cx - rx - 0.03, y - 0.04, g.cx - rx - 0.02, g.cy + 0.12, g.cx - rx, cy);
  cairo_close_path(cr);
}

HairStyleShapes long_hair_shapes(HairStyle style) {
  switch (style) {
    case HairStyle::long_straight:
      return {long_straight_back, long_straight_front, long_straight_details};
    case HairStyle::long_wavy:
      return {long_wavy_back, long_wavy_front, long_wavy_details};
    case HairStyle::shoulder:
      return {shoulder_back, shoulder_front, shoulder_details};
    case HairStyle::curly_long:
      return {curly_long_back, curly_long_front, curly_long_details};
    case HairStyle::bob:
      return {bob_back, bob_front, bob_details};
    case HairStyle::braids:
      return {braids_back, braids_front, braids_details};
    case HairStyle::headscarf:
      // No back outline, so draw_back_hair draws nothing; the cloth behind comes from
      // draw_scarf_drape, which calls scarf_drape_path directly.
      return {nullptr, scarf_front, scarf_details};
    default:
      // An empty table makes the callers in hair.cpp skip their layers.
      return {};
  }
}

}  // namespace portraits
