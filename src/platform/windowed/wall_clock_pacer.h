#pragma once

#include <cstdint>

namespace platform::windowed {

// Paces the frame ticks by a counter when there is no sound device to do it: one tick every
// 1/fps s from the first call. After a stall (a slow frame, the window being dragged) it
// catches up at most `max_catch_up` ticks at once and lets the rest of the backlog go, so the
// app never races through seconds of frames.
class WallClockPacer {
 public:
  // `counts_per_second`: the counter's frequency (SDL_GetPerformanceFrequency, for one).
  WallClockPacer(std::uint64_t counts_per_second, int fps, int max_catch_up = 3);

  // The ticks due at counter value `now`, counted as run. The first call starts the clock and
  // has one tick due.
  int take_due(std::uint64_t now);
  // Counter units from `now` until the next tick is due; 0 when one is due already.
  std::uint64_t until_next(std::uint64_t now) const;

 private:
  // Ticks due in all from the start up to `now`.
  std::int64_t due_by(std::uint64_t now) const;

  std::uint64_t m_rate;
  std::int64_t m_fps;
  int m_max_catch_up;
  bool m_started = false;
  std::uint64_t m_start = 0;
  std::int64_t m_done = 0;  // ticks run, plus those let go after stalls
};

}  // namespace platform::windowed
