#include "platform/windowed/frame_queue.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::windowed {

FrameQueue::FrameQueue(int width, int height, std::size_t capacity)
    : m_width(width), m_height(height), m_capacity(std::max<std::size_t>(capacity, 1)) {}

render::Framebuffer FrameQueue::take_buffer() {
  if (m_free.empty())
    return render::Framebuffer(m_width, m_height, render::Framebuffer::Uncleared{});
  render::Framebuffer frame = std::move(m_free.back());
  m_free.pop_back();
  return frame;
}

void FrameQueue::recycle(render::Framebuffer frame) {
  if (m_free.size() < m_capacity) m_free.push_back(std::move(frame));
}

// Needs a waiting entry; callers ask only at capacity, which is at least 1. Returns pixels that no
// waiting entry took over: with A and a repeat of A waiting, the repeat inherits A's pixels and
// nothing is returned.
std::optional<render::Framebuffer> FrameQueue::drop_oldest() {
  Entry dropped = std::move(m_waiting.front());
  m_waiting.pop_front();
  if (!dropped.frame || m_waiting.empty() || m_waiting.front().frame)
    return std::move(dropped.frame);
  m_waiting.front().frame = std::move(dropped.frame);  // the repeat after it looks like it
  return std::nullopt;
}

void FrameQueue::push(std::int64_t start, std::uint64_t tick, render::Framebuffer frame) {
  if (m_waiting.size() >= m_capacity)
    if (auto unused = drop_oldest()) recycle(std::move(*unused));
  m_waiting.push_back({start, tick, std::move(frame)});
}

void FrameQueue::push_repeat(std::int64_t start, std::uint64_t tick) {
  std::optional<render::Framebuffer> pixels;
  if (m_waiting.size() >= m_capacity) {
    pixels = drop_oldest();
    // With none left waiting, this repeat looks like the frame dropped.
    if (pixels && !m_waiting.empty()) {
      recycle(std::move(*pixels));
      pixels.reset();
    }
  }
  m_waiting.push_back({start, tick, std::move(pixels)});
}

// Relies on entries being pushed in ascending order of start. With starts 0, 1764 and 3528,
// position 2000 passes the first two and shows the second's tick, with the first's pixels if the
// second is a repeat.
bool FrameQueue::advance_to(std::int64_t position) {
  if (m_waiting.empty() || m_waiting.front().start > position) return false;
  // The newest own pixels among the frames passed: a repeat shows what came before it.
  std::optional<render::Framebuffer> newest;
  while (!m_waiting.empty() && m_waiting.front().start <= position) {
    Entry& entry = m_waiting.front();
    if (entry.frame) {
      if (newest) recycle(std::move(*newest));
      newest = std::move(entry.frame);
    }
    m_shown_tick = entry.tick;
    m_waiting.pop_front();
  }
  // Passing only repeats still returns true, but keeps the picture and does not count as a new
  // look.
  m_looks_new = false;
  if (newest) {
    m_looks_new = !m_picture || !same_pixels(*m_picture, *newest);
    if (m_picture) recycle(std::move(*m_picture));
    m_picture = std::move(newest);
  }
  return true;
}

bool FrameQueue::same_pixels(const render::Framebuffer& a, const render::Framebuffer& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride()) return false;
  const auto bytes = static_cast<std::size_t>(a.stride()) * static_cast<std::size_t>(a.height());
  // Eight bytes at a time: a frame of a screen's pixels is megabytes, and some C libraries'
  // memcmp (WebAssembly's) goes a byte at a time.
  const std::uint8_t* pa = a.data();
  const std::uint8_t* pb = b.data();
  std::size_t at = 0;
  for (; at + 8 <= bytes; at += 8) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, pa + at, 8);
    std::memcpy(&wb, pb + at, 8);
    if (wa != wb) return false;
  }
  return std::memcmp(pa + at, pb + at, bytes - at) == 0;
}

bool FrameQueue::next_start(std::int64_t& start) const {
  if (m_waiting.empty()) return false;
  start = m_waiting.front().start;
  return true;
}

}  // namespace platform::windowed
