#pragma once

#include "platform/platform.h"
#include "scene/clip_script.h"

namespace shell {

// The root clip: start-up on its first frame (screen mode, lifecycle and key handlers, controls
// that start hidden), the toolbar and section buttons wired as the opening brings them into
// view, and the rest (shell_plan.h has the frames and names).
// Drives kDrives, the speech tracks, and the background music's two loops where there are.
class MainScreen : public scene::ClipScript {
 public:
  MainScreen(scene::Clip& clip, platform::Platform& platform);

 private:
  void start_up();
  void wire_opening_buttons();
  void wire_pause_selector_steps();
  void on_click(const char* button, std::function<void()> handler);
  void resume_speech();
  void tint_text(const scene::Tint& tint);
  void toggle_swatches();
  void toggle_pause_selector();
  void ask_for_microphone();

  platform::Platform& m_platform;
};

}  // namespace shell
