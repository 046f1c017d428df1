#include "platform/browser/canvas_pixels.h"

#include <algorithm>
#include <cstring>

namespace platform::browser {
namespace {

void row_to_rgba(const std::uint32_t* row, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t pixel = row[x];
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
    *out++ = static_cast<std::uint8_t>(pixel >> 24);
  }
}

const std::uint32_t* frame_row(const render::Framebuffer& frame, int y) {
  return reinterpret_cast<const std::uint32_t*>(frame.data() + y * frame.stride());
}

}  // namespace

void to_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba) {
  const int width = frame.width(), height = frame.height();
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    row_to_rgba(frame_row(frame, y), width, rgba.data() + static_cast<std::size_t>(y) * width * 4);
}

PixelRect update_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba,
                      bool same_size) {
  const int width = frame.width(), height = frame.height();
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  if (!same_size || rgba.size() != row_bytes * height) {
    to_rgba(frame, rgba);
    return {0, 0, width, height};
  }
  // A pixel at a time as words, compared where it stands, written only where it changed.
  const auto as_rgba = [](std::uint32_t argb) {
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(argb >> 16),
                             static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
                             static_cast<std::uint8_t>(argb >> 24)};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
  };
  int x0 = width, x1 = 0, y0 = height, y1 = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = frame_row(frame, y);
    std::uint8_t* held = rgba.data() + y * row_bytes;
    const auto held_at = [held](int x) {
      std::uint32_t word;
      std::memcpy(&word, held + x * 4, 4);
      return word;
    };
    int first = 0;
    while (first < width && as_rgba(row[first]) == held_at(first)) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (as_rgba(row[last]) == held_at(last)) --last;
    for (int x = first; x <= last; ++x) {
      const std::uint32_t word = as_rgba(row[x]);
      std::memcpy(held + x * 4, &word, 4);
    }
    x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y), y1 = y + 1;
  }
  if (y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform::browser
