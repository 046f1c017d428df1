#pragma once

// The page's keys and pointer in the window loop's terms, without the browser: so that they
// can be tested anywhere.

#include <optional>
#include <string_view>

#include "platform/windowed/stage_view.h"
#include "platform/windowed/window_host.h"

namespace platform::browser {

// The loop's key for a KeyboardEvent's `key` value, or nothing for a key the loop ignores.
std::optional<windowed::WindowKey> window_key(std::string_view dom_key);

// The stage point under a pointer at (x, y) on the canvas's box as the screen shows it,
// `width` x `height` CSS pixels; `turned` when the page shows the canvas a quarter turn
// (StageView::unturn), the box's size then the turned one.
void page_point_to_stage(const windowed::StageView& view, bool turned, double width, double height,
                         double& x, double& y);

}  // namespace platform::browser
