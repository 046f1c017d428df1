#include "recorder/recorder_panel.h"

namespace recorder {

RecorderPanel::RecorderPanel(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  on_frame(kOpenFrame, [this] {
    scene::Clip& exit = need_child("exitt2");
    exit.set_hand_cursor(true);
    wire(exit, scene::Event::RollOver, "exitOver", [&exit] { exit.play(); });
    wire(exit, scene::Event::MouseOut, "exitOut", [&exit] { exit.play(); });
    wire(exit, scene::Event::Click, "exitClick",
         [this] { this->clip().goto_and_play(kOpenFrame + 1); });
    this->clip().stop();
  });
}

}  // namespace recorder
