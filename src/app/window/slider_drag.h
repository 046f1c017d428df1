#pragma once

#include <cairo.h>

#include <memory>

#include "scene/clip.h"

namespace app::window {

// The mapping from `clip`'s own space to the stage, as the renderer draws it; false when the
// clip is not drawn (hidden, removed, or scaled to nothing on the way).
bool stage_matrix_of(const scene::Clip& clip, cairo_matrix_t& out);

// The value a slider shows with its thumb's centre nearest the point (x, y) of its own space:
// the point projected on the track between the thumb's places at the minimum and maximum (as
// render::slider_geometry lays them), clamped to the range and rounded to the step.
double slider_value_at(const scene::SliderDef& slider, double x, double y);

// A slider being dragged with the pointer. Pressing on the thumb grabs it where it was
// pressed; pressing elsewhere on the slider moves the thumb there first. Every move sets the
// value and dispatches ThumbDrag to the slider.
class SliderDrag {
 public:
  // Starts a drag of `slider` from stage point (x, y).
  void begin(scene::Clip& slider, double x, double y);
  void move(double x, double y);
  void end() { m_slider.reset(); }
  bool active() const;

 private:
  // The stage point in the slider's own space; false when the slider is not drawn.
  bool to_local(double& x, double& y) const;
  void set_from(double x, double y);

  std::weak_ptr<scene::Clip> m_slider;
  double m_grab_x = 0, m_grab_y = 0;  // from the pressed point to the thumb's centre
};

}  // namespace app::window
