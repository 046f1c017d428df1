/*
 * Keeps a bounded backlog of sample buffers under one mutex, handing over and dropping whole
 * buffers.
 */
#include "platform/sdl/capture_queue.h"

#include <algorithm>

namespace platform::sdl {

void CaptureQueue::append(const float* samples, std::size_t count) {
  if (count == 0) return;
  // Copied before locking, to keep the lock short. Cut to m_max, the newest buffer fits by itself,
  // so the drop loop ends before reaching it: with m_max 10, buffers of 4, 4 and 5 lose only the
  // first.
  std::vector<float> buffer(samples, samples + std::min(count, m_max));
  const std::lock_guard lock(m_mutex);
  m_held += buffer.size();
  m_buffers.push_back(std::move(buffer));
  std::size_t drop = 0;
  while (m_held > m_max) m_held -= m_buffers[drop++].size();
  m_buffers.erase(m_buffers.begin(), m_buffers.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::vector<std::vector<float>> CaptureQueue::take() {
  std::vector<std::vector<float>> out;
  const std::lock_guard lock(m_mutex);
  out.swap(m_buffers);
  m_held = 0;
  return out;
}

void CaptureQueue::clear() {
  const std::lock_guard lock(m_mutex);
  m_buffers.clear();
  m_held = 0;
}

}  // namespace platform::sdl
