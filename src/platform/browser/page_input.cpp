#include "platform/browser/page_input.h"

namespace platform::browser {

using windowed::WindowKey;

std::optional<WindowKey> window_key(std::string_view dom_key) {
  if (dom_key == "Escape") return WindowKey::Escape;
  if (dom_key == "Enter") return WindowKey::Enter;
  if (dom_key == "Backspace") return WindowKey::Backspace;
  // A keyboard's or a remote's back key; the back gesture arrives through the page's history.
  if (dom_key == "BrowserBack" || dom_key == "GoBack") return WindowKey::Back;
  return std::nullopt;
}

void page_point_to_stage(const windowed::StageView& view, bool turned, double width, double height,
                         double& x, double& y) {
  if (turned) windowed::StageView::unturn(width, height, x, y);
  view.to_stage(width, height, x, y);
}

}  // namespace platform::browser
