#pragma once

// Paces the frame ticks by the sound device: the device's consumption of the queued sound is
// the frame clock. The loop runs a tick (mix one period, queue it, draw the frame, tick) only
// while the queue holds less than a target, so frames and sound cannot drift apart; each drawn
// frame waits and goes on screen when its sound is about to be heard.
//
// Numbers, with B the device buffer (1024 frames, 23.2 ms) and P a period (1764 frames at
// 25 fps, 40 ms):
//
// Queue. The target is 2P + B = 4552 frames (103 ms). After topping up the queue holds
// [T, T + P); the device takes B at a time and the loop looks at least every ~10 ms, so the
// queue never falls below about T - B - 441 = 3087 frames: 70 ms of slack for a slow frame
// before it could run dry. A loop held up longer (a slow phone's page, busy with a download
// or with frames heavier to draw than a frame lasts) finds the queue behind, a period short of
// its target, once it has been full. Then it draws less: ticks run but draw nothing until the
// queue is no longer behind (FramePacing), so the sound catches up at the cost of frames
// repeated on screen; and the target rises to 5P + B = 9844 frames (223 ms, about 190 ms of
// slack), where it stays: a device that has fallen behind once will again. The frames drawn
// ahead wait the longer before they show, in step with their sound all the same.
//
// What is heard now. The device takes sound from the queue a buffer at a time; the first
// frame of a buffer is heard d after the take, d being the driver's own buffering: about B
// with PulseAudio (SDL asks it for a target length of one buffer), 2B with ALSA (SDL sets up
// two periods of one buffer); estimated here as 1.5B. Between takes the heard position moves
// on with time, so it is estimated as
//   taken - B + (time since the take was seen, at most B) - 1.5B,
// wrong by the delay in seeing the take (0..G, G <= 10 ms: the loop's wait plus a tick's work)
// and by d - 1.5B (+-11.6 ms).
//
// Frame on screen. A frame whose sound starts at output position S goes on screen once the
// estimate plus lead reaches S, lead = 33 ms (1455 frames); the picture reaches the screen
// 0..G after that and up to a display refresh F (16.7 ms) later. Sound therefore lags the
// picture by lead - [0, G] (seeing the take) - [0, G + F] (showing the frame) + (d - 1.5B):
//   from 33 - 10 - 26.7 = -3.7 ms to +33 ms when d = 1.5B,
//   from -15.3 ms to +21.4 ms when d = B, and from +7.9 ms to +44.6 ms when d = 2B,
// inside the -15 / +45 ms a viewer accepts (the -15.3 only when every delay is at its worst).
// A drawn frame waits up to (T + B + d - lead) / 44.1 kHz, about 130 ms or three frames,
// before it goes on screen.
//
// Start. Nothing is heard before output position 0, so the first frame goes on screen as soon
// as it is drawn and stays there until the device starts taking sound, which a sound server
// waking an idle output may take a second or two to do; the frames after it follow the
// device's clock as above.

#include <algorithm>
#include <cstdint>

namespace platform::windowed {

class AudioPacer {
 public:
  static constexpr int kLeadFrames = 1455;  // 33 ms at 44.1 kHz

  // `device_buffer_frames`: the buffer the device obtained; `period_frames`: the most frames
  // one tick queues.
  AudioPacer(int device_buffer_frames, int period_frames);

  static constexpr int kMostPeriods = 5;  // the target, over the buffer, once behind

  int target_frames() const { return static_cast<int>(m_target); }
  int buffer_frames() const { return static_cast<int>(m_buffer); }
  // Whether the loop should run a tick now.
  bool tick_due(int queued_frames) const { return queued_frames < m_target; }

  // Notes the queue's level at a look: behind, the target rises to its most.
  void note_level(int queued_frames);
  // Whether the queue, once full, is a period or more short of its target: the loop is behind,
  // and draws no frame until it has caught up. Topped up as it should be, it never falls so low.
  bool behind(int queued_frames) const { return m_filled && queued_frames < m_target - m_period; }

  // Notes that the device has taken `taken` frames so far (written minus queued), seen at
  // time `now` (in sound frames, any origin).
  void observe(std::int64_t taken, std::int64_t now);
  // The output position whose frame belongs on screen at `now`; 0 (the first frame) until
  // the estimate gets there.
  std::int64_t show_position(std::int64_t now) const {
    const std::int64_t since = std::clamp<std::int64_t>(now - m_take_time, 0, m_buffer);
    return std::max<std::int64_t>(m_taken - m_buffer + since - m_driver_delay + kLeadFrames, 0);
  }

 private:
  std::int64_t m_buffer;
  std::int64_t m_period;
  std::int64_t m_target;
  bool m_filled = false;        // the queue has reached the target
  bool m_low = false;           // in a spell under one buffer
  std::int64_t m_driver_delay;  // the estimate of d
  std::int64_t m_taken = 0;
  std::int64_t m_take_time = 0;
};

}  // namespace platform::windowed
