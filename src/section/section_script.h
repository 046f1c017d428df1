#pragma once

// The section kit: what the course's sections share on top of the timeline runtime, the
// course's own conventions rather than the scene's (panels, exit buttons).

#include <functional>
#include <string>

#include "scene/clip_script.h"

namespace section {

// The names under which an exit's handlers are wired.
struct ExitNames {
  std::string over = "exitOver", out = "exitOut", click = "exitClick";
};

// Base of the section scripts that have an exit button.
class SectionScript : public scene::ClipScript {
 protected:
  using ClipScript::ClipScript;

  // A section's exit: the hand cursor, its own animation on roll-over and on mouse-out, and
  // `on_click` on a click, wired under `names` (a panel with several pages wires each page's
  // own three handlers).
  void wire_exit_button(scene::Clip& exit, std::function<void()> on_click,
                        const ExitNames& names = {});
};

}  // namespace section
