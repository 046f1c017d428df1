#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/course_app.h"
#include "audio/mixer.h"
#include "platform/windowed/audio_queue.h"

namespace app::window {

using platform::windowed::AudioQueue;

// One frame of the window loop: CourseApp::run_frame, with the frame's period of sound going
// to the device queue and the frame handed to the loop, to draw, once its sound is queued.
// The output position counts every frame queued, so a frame's sound starts exactly where the
// periods before it end: positions and ticks never drift apart.
class FrameStepper {
 public:
  // `queue` may be null: the sound is mixed (notices still come) and dropped. `exiting`
  // says whether the app has asked to exit.
  FrameStepper(app::CourseApp& app, audio::Mixer& mixer, AudioQueue* queue,
               std::function<bool()> exiting);

  // Runs one frame; `shown` gets the output position where the frame's period starts.
  void step(const std::function<void(std::int64_t start)>& shown);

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
