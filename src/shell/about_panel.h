#pragma once

#include "section/panel_script.h"
#include "shell/shell_plan.h"

namespace shell {

// The About panel (kAboutPanel, shell_plan.h): frame 17 wires the exit; a click on it plays the
// panel from 17, which on frame 17 itself runs on into the closing frames.
class AboutPanel : public section::PanelScript {
 public:
  explicit AboutPanel(scene::Clip& clip) : PanelScript(clip, {&kAboutFrames, 1}, kAboutExit) {}
};

}  // namespace shell
