/*
 * Keeps the queue target and the last device take, from which tick_due() and show_position() work.
 */
#include "platform/windowed/audio_pacer.h"

namespace platform::windowed {

AudioPacer::AudioPacer(int device_buffer_frames, int period_frames)
    : m_buffer(std::max(device_buffer_frames, 1)),
      m_period(std::max(period_frames, 1)),
      m_target(2 * m_period + m_buffer),
      m_driver_delay(m_buffer + m_buffer / 2) {}

void AudioPacer::note_level(int queued_frames) {
  if (queued_frames >= m_target) {
    m_filled = true;
    m_low = false;
    return;
  }
  if (!behind(queued_frames) || m_low) return;
  m_low = true;
  // Nothing lowers it again: 4552 becomes 9844 with the header's numbers.
  m_target = kMostPeriods * m_period + m_buffer;
}

void AudioPacer::observe(std::int64_t taken, std::int64_t now) {
  // An unchanged count must keep its first time, since show_position() measures elapsed time from
  // it.
  if (taken <= m_taken) return;
  m_taken = taken;
  m_take_time = now;
}

}  // namespace platform::windowed
