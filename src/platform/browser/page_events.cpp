/*
 * Turns what the page reports into the window loop's terms: key names into window keys and pointer
 * positions into stage coordinates. It also packs a frame's pixels into RGBA bytes.
 */
#include "platform/browser/page_events.h"

namespace platform::browser {

using windowed::WindowKey;

std::optional<WindowKey> window_key(std::string_view dom_key) {
  if (dom_key == "Escape") return WindowKey::Escape;
  if (dom_key == "Enter") return WindowKey::Enter;
  if (dom_key == "Backspace") return WindowKey::Backspace;
  // A keyboard's or a remote's back key; the back gesture arrives through the page's history.
  if (dom_key == "BrowserBack" || dom_key == "GoBack") return WindowKey::Back;
  // Any other key name, printable characters included, yields no window key.
  return std::nullopt;
}

void page_point_to_stage(const windowed::StageView& view, bool turned, double width, double height,
                         double& x, double& y) {
  // The order matters: unturn rewrites x and y in place, and to_stage then works from the
  // rewritten point.
  if (turned) windowed::StageView::unturn(width, height, x, y);
  view.to_stage(width, height, x, y);
}

void to_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba) {
  const int width = frame.width(), height = frame.height();
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < height; ++y) {
    // Stepping by stride keeps row padding out of the output, which holds exactly width * 4 bytes
    // a row.
    const auto* row = reinterpret_cast<const std::uint32_t*>(frame.data() + y * frame.stride());
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = row[x];
      *out++ = static_cast<std::uint8_t>(pixel >> 16);
      *out++ = static_cast<std::uint8_t>(pixel >> 8);
      *out++ = static_cast<std::uint8_t>(pixel);
      *out++ = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
}

}  // namespace platform::browser
