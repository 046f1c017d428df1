#include "platform/windowed/wall_clock_pacer.h"

#include <algorithm>

namespace platform::windowed {

WallClockPacer::WallClockPacer(std::uint64_t counts_per_second, int fps, int max_catch_up)
    : m_rate(std::max<std::uint64_t>(counts_per_second, 1)),
      m_fps(std::max(fps, 1)),
      m_max_catch_up(std::max(max_catch_up, 1)) {}

std::int64_t WallClockPacer::due_by(std::uint64_t now) const {
  const std::uint64_t elapsed = now > m_start ? now - m_start : 0;
  // Tick k (from 0) is due at k / fps s; split the product so that it cannot overflow.
  const std::uint64_t whole = elapsed / m_rate, part = elapsed % m_rate;
  return static_cast<std::int64_t>(whole * m_fps + part * m_fps / m_rate) + 1;
}

int WallClockPacer::take_due(std::uint64_t now) {
  if (!m_started) {
    m_started = true;
    m_start = now;
  }
  const std::int64_t due = due_by(now);
  if (due - m_done > m_max_catch_up) m_done = due - m_max_catch_up;
  const auto n = static_cast<int>(std::max<std::int64_t>(due - m_done, 0));
  m_done += n;
  return n;
}

std::uint64_t WallClockPacer::until_next(std::uint64_t now) const {
  if (!m_started || due_by(now) > m_done) return 0;
  // Tick m_done is due at m_done / fps s from the start: the first count at which
  // floor(count * fps / rate) reaches m_done.
  const auto k = static_cast<std::uint64_t>(m_done);
  const auto fps = static_cast<std::uint64_t>(m_fps);
  const std::uint64_t at = m_start + (k / fps) * m_rate + ((k % fps) * m_rate + fps - 1) / fps;
  return at > now ? at - now : 0;
}

}  // namespace platform::windowed
