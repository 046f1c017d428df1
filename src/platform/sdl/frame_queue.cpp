#include "platform/sdl/frame_queue.h"

#include <algorithm>
#include <utility>

namespace platform::sdl {

FrameQueue::FrameQueue(int width, int height, std::size_t capacity)
    : m_width(width), m_height(height), m_capacity(std::max<std::size_t>(capacity, 1)) {}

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
  if (m_waiting.size() >= m_capacity) {
    recycle(std::move(m_waiting.front().frame));
    m_waiting.pop_front();
  }
  m_waiting.push_back({start, tick, std::move(frame)});
}

bool FrameQueue::advance_to(std::int64_t position) {
  bool changed = false;
  while (!m_waiting.empty() && m_waiting.front().start <= position) {
    if (m_shown) recycle(std::move(m_shown->frame));
    m_shown.emplace(std::move(m_waiting.front()));
    m_waiting.pop_front();
    changed = true;
  }
  return changed;
}

bool FrameQueue::next_start(std::int64_t& start) const {
  if (m_waiting.empty()) return false;
  start = m_waiting.front().start;
  return true;
}

}  // namespace platform::sdl
