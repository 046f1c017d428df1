#pragma once

#include "section/panel_script.h"

namespace shell {

// The About panel `aboutt` (class Symbol154_230): closed on frame 1, opening on 2-16, open on
// 17, closing from 18 to its last frame. Frame 17 wires the exit `exitt3`; a click on it plays
// the panel from 17, which on frame 17 itself runs on into the closing frames.
class AboutPanel : public section::PanelScript {
 public:
  static constexpr const char* kClassName = "Symbol154_230";
  static constexpr const char* kExit = "exitt3";
  static constexpr section::PanelFrames kFrames{.closed = 1, .open = 17, .close_from = 17};
  explicit AboutPanel(scene::Clip& clip) : PanelScript(clip, {&kFrames, 1}, kExit) {}
};

}  // namespace shell
