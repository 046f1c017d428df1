#pragma once

#include <cairo.h>

#include "render/text_layouts.h"
#include "scene/clip.h"

namespace render {

// Draws the clips that are controls rather than timelines: text fields, input fields and
// sliders, at the origin of the current user space, and tells whether a point falls on one.
class ControlPainter {
 public:
  explicit ControlPainter(const TextLayouts& text) : m_text(text) {}

  // A text field: its background, its text clipped to its box (unless `with_text` is false),
  // its border. An input field with the focus also shows a caret after its text, and scrolls
  // to keep the caret in view.
  void paint_field(cairo_t* cr, const scene::Clip& field, bool focused, bool with_text) const;

  // A slider: a rounded track, filled in the thumb's colour up to the thumb, and a round
  // thumb as thick as the slider at the value's place. Horizontal sliders grow to the right,
  // vertical ones upwards.
  void paint_slider(cairo_t* cr, const scene::Clip& slider) const;

  // Whether the device point (x, y) falls in the control's box.
  bool contains(cairo_t* cr, const scene::Clip& control, double x, double y) const;
  // The box that contains() hits, in the control's own space; false for a clip that is no
  // control.
  bool extent(const scene::Clip& control, scene::Box& box) const;

 private:
  // The text of a field (and its caret), clipped to the field's box.
  void paint_field_text(cairo_t* cr, const scene::Clip& field, bool focused) const;

  const TextLayouts& m_text;
};

// Where a slider's parts lie in its own space.
struct SliderGeometry {
  double width = 0, height = 0;     // the box
  double start_x = 0, start_y = 0;  // the track's centre line, from the minimum's end
  double end_x = 0, end_y = 0;      // to the maximum's end
  double track_thickness = 0;
  double thumb_x = 0, thumb_y = 0, thumb_radius = 0;
};
SliderGeometry slider_geometry(const scene::SliderDef& def, double value);

}  // namespace render
