#pragma once

#include "platform/platform.h"

namespace platform::windowed {

// Where the stage lies in a window, by the app's scale mode and alignment:
//   ExactFit  fills the window, stretched in each direction on its own (alignment moot);
//   ShowAll   the largest uniform scale that shows all of it, the rest of the window bare;
//   NoBorder  the smallest uniform scale that fills the window, cropping the overflow;
//   NoScale   the design size.
// Top-left alignment puts the stage at the window's corner, centre alignment in its middle.
class StageView {
 public:
  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
  };

  StageView(double stage_width, double stage_height)
      : m_stage_width(stage_width), m_stage_height(stage_height) {}

  void set_scale_mode(ScaleMode mode) { m_mode = mode; }
  void set_align(Align align) { m_align = align; }

  // The stage's rectangle in a window of `width` x `height`.
  Rect place(double width, double height) const;
  // The stage point under window point (x, y) of a window of that size.
  void to_stage(double width, double height, double& x, double& y) const;

 private:
  double m_stage_width, m_stage_height;
  ScaleMode m_mode = ScaleMode::ExactFit;
  Align m_align = Align::TopLeft;
};

}  // namespace platform::windowed
