#pragma once

#include <cairo.h>

#include "portraits/appearance.h"

namespace portraits {

// Where the parts of a portrait go, in units of the portrait's side (0..1, y down). The upper
// head is the ellipse (cx, cy, rx, ry); below cy the cheeks curve in to the chin.
struct FaceGeometry {
  double cx = 0.5, cy = 0.4;
  double rx = 0.15, ry = 0.19;
  double chin = 0.6;
  double jaw = 0.5;  // how far the jaw keeps its width towards the chin, 0..1
  double eye_y = 0.4, eye_dx = 0.064, eye_w = 0.05, eye_h = 0.027, iris_r = 0.0145;
  double brow_y = 0.37, brow_w = 0.009;
  double nose_y = 0.5, nose_w = 0.028;
  double mouth_y = 0.55, mouth_w = 0.066;
  double ear_dx = 0.15, ear_y = 0.45, ear_rx = 0.026, ear_ry = 0.042;
  double neck_w = 0.1, shoulder_y = 0.75, shoulder_w = 0.3;

  double top() const { return cy - ry; }
};

FaceGeometry face_geometry(const PortraitSpec& spec);

// The outline of the head without the ears, as a closed sub-path.
void head_path(cairo_t* cr, const FaceGeometry& g);

}  // namespace portraits
