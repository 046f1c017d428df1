#pragma once

#include <cstdint>

namespace app {

// Turns frame ticks into sample positions with integer arithmetic only, so that no float
// accumulation ever decides where a frame lies in a recording.
class FrameClock {
 public:
  FrameClock(int sample_rate, int fps) : m_rate(sample_rate), m_fps(fps) {}

  // The first sample of `frame` (from 1) in a recording laid from frame `from`.
  std::int64_t sample_of_frame(std::int64_t frame, std::int64_t from = 1) const {
    return (frame - from) * m_rate / m_fps;
  }
  // Output frames in the period of tick `tick` (from 0): the periods add up exactly to
  // rate / fps per tick over any run of ticks.
  int period_frames(std::int64_t tick) const {
    return static_cast<int>((tick + 1) * m_rate / m_fps - tick * m_rate / m_fps);
  }
  int fps() const { return m_fps; }
  int sample_rate() const { return m_rate; }

 private:
  std::int64_t m_rate;
  std::int64_t m_fps;
};

}  // namespace app
