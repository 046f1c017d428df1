/*
 * Reads a panel's state from its current frame alone and installs the actions of its two rest
 * frames. Both stop the clip; the open one first wires the exit button, whose click plays from
 * `close_from`.
 */
#include "scene/panel_script.h"

namespace scene {

const char* to_string(PanelState state) {
  switch (state) {
    case PanelState::Closed:
      return "closed";
    case PanelState::Opening:
      return "opening";
    case PanelState::Open:
      return "open";
    case PanelState::Closing:
      return "closing";
  }
  return "?";
}

// With closed 5, open 10 and last 15, frame 3 is Closed, 7 Opening, 10 Open and 12 Closing.
PanelState PanelFrames::state_at(int frame) const {
  if (frame <= closed) return PanelState::Closed;
  if (frame < open) return PanelState::Opening;
  if (frame == open) return PanelState::Open;
  return frame <= last ? PanelState::Closing : PanelState::Closed;
}

PanelScript::PanelScript(Clip& clip, int closed, int open, std::string exit, int close_from)
    : ClipScript(clip), m_frames{closed, open, clip.total_frames()} {
  on_frame(closed, [this] { this->clip().stop(); });
  on_frame(open, [this, exit = std::move(exit), close_from] {
    wire_exit_button(need_child(exit),
                     [this, close_from] { this->clip().goto_and_play(close_from); });
    this->clip().stop();
    on_open();
  });
}

}  // namespace scene
