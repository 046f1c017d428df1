/*
 * Mixes and queues one period of sound per frame, then reports where that period starts, so the
 * callback runs with its sound already queued.
 */
#include "app/window/frame_stepper.h"

namespace app::window {

FrameStepper::FrameStepper(app::CourseApp& app, audio::Mixer& mixer, AudioQueue* queue,
                           std::function<bool()> exiting)
    : m_app(app), m_mixer(mixer), m_queue(queue), m_exiting(std::move(exiting)) {}

void FrameStepper::step(const std::function<void(std::int64_t start)>& shown) {
  m_app.run_frame(
      [&](std::span<const audio::StreamRequest> streams, int frames) {
        m_period.resize(static_cast<std::size_t>(frames) * 2);
        m_mixer.mix(streams, m_period.data(), frames);
        if (m_queue) m_queue->push(m_period.data(), frames);
        // Taken before the count grows: periods of 1837 and 1838 frames start at 0 and 1837, with
        // or without a queue.
        const std::int64_t start = m_written;
        m_written += frames;
        if (shown) shown(start);
      },
      [this] { return m_exiting && m_exiting(); });
}

}  // namespace app::window
