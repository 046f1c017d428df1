#pragma once

// What the page's events and pictures are in the window loop's terms, without the browser: so
// that they can be tested anywhere.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/windowed/stage_view.h"
#include "platform/windowed/window_host.h"
#include "render/framebuffer.h"

namespace platform::browser {

// The loop's key for a KeyboardEvent's `key` value, or nothing for a key the loop ignores.
std::optional<windowed::WindowKey> window_key(std::string_view dom_key);

// The stage point under a pointer at (x, y) on the canvas's box as the screen shows it,
// `width` x `height` CSS pixels; `turned` when the page shows the canvas a quarter turn
// (StageView::unturn), the box's size then the turned one.
void page_point_to_stage(const windowed::StageView& view, bool turned, double width, double height,
                         double& x, double& y);

// The frame's pixels as a canvas takes them: bytes R, G, B, A, row after row without padding.
// The stage is opaque, so cairo's premultiplied colour is the colour itself.
void to_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba);

// A rectangle of pixels; empty when its width or height is 0.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Brings `rgba`, the canvas's pixels of the frame before (`same_size`: of this frame's size),
// up to `frame`, and returns the rectangle where they changed: only that need go to the canvas.
// A frame of the screen's pixels is large, and most frames change only a small part of it.
PixelRect update_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba,
                      bool same_size);

}  // namespace platform::browser
