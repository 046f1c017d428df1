#pragma once

#include "platform/browser/browser_microphone.h"
#include "platform/windowed/stage_view.h"
#include "platform/windowed/windowed_platform.h"

namespace platform::browser {

// The course in a web page: the display settings go to the page (full screen at the learner's
// tap, the Screen Wake Lock; the stage placed in the canvas's pixels as the view says), links open
// in a new tab, exit ends the page's loop.
class BrowserPlatform : public windowed::WindowedPlatform {
 public:
  BrowserPlatform(int stage_width, int stage_height) : m_view(stage_width, stage_height) {}

  void set_display_mode(DisplayMode mode) override;
  void set_idle_mode(IdleMode mode) override;
  void open_url(std::string_view address) override;
  BrowserMicrophone& microphone() override { return m_microphone; }

  // Where the stage lies in the canvas's box.
  const windowed::StageView& view() const { return m_view; }

 protected:
  windowed::StageView* stage_view() override { return &m_view; }

 private:
  windowed::StageView m_view;
  BrowserMicrophone m_microphone;
};

}  // namespace platform::browser
