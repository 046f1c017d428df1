#pragma once

#include <optional>

#include "audio/mixer.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_microphone.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {

// The real app's platform: the SDL window and devices. The display settings the app makes
// apply to the window (full screen requests are kept but not applied in a desktop window
// opened with --windowed); links go to the system browser; exit ends the main loop.
class SdlPlatform : public Platform {
 public:
  // `window` may be null (no display settings then apply); it must outlive the platform.
  SdlPlatform(SdlWindow* window, bool windowed);

  void set_display_mode(DisplayMode mode) override;
  void set_idle_mode(IdleMode mode) override;
  void set_align(Align align) override;
  void set_scale_mode(ScaleMode mode) override;
  void open_url(std::string_view address) override;
  void exit(int code) override;
  void trace(std::string_view line) override;
  SdlMicrophone& microphone() override { return m_microphone; }
  audio::Mixer& mixer() override { return m_mixer; }

  // The code the app asked to exit with, once it has.
  std::optional<int> exit_code() const { return m_exit_code; }

 private:
  SdlWindow* m_window;
  bool m_windowed;
  std::optional<int> m_exit_code;
  SdlMicrophone m_microphone;
  audio::Mixer m_mixer;
};

}  // namespace platform::sdl
