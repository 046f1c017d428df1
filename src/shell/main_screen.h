#pragma once

#include <array>

#include "platform/platform.h"
#include "scene/clip_script.h"

namespace shell {

// The root clip: start-up on frame 1 (screen mode, lifecycle and key handlers, controls that
// start hidden), the toolbar and section buttons wired as the opening brings them into view
// (frames 1, 4, 12, 37, 43, 83), and the rest on frame 203.
// Drives kDrives, the speech tracks, and soundbackground/soundown and soundbackground/soundup
// where there are.
class MainScreen : public scene::ClipScript {
 public:
  static constexpr int kRestFrame = 203;
  // The clips the logic drives by name, paths from the root.
  static constexpr std::array<const char*, 31> kDrives = {
      "movieClip_5", "movieClip_6", "timerr", "orangecolor", "witecolor", "bluecolor", "txtcon",
      "lessonmovie", "grammar/grammer", "quizehome", "voc", "Recordd", "aboutt",
      // The toolbar's and the sections' buttons.
      "a1", "facebook", "about", "playb", "stopb", "puseb", "nextb", "prevb", "clock", "pervl",
      "nextl", "exitb", "color", "quizee", "s1a", "vocabulary", "record", "website"};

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
