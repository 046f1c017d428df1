#pragma once

#include <cstdint>
#include <vector>

#include "platform/browser/browser_platform.h"
#include "platform/browser/canvas_pixels.h"
#include "platform/windowed/window_host.h"

namespace platform::browser {

// The window loop's host in a web page: the canvas, the page's clock (performance.now()),
// the hidden input that brings up the on-screen keyboard, the microphone and the exit code.
class BrowserWindowHost : public windowed::WindowHost {
 public:
  explicit BrowserWindowHost(BrowserPlatform& platform) : m_platform(platform) {}

  std::uint64_t counter() const override;
  std::uint64_t counter_rate() const override { return 1'000'000; }
  windowed::StageView::Output output() const override;
  void upload(const render::Framebuffer& frame) override;
  std::optional<std::string> present(const std::filesystem::path* screenshot) override;
  void set_hand_cursor(bool on) override;
  void set_text_input(bool on) override;
  void deliver_microphone() override { m_platform.microphone().deliver_pending(); }
  std::optional<int> exit_code() const override { return m_platform.exit_code(); }

 private:
  BrowserPlatform& m_platform;
  CanvasPixels m_canvas;
  bool m_hand = false;
};

}  // namespace platform::browser
