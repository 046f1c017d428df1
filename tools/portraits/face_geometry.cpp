/*
 * Turns the age group and sex into the measurements the drawing code shares, and traces the head
 * from them. Vertical positions hang from cy, directly or through eye_y and chin, so moving cy
 * carries the face with it. Fields not set here, such as cx and the adult ear radii, keep their
 * defaults.
 */
#include "portraits/face_geometry.h"

#include "portraits/path_util.h"

namespace portraits {

FaceGeometry face_geometry(const PortraitSpec& spec) {
  const bool man = spec.sex == Sex::man;
  FaceGeometry g;
  if (spec.age == AgeGroup::child) {
    // A rounder face with the features low and close together.
    g.cy = 0.43;
    g.rx = 0.162;
    g.ry = 0.186;
    g.chin = g.cy + 0.172;
    g.jaw = 0.78;
    g.eye_y = g.cy + 0.036;
    g.eye_dx = 0.06;
    g.eye_w = 0.048;
    g.eye_h = 0.035;
    g.iris_r = 0.0168;
    g.brow_y = g.eye_y - 0.037;
    g.brow_w = 0.0075;
    g.nose_y = g.eye_y + 0.056;
    g.nose_w = 0.022;
    g.mouth_y = g.eye_y + 0.094;
    g.mouth_w = 0.056;
    g.ear_rx = 0.024;
    g.ear_ry = 0.037;
    g.ear_y = g.eye_y + 0.028;
    g.neck_w = 0.088;
    g.shoulder_y = g.chin + 0.09;
    g.shoulder_w = 0.26;
  } else {
    g.cy = 0.405;
    g.rx = man ? 0.164 : 0.156;
    g.ry = man ? 0.182 : 0.178;
    g.chin = g.cy + (man ? 0.228 : 0.215);
    g.jaw = man ? 0.62 : 0.48;
    g.eye_y = g.cy + 0.018;
    g.eye_dx = man ? 0.067 : 0.064;
    g.eye_w = 0.053;
    g.eye_h = spec.age == AgeGroup::older ? 0.026 : (spec.age == AgeGroup::young ? 0.031 : 0.029);
    g.iris_r = spec.age == AgeGroup::young ? 0.016 : 0.0155;
    g.brow_y = g.eye_y - (man ? 0.04 : 0.043);
    g.brow_w = man ? 0.0125 : 0.009;
    g.nose_y = g.eye_y + (man ? 0.088 : 0.082);
    g.nose_w = man ? 0.033 : 0.028;
    g.mouth_y = g.eye_y + (man ? 0.14 : 0.132);
    g.mouth_w = man ? 0.076 : 0.072;
    g.ear_y = g.eye_y + 0.036;
    g.neck_w = man ? 0.13 : 0.1;
    g.shoulder_y = g.chin + 0.105;
    g.shoulder_w = man ? 0.345 : 0.3;
    // Must follow shoulder_y, which is taken from the unshortened chin. A young man's chin moves
    // from 0.633 to 0.627 while his shoulders stay at 0.738.
    if (spec.age == AgeGroup::young) g.chin -= 0.006;
  }
  g.ear_dx = g.rx - 0.004;
  return g;
}

void head_path(cairo_t* cr, const FaceGeometry& g) {
  const double cheek = g.cy + (g.chin - g.cy) * 0.55;
  cairo_new_sub_path(cr);
  // With y down, the angles from kPi to 2 * kPi run over the crown from left to right. The cheek
  // control points lie straight below the ends, so the sides join without a corner.
  ellipse_arc(cr, g.cx, g.cy, g.rx, g.ry, kPi, 2 * kPi);
  cairo_curve_to(cr, g.cx + g.rx, cheek, g.cx + g.rx * g.jaw, g.chin, g.cx, g.chin);
  cairo_curve_to(cr, g.cx - g.rx * g.jaw, g.chin, g.cx - g.rx, cheek, g.cx - g.rx, g.cy);
  cairo_close_path(cr);
}

}  // namespace portraits
