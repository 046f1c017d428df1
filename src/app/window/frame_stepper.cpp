#include "app/window/frame_stepper.h"

namespace app::window {

FrameStepper::FrameStepper(app::CourseApp& app, audio::Mixer& mixer, AudioQueue* queue,
                           std::function<bool()> exiting)
    : m_app(app), m_mixer(mixer), m_queue(queue), m_exiting(std::move(exiting)) {}

std::int64_t FrameStepper::queue_sound() {
  const auto requests = m_app.stream_requests();
  const int frames = m_app.period_frames();
  m_period.resize(static_cast<std::size_t>(frames) * 2);
  m_mixer.mix(requests, m_period.data(), frames);
  if (m_queue) m_queue->push(m_period.data(), frames);
  const std::int64_t start = m_written;
  m_written += frames;
  return start;
}

void FrameStepper::advance() {
  m_mixer.dispatch_notices();
  if (!m_exiting || !m_exiting()) m_app.tick();
}

}  // namespace app::window
