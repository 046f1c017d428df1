#pragma once

#include "scene/panel_script.h"

namespace recorder {

// The voice recorder panel `Recordd` (class Symbol148_198): closed on frame 1, opening over
// frames 2-17, open on frame 18, closing from frame 19 to its last frame. This build wires its
// exit `exitt2`; recording and playback come with the recorder itself.
class RecorderPanel : public scene::PanelScript {
 public:
  static constexpr int kClosedFrame = 1;
  static constexpr int kOpenFrame = 18;
  explicit RecorderPanel(scene::Clip& clip)
      : PanelScript(clip, kClosedFrame, kOpenFrame, "exitt2", kOpenFrame + 1) {}
};

}  // namespace recorder
