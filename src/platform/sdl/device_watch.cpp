#include "platform/sdl/device_watch.h"

namespace platform::sdl {

DeviceWatch::DeviceWatch(std::uint64_t counts_per_second, std::uint64_t start, double stalled,
                         double starting)
    : m_rate(static_cast<double>(counts_per_second)),
      m_stalled(stalled),
      m_starting(starting),
      m_last_change(start) {}

DeviceWatch::Verdict DeviceWatch::look(int queued, std::uint64_t now) {
  // An empty queue is nothing to take: the device waits on the loop, not the other way.
  if (queued != m_last_queued || queued == 0) {
    if (m_last_queued >= 0 && queued < m_last_queued) m_started = true;
    m_last_queued = queued;
    m_last_change = now;
    return Verdict::kTaking;
  }
  const double waited = static_cast<double>(now - m_last_change) / m_rate;
  if (waited <= (m_started ? m_stalled : m_starting)) return Verdict::kTaking;
  return m_started ? Verdict::kStopped : Verdict::kNotStarting;
}

}  // namespace platform::sdl
