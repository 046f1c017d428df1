/*
 * Paints the parts of a face as layers from one Sitter: its spec chooses the variants, g places
 * them and c colours them. The functions build a path and then fill or stroke it, which empties it
 * for the next shape. Paired parts loop side over -1 and 1, so offsets multiplied by side are
 * mirrored about g.cx. Later calls paint over earlier ones, so draw_beard must come before
 * draw_mouth and draw_moustache after it. Clips are kept between save and restore, while the
 * colour and line settings stay changed in the context.
 */
#include "portraits/face_features.h"

#include "portraits/path_util.h"

namespace portraits {

namespace {

// Strokes whatever path has been gathered and clears it. Callers put several lines into one path
// first, so translucent lines that cross do not get darker where they meet.
void round_stroke(cairo_t* cr, Rgb colour, double width, double alpha = 1.0) {
  set_source(cr, colour, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The almond outline of one eye centred on (x, y).
void eye_path(cairo_t* cr, double x, double y, double w, double h) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - w / 2, y);
  // A curve whose two control points share a height reaches three quarters of it, so the lids
  // stand 0.54 h above and 0.465 h below the centre, about h in all.
  cairo_curve_to(cr, x - w / 4, y - h * 0.72, x + w / 4, y - h * 0.72, x + w / 2, y);
  cairo_curve_to(cr, x + w / 4, y + h * 0.62, x - w / 4, y + h * 0.62, x - w / 2, y);
  cairo_close_path(cr);
}

}  // namespace

void draw_ears(cairo_t* cr, const Sitter& s) {
  // The scarf covers the ears, so there is nothing to draw.
  if (s.spec.hair_style == HairStyle::headscarf) return;
  const FaceGeometry& g = s.g;
  for (int side : {-1, 1}) {
    const double x = g.cx + side * g.ear_dx;
    ellipse(cr, x, g.ear_y, g.ear_rx, g.ear_ry);
    set_source(cr, s.c.skin);
    cairo_fill(cr);
    ellipse(cr, x + side * g.ear_rx * 0.15, g.ear_y, g.ear_rx * 0.5, g.ear_ry * 0.6);
    set_source(cr, s.c.skin_shade);
    cairo_fill(cr);
  }
}

void draw_head(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  head_path(cr, g);
  set_source(cr, s.c.skin);
  cairo_fill_preserve(cr);
  // Light from the upper left leaves a soft crescent of shade on the right.
  cairo_save(cr);
  // The clip keeps the shade on the head and also empties the path. The unit square is added
  // before the shift and the head after it, so the even-odd rule fills everything outside the
  // moved head. What remains inside the clip is a strip along the right and lower edge, up to
  // about 0.028 wide. The restore also brings back the fill rule.
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_translate(cr, -0.028, -0.012);
  head_path(cr, g);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  set_source(cr, s.c.skin_shade, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_skin_marks(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // Women and children of either sex get the stronger blush.
  const bool soft = s.spec.sex == Sex::woman || s.spec.age == AgeGroup::child;
  for (int side : {-1, 1}) {
    ellipse(cr, g.cx + side * (g.eye_dx + 0.012), g.eye_y + 0.058, 0.03, 0.017);
    set_source(cr, s.c.blush, soft ? 0.36 : 0.14);
    cairo_fill(cr);
  }
  if (s.spec.freckles) {
    static constexpr Point kFreckles[] = {{0.035, 0.04},  {0.05, 0.05},  {0.068, 0.042},
                                          {0.045, 0.062}, {0.06, 0.066}, {0.082, 0.056}};
    // Offsets are from the centre line and the eye line, so the six points give twelve freckles in
    // one fill.
    for (int side : {-1, 1})
      for (const Point& p : kFreckles) circle(cr, g.cx + side * p.x, g.eye_y + p.y, 0.0035);
    set_source(cr, darker(s.c.skin, 0.3), 0.5);
    cairo_fill(cr);
  }
  if (s.spec.age != AgeGroup::older) return;
  // Smile lines, crow's feet and a crease on the brow.
  for (int side : {-1, 1}) {
    const double sx = side;
    cairo_move_to(cr, g.cx + sx * (g.nose_w * 0.5 + 0.018), g.nose_y - 0.02);
    cairo_curve_to(cr, g.cx + sx * (g.nose_w * 0.5 + 0.03), g.nose_y + 0.01,
                   g.cx + sx * (g.mouth_w * 0.5 + 0.016), g.mouth_y - 0.01,
                   g.cx + sx * (g.mouth_w * 0.5 + 0.012), g.mouth_y + 0.014);
    // Starts just beyond the outer corner of the eye: for an older man 0.067 + 0.0265 + 0.008 =
    // 0.1015 from the centre line.
    const double ex = g.cx + sx * (g.eye_dx + g.eye_w / 2 + 0.008);
    cairo_move_to(cr, ex, g.eye_y - 0.006);
    cairo_line_to(cr, ex + sx * 0.014, g.eye_y - 0.012);
    cairo_move_to(cr, ex, g.eye_y + 0.003);
    cairo_line_to(cr, ex + sx * 0.015, g.eye_y + 0.006);
    // Soft bags under the eyes.
    const double x = g.cx + sx * g.eye_dx;
    cairo_move_to(cr, x - g.eye_w * 0.35, g.eye_y + g.eye_h * 0.7);
    cairo_curve_to(cr, x - g.eye_w * 0.1, g.eye_y + g.eye_h * 0.95, x + g.eye_w * 0.15,
                   g.eye_y + g.eye_h * 0.95, x + g.eye_w * 0.35, g.eye_y + g.eye_h * 0.7);
  }
  cairo_move_to(cr, g.cx - 0.04, g.brow_y - 0.03);
  cairo_curve_to(cr, g.cx - 0.015, g.brow_y - 0.036, g.cx + 0.015, g.brow_y - 0.036, g.cx + 0.04,
                 g.brow_y - 0.03);
  // Strokes all the lines gathered since the age check, on both sides and the brow, in one pass.
  round_stroke(cr, darker(s.c.skin, 0.28), 0.0045, 0.55);
}

void draw_eyes(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  for (int side : {-1, 1}) {
    const double x = g.cx + side * g.eye_dx, y = g.eye_y;
    cairo_save(cr);
    eye_path(cr, x, y, g.eye_w, g.eye_h);
    set_source(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    // The lids must trim the iris. With eye_h 0.029 and iris_r 0.0155 the iris reaches 0.01695
    // above the eye's centre but the opening only about 0.0157, so the upper lid cuts off its top.
    cairo_clip(cr);
    // The eyes look a little towards the viewer's centre line.
    const double ix = x - side * 0.002, iy = y - g.eye_h * 0.05;
    circle(cr, ix, iy, g.iris_r);
    set_source(cr, s.spec.eye_colour);
    cairo_fill(cr);
    circle(cr, ix, iy, g.iris_r * 0.52);
    set_source(cr, s.c.ink);
    cairo_fill(cr);
    // The offset is not multiplied by side: the highlight sits at the upper right in both eyes, as
    // a reflection of one light would.
    circle(cr, ix + g.iris_r * 0.38, iy - g.iris_r * 0.4, g.iris_r * 0.32);
    set_source(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // Drops the clip, which would otherwise cut away the outer half of the lid line.
    cairo_restore(cr);
    // The upper lid from the inner to the outer corner, with a lash flick for women.
    const double inner = x - side * g.eye_w / 2, outer = x + side * g.eye_w / 2;
    cairo_move_to(cr, inner - side * 0.002, y + 0.001);
    cairo_curve_to(cr, x - side * g.eye_w / 4, y - g.eye_h * 0.74, x + side * g.eye_w / 4,
                   y - g.eye_h * 0.74, outer + side * 0.002, y + 0.001);
    // Continues the lid's own path, so the flick joins it with a rounded corner.
    if (s.spec.sex == Sex::woman && s.spec.age != AgeGroup::child)
      cairo_line_to(cr, outer + side * 0.007, y - 0.004);
    round_stroke(cr, s.c.ink, 0.0055);
  }
}

void draw_brows(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  // The height of the control points above brow_y. With the ends about 0.0055 below it, the middle
  // of the brow rises about 0.0084 for women and 0.0046 for men.
  const double arch = s.spec.sex == Sex::woman ? 0.013 : 0.008;
  for (int side : {-1, 1}) {
    const double x = g.cx + side * g.eye_dx;
    cairo_move_to(cr, x - side * 0.026, g.brow_y + 0.005);
    cairo_curve_to(cr, x - side * 0.01, g.brow_y - arch, x + side * 0.012, g.brow_y - arch,
                   x + side * 0.031, g.brow_y + 0.006);
  }
  round_stroke(cr, s.c.brow, g.brow_w);
}

void draw_nose(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double w = g.nose_w, y = g.nose_y;
  // A soft shade on the shadow side of the nose and the curve of its tip.
  ellipse(cr, g.cx + 0.004, y - 0.006, w * 0.42, w * 0.34);
  set_source(cr, s.c.skin_shade, 0.55);
  cairo_fill(cr);
  cairo_move_to(cr, g.cx - w / 2, y - 0.006);
  // The ends lie 0.006 above nose_y and the control points 0.006 below it, so the tip dips 0.003
  // below nose_y.
  cairo_curve_to(cr, g.cx - w / 4, y + 0.006, g.cx + w / 4, y + 0.006, g.cx + w / 2, y - 0.006);
  round_stroke(cr, darker(s.c.skin, 0.25), 0.0055, 0.85);
}

namespace {

// The kinds that cover the jaw. A goatee is not among them, because draw_moustache draws it whole.
bool has_beard(FacialHair kind) {
  return kind == FacialHair::stubble || kind == FacialHair::short_beard ||
         kind == FacialHair::full_beard;
}

// Over the upper lip, from the middle out to the corners of the mouth and back.
void moustache_path(cairo_t* cr, const FaceGeometry& g) {
  // The tips end 0.58 of the mouth's width from the centre, a little past the corners at 0.5. For
  // a mouth 0.076 wide that is 0.044 against 0.038.
  const double mw = g.mouth_w, my = g.mouth_y, top = g.nose_y + 0.012;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, g.cx, top + 0.004);
  cairo_curve_to(cr, g.cx + mw * 0.3, top - 0.006, g.cx + mw * 0.6, my - 0.016, g.cx + mw * 0.58,
                 my + 0.002);
  cairo_curve_to(cr, g.cx + mw * 0.4, my - 0.01, g.cx + mw * 0.2, my - 0.009, g.cx, my - 0.01);
  cairo_curve_to(cr, g.cx - mw * 0.2, my - 0.009, g.cx - mw * 0.4, my - 0.01, g.cx - mw * 0.58,
                 my + 0.002);
  cairo_curve_to(cr, g.cx - mw * 0.6, my - 0.016, g.cx - mw * 0.3, top - 0.006, g.cx, top + 0.004);
  cairo_close_path(cr);
}

}  // namespace

void draw_beard(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const FacialHair kind = s.spec.facial_hair;
  if (!has_beard(kind)) return;
  const bool full = kind == FacialHair::full_beard;
  const double extra = full ? 0.03 : 0.01, mw = g.mouth_w, my = g.mouth_y;
  cairo_save(cr);
  // The beard follows the jaw, a little fuller than it.
  FaceGeometry jaw = g;
  jaw.chin += extra;
  jaw.rx += extra * 0.3;
  head_path(cr, jaw);
  cairo_clip(cr);
  // Down from the sideburns along the cheeks, and under the lower lip.
  const double cheek = full ? g.nose_y : g.mouth_y - 0.025;
  cairo_move_to(cr, g.cx - g.rx - 0.02, g.ear_y - 0.01);
  cairo_curve_to(cr, g.cx - g.rx * 0.92, cheek, g.cx - g.rx * 0.72, my - 0.004, g.cx - mw * 0.66,
                 my - 0.002);
  // An open smile sits in a gap under the lip; a closed one is drawn on the beard.
  const double lip = s.spec.smile == Smile::open ? my + 0.036 : my - 0.006;
  cairo_curve_to(cr, g.cx - mw * 0.45, lip, g.cx + mw * 0.45, lip, g.cx + mw * 0.66, my - 0.002);
  cairo_curve_to(cr, g.cx + g.rx * 0.72, my - 0.004, g.cx + g.rx * 0.92, cheek, g.cx + g.rx + 0.02,
                 g.ear_y - 0.01);
  cairo_line_to(cr, g.cx + g.rx + 0.02, 1.0);
  cairo_line_to(cr, g.cx - g.rx - 0.02, 1.0);
  cairo_close_path(cr);
  // Stubble needs its moustache here because draw_moustache skips it. Both outlines run the same
  // way round, so one fill covers them evenly at 0.22, even where they overlap.
  if (kind == FacialHair::stubble) moustache_path(cr, g);
  set_source(cr, s.c.hair, kind == FacialHair::stubble ? 0.22 : 1.0);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_moustache(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const FacialHair kind = s.spec.facial_hair;
  if (kind == FacialHair::none || kind == FacialHair::stubble) return;
  moustache_path(cr, g);
  if (kind == FacialHair::goatee) {
    const double mw = g.mouth_w, my = g.mouth_y;
    cairo_new_sub_path(cr);
    // The chin patch starts below the mouth. For an adult man with the chin at 0.633 it runs from
    // 0.609 to about 0.6375, just past the chin.
    const double y = my + 0.046;
    cairo_move_to(cr, g.cx - mw * 0.3, y);
    cairo_curve_to(cr, g.cx - mw * 0.26, g.chin + 0.014, g.cx + mw * 0.26, g.chin + 0.014,
                   g.cx + mw * 0.3, y);
    cairo_curve_to(cr, g.cx + mw * 0.1, y - 0.008, g.cx - mw * 0.1, y - 0.008, g.cx - mw * 0.3, y);
    cairo_close_path(cr);
  }
  set_source(cr, s.c.hair);
  cairo_fill(cr);
}

void draw_mouth(cairo_t* cr, const Sitter& s) {
  const FaceGeometry& g = s.g;
  const double w = g.mouth_w, x0 = g.cx - w / 2, x1 = g.cx + w / 2, y = g.mouth_y;
  if (s.spec.smile == Smile::closed) {
    if (s.spec.sex == Sex::woman && s.spec.age != AgeGroup::child) {
      // A soft lower lip under the smile.
      cairo_move_to(cr, g.cx - w * 0.32, y + 0.012);
      cairo_curve_to(cr, g.cx - w * 0.15, y + 0.028, g.cx + w * 0.15, y + 0.028, g.cx + w * 0.32,
                     y + 0.012);
      cairo_curve_to(cr, g.cx + w * 0.1, y + 0.018, g.cx - w * 0.1, y + 0.018, g.cx - w * 0.32,
                     y + 0.012);
      set_source(cr, s.c.lip, 0.7);
      cairo_fill(cr);
    }
    cairo_move_to(cr, x0, y - 0.002);
    cairo_curve_to(cr, g.cx - w * 0.22, y + w * 0.3, g.cx + w * 0.22, y + w * 0.3, x1, y - 0.002);
    // These beards are opaque and cover the skin around a closed mouth, so the smile is drawn
    // thicker and in the lip colour to show against the hair.
    const bool on_beard = s.spec.facial_hair == FacialHair::short_beard ||
                          s.spec.facial_hair == FacialHair::full_beard;
    if (on_beard)
      round_stroke(cr, s.c.lip, 0.009);
    else
      round_stroke(cr, s.c.lip_line, 0.0065);
    return;
  }
  // An open smile: upper teeth, a hint of tongue.
  cairo_save(cr);
  cairo_move_to(cr, x0, y - 0.004);
  cairo_curve_to(cr, g.cx - w * 0.2, y + 0.004, g.cx + w * 0.2, y + 0.004, x1, y - 0.004);
  cairo_curve_to(cr, g.cx + w * 0.34, y + w * 0.62, g.cx - w * 0.34, y + w * 0.62, x0, y - 0.004);
  cairo_close_path(cr);
  set_source(cr, s.c.mouth);
  cairo_fill_preserve(cr);
  // Teeth and tongue are simple shapes trimmed by the mouth. In the middle the upper lip is at y +
  // 0.002 and the teeth end at y + 0.007, so 0.005 of them shows. The tongue's centre lies below
  // the mouth's lower edge, so only its top is seen.
  cairo_clip(cr);
  cairo_rectangle(cr, x0 - 0.01, y - 0.02, w + 0.02, 0.027);
  set_source(cr, s.c.teeth);
  cairo_fill(cr);
  ellipse(cr, g.cx, y + w * 0.48, w * 0.26, w * 0.16);
  set_source(cr, rgb(0xE07A78));
  cairo_fill(cr);
  cairo_restore(cr);
  // The clip used up the first outline, so it is traced again. Stroking after the restore keeps
  // the full width of the line.
  cairo_move_to(cr, x0, y - 0.004);
  cairo_curve_to(cr, g.cx - w * 0.2, y + 0.004, g.cx + w * 0.2, y + 0.004, x1, y - 0.004);
  cairo_curve_to(cr, g.cx + w * 0.34, y + w * 0.62, g.cx - w * 0.34, y + w * 0.62, x0, y - 0.004);
  cairo_close_path(cr);
  round_stroke(cr, s.c.lip_line, 0.004, 0.8);
}

void draw_glasses(cairo_t* cr, const Sitter& s) {
  if (!s.spec.glasses) return;
  const FaceGeometry& g = s.g;
  const double hw = g.eye_w * 0.5 + 0.016, hh = 0.028, y = g.eye_y + 0.002;
  for (int side : {-1, 1}) {
    const double x = g.cx + side * g.eye_dx;
    rounded_rect(cr, x - hw, y - hh, 2 * hw, 2 * hh, 0.018);
  }
  set_source(cr, rgb(0xFFFFFF), 0.18);
  // Keeps the lens outlines, so the same path is tinted and then framed.
  cairo_fill_preserve(cr);
  round_stroke(cr, s.spec.glasses_colour, 0.0075);
  // Bridge and the arms running back to the ears.
  const double inner = g.eye_dx - hw;
  cairo_move_to(cr, g.cx - inner, y - 0.006);
  cairo_curve_to(cr, g.cx - inner * 0.4, y - 0.016, g.cx + inner * 0.4, y - 0.016, g.cx + inner,
                 y - 0.006);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, g.cx + side * (g.eye_dx + hw), y - 0.01);
    // The arms stop 0.002 inside the head's widest point, so they do not stick out past its
    // outline.
    cairo_line_to(cr, g.cx + side * (g.rx - 0.002), y - 0.014);
  }
  round_stroke(cr, s.spec.glasses_colour, 0.0065);
  // A glint on each lens.
  for (int side : {-1, 1}) {
    const double x = g.cx + side * g.eye_dx;
    cairo_move_to(cr, x + hw * 0.3, y - hh * 0.55);
    cairo_line_to(cr, x + hw * 0.62, y - hh * 0.1);
  }
  round_stroke(cr, rgb(0xFFFFFF), 0.005, 0.6);
}

void draw_earrings(cairo_t* cr, const Sitter& s) {
  if (s.spec.earrings == Earrings::none) return;
  const FaceGeometry& g = s.g;
  constexpr Rgb kGold = rgb(0xE6B84A);
  for (int side : {-1, 1}) {
    const double x = g.cx + side * (g.ear_dx + g.ear_rx * 0.1), y = g.ear_y + g.ear_ry * 0.8;
    if (s.spec.earrings == Earrings::studs) {
      circle(cr, x, y, 0.008);
      set_source(cr, kGold);
      cairo_fill(cr);
    } else {
      // The centre is 0.018 below the lobe point and the radius 0.017, so the top of the ring
      // meets the lobe and the hoop hangs from it.
      circle(cr, x, y + 0.018, 0.017);
      round_stroke(cr, kGold, 0.0055);
    }
  }
}

}  // namespace portraits
