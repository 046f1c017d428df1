#pragma once

#include "platform/sdl/sdl_microphone.h"
#include "platform/sdl/sdl_window.h"
#include "platform/windowed/windowed_platform.h"

namespace platform::sdl {

// The real app's platform: the SDL window and devices. The display settings the app makes
// apply to the window (full screen requests are kept but not applied in a desktop window
// opened with --windowed); links go to the system browser; exit ends the main loop.
class SdlPlatform : public windowed::WindowedPlatform {
 public:
  // `window` may be null (no display settings then apply); it must outlive the platform.
  SdlPlatform(SdlWindow* window, bool windowed);

  void set_display_mode(DisplayMode mode) override;
  void set_idle_mode(IdleMode mode) override;
  void open_url(std::string_view address) override;
  SdlMicrophone& microphone() override { return m_microphone; }

 protected:
  windowed::StageView* stage_view() override { return m_window ? &m_window->view() : nullptr; }

 private:
  SdlWindow* m_window;
  bool m_windowed;
  SdlMicrophone m_microphone;
};

}  // namespace platform::sdl
