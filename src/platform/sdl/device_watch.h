#pragma once

#include <cstdint>

namespace platform::sdl {

// Tells, from the level of the sound device's queue seen over time, when the device has
// stopped taking sound, so that the loop goes on by the wall clock rather than freeze. A
// device that has taken nothing for `stalled` seconds while playing has stopped; before its
// first take it is given `starting` seconds, as a sound server wakes an idle or suspended
// output first (PulseAudio's null sink takes 0.6 to 1.1 s).
class DeviceWatch {
 public:
  enum class Verdict { kTaking, kNotStarting, kStopped };

  // Times are in counts of a clock of `counts_per_second`; `start` is when playing began.
  DeviceWatch(std::uint64_t counts_per_second, std::uint64_t start, double stalled = 1.0,
              double starting = 5.0);

  // Looks at the queue holding `queued` frames at time `now`.
  Verdict look(int queued, std::uint64_t now);

 private:
  double m_rate;
  double m_stalled;
  double m_starting;
  int m_last_queued = -1;
  std::uint64_t m_last_change;  // when the level last moved (or was found empty)
  bool m_started = false;       // the device has been seen taking sound
};

}  // namespace platform::sdl
