#pragma once

#include <optional>

#include "audio/mixer.h"
#include "platform/browser/browser_microphone.h"
#include "platform/platform.h"
#include "platform/windowed/stage_view.h"

namespace platform::browser {

// The course in a web page: the display settings go to the page (full screen at the learner's
// tap, the Screen Wake Lock; the stage placed in the canvas's pixels as the view says), links open
// in a new tab, exit ends the page's loop.
class BrowserPlatform : public Platform {
 public:
  BrowserPlatform(int stage_width, int stage_height) : m_view(stage_width, stage_height) {}

  void set_display_mode(DisplayMode mode) override;
  void set_idle_mode(IdleMode mode) override;
  void set_align(Align align) override;
  void set_scale_mode(ScaleMode mode) override;
  void open_url(std::string_view address) override;
  void exit(int code) override;
  void trace(std::string_view line) override;
  BrowserMicrophone& microphone() override { return m_microphone; }
  audio::Mixer& mixer() override { return m_mixer; }

  // The code the app asked to exit with, once it has.
  std::optional<int> exit_code() const { return m_exit_code; }
  // Where the stage lies in the canvas's box.
  const windowed::StageView& view() const { return m_view; }

 private:
  windowed::StageView m_view;
  std::optional<int> m_exit_code;
  BrowserMicrophone m_microphone;
  audio::Mixer m_mixer;
};

}  // namespace platform::browser
