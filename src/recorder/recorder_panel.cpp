/*
 * Holds the clip on its first and open frames; the exit button plays it on from the open one.
 */
#include "recorder/recorder_panel.h"

namespace recorder {

RecorderPanel::RecorderPanel(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  on_frame(kOpenFrame, [this] {
    wire_exit_button(need_child("exitt2"), [this] { this->clip().goto_and_play(kOpenFrame + 1); });
    this->clip().stop();
  });
}

}  // namespace recorder
