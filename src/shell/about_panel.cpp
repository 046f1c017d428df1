/*
 * Holds the panel at rest on frame 1 and on its open frame, where the exit is wired.
 */
#include "shell/about_panel.h"

namespace shell {

AboutPanel::AboutPanel(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  on_frame(kOpenFrame, [this] {
    wire_exit_button(need_child("exitt3"), [this] { this->clip().goto_and_play(kOpenFrame); });
    this->clip().stop();
  });
}

}  // namespace shell
