#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/course_app.h"
#include "audio/mixer.h"
#include "platform/sdl/audio_queue.h"

namespace app::window {

using platform::sdl::AudioQueue;

// One frame of the window loop, in the frame tick's order, split where the loop draws:
//   queue_sound()  mixes the period of the frame shown (CourseApp::stream_requests()) and
//                  queues it; the loop then draws that frame;
//   advance()      runs the mixer's notices, then the tick (unless the app is exiting).
// The output position counts every frame queued, so a frame's sound starts exactly where the
// periods before it end: positions and ticks never drift apart.
class FrameStepper {
 public:
  // `queue` may be null: the sound is mixed (notices still come) and dropped. `exiting`
  // says whether the app has asked to exit.
  FrameStepper(app::CourseApp& app, audio::Mixer& mixer, AudioQueue* queue,
               std::function<bool()> exiting);

  // Returns the output position where the queued period starts.
  std::int64_t queue_sound();
  void advance();

  // From now on the sound goes to `queue` (null: dropped).
  void set_queue(AudioQueue* queue) { m_queue = queue; }
  // Frames queued so far.
  std::int64_t written() const { return m_written; }

 private:
  app::CourseApp& m_app;
  audio::Mixer& m_mixer;
  AudioQueue* m_queue;
  std::function<bool()> m_exiting;
  std::vector<float> m_period;
  std::int64_t m_written = 0;
};

}  // namespace app::window
