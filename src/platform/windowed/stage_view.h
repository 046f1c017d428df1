#pragma once

#include "platform/platform.h"

namespace platform::windowed {

// The most pixels a window's picture is drawn with; a larger output stretches it the rest of
// the way. Beyond a 4K screen's pixels a finer picture is no longer seen at a learner's
// distance, and each costs drawing time.
constexpr long long kMaxOutputPixels = 3840LL * 2160;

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
    bool operator==(const Rect&) const = default;
  };
  // A picture of an output's own pixels, the stage placed in it.
  struct Output {
    int width = 1, height = 1;
    Rect stage;
    bool operator==(const Output&) const = default;
  };

  StageView(double stage_width, double stage_height)
      : m_stage_width(stage_width), m_stage_height(stage_height) {}

  void set_scale_mode(ScaleMode mode) { m_mode = mode; }
  void set_align(Align align) { m_align = align; }

  // The stage's rectangle in a window of `width` x `height`.
  Rect place(double width, double height) const;
  // The picture for an output of `width` x `height` pixels: of that size, or, when that is more
  // than `max_pixels`, scaled down alike in each direction to fit them (the output stretches it
  // the rest of the way); at least 1x1.
  Output output(int width, int height, long long max_pixels) const;
  // The stage point under window point (x, y) of a window of that size.
  void to_stage(double width, double height, double& x, double& y) const;

  // A page held upright shows its landscape window a quarter turn clockwise, as a
  // landscape-only app appears on a phone held so: its top edge along the screen's right edge.
  // Takes a point (x, y) on the turned box of `width` x `height` as the screen shows it to the
  // point on the window itself, and the box's size to the window's (`height` x `width`).
  static void unturn(double& width, double& height, double& x, double& y);

 private:
  double m_stage_width, m_stage_height;
  ScaleMode m_mode = ScaleMode::ExactFit;
  Align m_align = Align::TopLeft;
};

}  // namespace platform::windowed
