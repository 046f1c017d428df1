#pragma once

#include "section/panel_script.h"

namespace quiz {

// The quiz panel `quizehome` (class Symbol148copy3_233): passes frame 1, rests closed on
// frame 2, opens over frames 3-14, rests open on frame 15 with its exit wired, and closes from
// frame 17 to its last frame, after which it comes back to rest on frame 2 by itself.
class QuizPanel : public section::PanelScript {
 public:
  static constexpr const char* kClassName = "Symbol148copy3_233";
  static constexpr const char* kExit = "exitt3";
  static constexpr section::PanelFrames kFrames{.closed = 2, .open = 15, .close_from = 17};
  explicit QuizPanel(scene::Clip& clip) : PanelScript(clip, {&kFrames, 1}, kExit) {}
};

}  // namespace quiz
