#pragma once

#include "scene/panel_script.h"

namespace quiz {

// The quiz panel `quizehome` (class Symbol148copy3_233): passes frame 1, rests closed on
// frame 2, opens over frames 3-14, rests open on frame 15 with its exit wired, and closes from
// frame 17 to its last frame, after which it comes back to rest on frame 2 by itself.
// Drives: exitt3.
class QuizPanel : public scene::PanelScript {
 public:
  static constexpr int kClosedFrame = 2;
  static constexpr int kOpenFrame = 15;
  static constexpr int kClosingFrame = 17;
  explicit QuizPanel(scene::Clip& clip)
      : PanelScript(clip, kClosedFrame, kOpenFrame, "exitt3", kClosingFrame) {}
};

}  // namespace quiz
