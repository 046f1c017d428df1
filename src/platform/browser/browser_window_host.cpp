#include "platform/browser/browser_window_host.h"

#include <emscripten.h>

#include <cmath>

#include "platform/browser/canvas_pixels.h"
#include "platform/browser/page.h"

namespace platform::browser {

namespace {

// The most pixels a page's canvas is drawn with; a canvas of more device pixels stretches them
// the rest of the way. Measured on the emulated phone with its processor slowed four times
// (844x390 at 3 device pixels each, 2.96 million): the opening's frames, which draw most of
// the stage anew, stayed within 40 ms at 1.6 million pixels, went over now and then at 2 million
// and in several frames of each run at all 2.96 million.
constexpr long long kMaxPagePixels = 1'600'000;

}  // namespace

std::uint64_t BrowserWindowHost::counter() const {
  // Milliseconds become whole microseconds to match counter_rate(): 2.5 ms gives 2500.
  return static_cast<std::uint64_t>(std::llround(emscripten_get_now() * 1000.0));
}

windowed::StageView::Output BrowserWindowHost::output() const {
  int width = 0, height = 0;
  course_page_output_size(&width, &height);
  return m_platform.view().output(width, height, kMaxPagePixels);
}

void BrowserWindowHost::upload(const render::Framebuffer& frame) {
  // The canvas shows what it is given at once: that is the picture's presentation too.
  const PixelRect changed = m_canvas.update(frame);
  if (changed.width > 0 && changed.height > 0)
    course_page_show(m_canvas.rgba().data(), frame.width(), frame.height(), changed.x, changed.y,
                     changed.width, changed.height);
}

std::optional<std::string> BrowserWindowHost::present(const std::filesystem::path* screenshot) {
  if (screenshot) return std::string("a page writes no screenshots (the canvas has the pixels)");
  return std::nullopt;
}

void BrowserWindowHost::set_hand_cursor(bool on) {
  // The page is called only when the cursor changes, however often the loop repeats the same
  // request.
  if (on == m_hand) return;
  m_hand = on;
  course_page_set_hand_cursor(on ? 1 : 0);
}

void BrowserWindowHost::set_text_input(bool on) {
  course_page_set_text_input(on ? 1 : 0);
}

}  // namespace platform::browser
