#pragma once

#include <cstdint>
#include <limits>

namespace platform::windowed {

// Keeps count of how well the sound queue was fed, from every look at its level: an
// underrun is a look that finds it empty after it held sound (one per dry spell), and the low
// water mark is the least it held once first filled. A device takes a buffer at a time, so a
// low water mark above one buffer means it never came up short.
class QueueWatch {
 public:
  // `target`: the level the queue is kept at; the low water mark counts from when it is
  // first reached.
  explicit QueueWatch(int target) : m_target(target) {}

  // Notes a look at the queue: `queued` frames in it, `written` frames put in so far.
  void saw(int queued, std::int64_t written) {
    if (written == 0) return;  // nothing queued yet: not a shortage
    if (queued >= m_target) m_filled = true;
    if (m_filled && queued < m_low_water) m_low_water = queued;
    if (queued > 0) {
      m_dry = false;
    } else if (!m_dry) {
      m_dry = true;
      ++m_underruns;
    }
  }

  int underruns() const { return m_underruns; }
  // -1 until the queue has been filled.
  int low_water() const { return m_filled ? m_low_water : -1; }

 private:
  int m_target;
  bool m_filled = false;
  bool m_dry = false;
  int m_underruns = 0;
  int m_low_water = std::numeric_limits<int>::max();
};

}  // namespace platform::windowed
