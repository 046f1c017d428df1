#pragma once

// What the page's events and pictures are in the window loop's terms, without the browser: so
// that they can be tested anywhere.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/windowed/window_host.h"
#include "render/framebuffer.h"

namespace platform::browser {

// The loop's key for a KeyboardEvent's `key` value, or nothing for a key the loop ignores.
std::optional<windowed::WindowKey> window_key(std::string_view dom_key);

// How a canvas's CSS `object-fit` places the picture for each scale mode, as StageView does:
// 0 fill, 1 contain, 2 cover, 3 none (the numbers course_page_set_view takes).
int object_fit(ScaleMode mode);

// The frame's pixels as a canvas takes them: bytes R, G, B, A, row after row without padding.
// The stage is opaque, so cairo's premultiplied colour is the colour itself.
void to_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba);

}  // namespace platform::browser
