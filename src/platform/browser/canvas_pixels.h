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

// The canvas's pixels, as it takes them, of the frames put on it.
class CanvasPixels {
 public:
  // Brings the pixels up to `frame` and returns the rectangle where they changed: only that
  // need go to the canvas. All of them change with the size. A frame of the screen's pixels is
  // large, and most frames change only a small part of it, so it is compared with the frame
  // before in cairo's own order, eight bytes at a time, and only what changed is turned round.
  PixelRect update(const render::Framebuffer& frame);

  const std::vector<std::uint8_t>& rgba() const { return m_rgba; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  std::vector<std::uint8_t> m_rgba;
  std::vector<std::uint32_t> m_argb;  // the same pixels as cairo holds them
  int m_width = 0, m_height = 0;
};

}  // namespace platform::browser
