#pragma once

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/windowed/window_host.h"

namespace platform::sdl {

// The window loop's host on SDL: the window, SDL's performance counter, SDL's text input and
// the platform's microphone and exit code.
class SdlWindowHost : public windowed::WindowHost {
 public:
  SdlWindowHost(SdlWindow& window, SdlPlatform& platform)
      : m_window(window), m_platform(platform) {}

  std::uint64_t counter() const override;
  std::uint64_t counter_rate() const override;
  windowed::StageView::Output output() const override { return m_window.output(); }
  void upload(const render::Framebuffer& frame) override { m_window.upload(frame); }
  std::optional<std::string> present(const std::filesystem::path* screenshot) override {
    return m_window.present(screenshot);
  }
  void set_hand_cursor(bool on) override { m_window.set_hand_cursor(on); }
  void set_text_input(bool on) override;
  void deliver_microphone() override { m_platform.microphone().deliver_pending(); }
  std::optional<int> exit_code() const override { return m_platform.exit_code(); }

 private:
  SdlWindow& m_window;
  SdlPlatform& m_platform;
};

}  // namespace platform::sdl
