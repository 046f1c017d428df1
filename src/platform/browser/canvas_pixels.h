#pragma once

// The frame's pixels as the page's canvas takes them, without the browser: so that they can be
// tested anywhere.

#include <cstdint>
#include <vector>

#include "render/framebuffer.h"

namespace platform::browser {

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
