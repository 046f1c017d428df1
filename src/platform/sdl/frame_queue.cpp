/*
 * Moves rendered frames from a free list through a waiting line to the one frame shown, and back
 * to the free list for reuse. Only the front of the line is compared with the position, so frames
 * must be pushed in rising order of start.
 */
#include "platform/sdl/frame_queue.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::sdl {

// A capacity of at least 1 keeps push() from calling front() on an empty line.
FrameQueue::FrameQueue(int width, int height, std::size_t capacity)
    : m_width(width), m_height(height), m_capacity(std::max<std::size_t>(capacity, 1)) {}

// A recycled buffer comes back uncleared, so the caller has to paint all of it.
render::Framebuffer FrameQueue::take_buffer() {
  if (m_free.empty()) return render::Framebuffer(m_width, m_height);
  render::Framebuffer frame = std::move(m_free.back());
  m_free.pop_back();
  return frame;
}

void FrameQueue::recycle(render::Framebuffer frame) {
  if (m_free.size() < m_capacity) m_free.push_back(std::move(frame));
}

void FrameQueue::push(std::int64_t start, std::uint64_t tick, render::Framebuffer frame) {
  // When the line is full, the oldest waiting frame gives way without being shown.
  if (m_waiting.size() >= m_capacity) {
    recycle(std::move(m_waiting.front().frame));
    m_waiting.pop_front();
  }
  m_waiting.push_back({start, tick, std::move(frame)});
}

// Shows the latest frame that is due: with starts 100, 200 and 300, position 250 recycles 100,
// shows 200 and leaves 300 waiting.
bool FrameQueue::advance_to(std::int64_t position) {
  if (m_waiting.empty() || m_waiting.front().start > position) return false;
  std::optional<Entry> before = std::move(m_shown);
  m_shown.reset();  // a moved-from optional still holds its (moved-from) entry
  while (!m_waiting.empty() && m_waiting.front().start <= position) {
    if (m_shown) recycle(std::move(m_shown->frame));
    m_shown.emplace(std::move(m_waiting.front()));
    m_waiting.pop_front();
  }
  // Compared with the frame shown before this call, not with skipped ones; `before` can be
  // recycled only afterwards, as that moves its pixels away.
  m_looks_new = !before || !same_pixels(before->frame, m_shown->frame);
  if (before) recycle(std::move(before->frame));
  return true;
}

bool FrameQueue::same_pixels(const render::Framebuffer& a, const render::Framebuffer& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride()) return false;
  const auto bytes = static_cast<std::size_t>(a.stride()) * static_cast<std::size_t>(a.height());
  return std::memcmp(a.data(), b.data(), bytes) == 0;
}

bool FrameQueue::next_start(std::int64_t& start) const {
  if (m_waiting.empty()) return false;
  start = m_waiting.front().start;
  return true;
}

}  // namespace platform::sdl
