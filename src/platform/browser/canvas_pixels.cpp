/*
 * Keeps two copies of the last frame, one in cairo's pixel order for comparing and one in RGBA
 * order for the canvas. Each update finds the differing span of every row, refreshes both copies
 * there and grows one rectangle around the spans. The two copies must change together, because the
 * next comparison trusts the cairo copy to describe what the RGBA one holds.
 */
#include "platform/browser/canvas_pixels.h"

#include <algorithm>
#include <cstring>

namespace platform::browser {
namespace {

// Shifts take the channels out by value, whatever the machine's byte order: 0xFF336699 becomes the
// bytes 33, 66, 99, FF.
void row_to_rgba(const std::uint32_t* row, int width, std::uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t pixel = row[x];
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
    *out++ = static_cast<std::uint8_t>(pixel >> 24);
  }
}

// Rows are found by stride, as cairo may pad them beyond their pixels.
const std::uint32_t* frame_row(const render::Framebuffer& frame, int y) {
  return reinterpret_cast<const std::uint32_t*>(frame.data() + y * frame.stride());
}

// The first and one past the last pixel where two rows differ; first == width when they agree.
// Two pixels at a time as one word: some C libraries' memcmp (WebAssembly's) goes a byte at a
// time, and the rows of a screen's pixels are long.
void differing_span(const std::uint32_t* a, const std::uint32_t* b, int width, int& first,
                    int& end) {
  // memcpy because a row pointer is only sure to be aligned for four bytes, not eight.
  const auto pair_at = [](const std::uint32_t* row, int x) {
    std::uint64_t word;
    std::memcpy(&word, row + x, 8);
    return word;
  };
  // With width 5 and only pixel 3 differing, the pair step stops at 2 and the single step at 3;
  // from the right, end goes from 5 to 4, giving the span 3 to 4.
  first = 0;
  while (first + 2 <= width && pair_at(a, first) == pair_at(b, first)) first += 2;
  while (first < width && a[first] == b[first]) ++first;
  end = width;
  // Past this point the pixel at `first` differs, which is what ends the last loop without a
  // bounds check.
  if (first == width) return;
  while (end - 2 > first && pair_at(a, end - 2) == pair_at(b, end - 2)) end -= 2;
  while (a[end - 1] == b[end - 1]) --end;
}

}  // namespace

void to_rgba(const render::Framebuffer& frame, std::vector<std::uint8_t>& rgba) {
  const int width = frame.width(), height = frame.height();
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    row_to_rgba(frame_row(frame, y), width, rgba.data() + static_cast<std::size_t>(y) * width * 4);
}

PixelRect CanvasPixels::update(const render::Framebuffer& frame) {
  const int width = frame.width(), height = frame.height();
  const auto row_start = [width](int y) { return static_cast<std::size_t>(y) * width; };
  if (width != m_width || height != m_height) {
    m_width = width;
    m_height = height;
    to_rgba(frame, m_rgba);
    m_argb.resize(row_start(height));
    for (int y = 0; y < height; ++y)
      std::copy_n(frame_row(frame, y), width, m_argb.data() + row_start(y));
    return {0, 0, width, height};
  }
  // The bounds start inverted, so the first changed row sets them and an unchanged frame leaves y1
  // at 0. Changes at (3, 2) and (5, 4) give x 3, y 2, width 3, height 3.
  int x0 = width, x1 = 0, y0 = height, y1 = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = frame_row(frame, y);
    std::uint32_t* held = m_argb.data() + row_start(y);
    int first = 0, end = 0;
    differing_span(row, held, width, first, end);
    if (first == width) continue;
    std::copy(row + first, row + end, held + first);
    row_to_rgba(row + first, end - first, m_rgba.data() + (row_start(y) + first) * 4);
    x0 = std::min(x0, first), x1 = std::max(x1, end);
    y0 = std::min(y0, y), y1 = y + 1;
  }
  if (y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform::browser
