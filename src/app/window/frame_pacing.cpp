#include "app/window/frame_pacing.h"

#include <algorithm>
#include <limits>

namespace app::window {

// m_watch reads its target from m_pacer, so m_pacer must stay declared before it. At 44100 Hz and
// 24 fps the period rounds up from 1837.5 to 1838.
FramePacing::FramePacing(app::CourseApp& app, audio::Mixer& mixer, AudioQueue* queue,
                         int device_buffer_frames, int width, int height, Draw draw,
                         Describe describe, std::function<bool()> exiting)
    : m_app(app),
      m_queue(queue),
      m_stepper(app, mixer, queue, exiting),
      // The longest period, rate / fps rounded up.
      m_pacer(device_buffer_frames,
              (app.clock().sample_rate() + app.clock().fps() - 1) / app.clock().fps()),
      m_watch(m_pacer.target_frames()),
      m_frames(width, height),
      m_draw(std::move(draw)),
      m_describe(std::move(describe)),
      m_exiting(std::move(exiting)) {}

void FramePacing::drop_queue() {
  m_queue = nullptr;
  m_stepper.set_queue(nullptr);
}

bool FramePacing::exiting() const {
  return m_exiting && m_exiting();
}

int FramePacing::queued() {
  const int frames = m_queue->queued_frames();
  m_watch.saw(frames, m_stepper.written());
  m_pacer.note_level(frames);
  return frames;
}

int FramePacing::run_due(int max_ticks, std::int64_t now) {
  if (m_queue) show_position(now);  // sees a take before the queue is topped up past it
  int ran = 0;
  // The level is read again before each tick because every step adds a period to the queue.
  while (m_queue && ran < max_ticks && !exiting() && m_pacer.tick_due(queued())) {
    step();
    ++ran;
  }
  return ran;
}

void FramePacing::run(int ticks) {
  for (int n = 0; n < ticks && !exiting(); ++n) step();
}

void FramePacing::step() {
  // The frame is drawn the moment the scene stands at the frame whose sound was just queued;
  // it waits in m_frames until that sound is heard.
  m_stepper.step([this](std::int64_t start) {
    const std::uint64_t tick = m_app.scene().ticks();
    // Behind its sound (a slow device drawing heavy frames), the sound goes on and the picture
    // waits: while the queue is low no frame is drawn, and the one before stays on screen.
    if (m_drawn_any && (m_held || (m_queue && m_pacer.behind(queued())))) {
      m_frames.push_repeat(start, tick);
      return;
    }
    if (m_describe) {
      m_describe(m_key);
      if (m_drawn_any && m_key == m_last_key) {
        m_frames.push_repeat(start, tick);
        return;
      }
      std::swap(m_key, m_last_key);
    }
    render::Framebuffer frame = m_frames.take_buffer();
    if (m_draw) m_draw(frame);
    m_drawn_any = true;
    m_frames.push(start, tick, std::move(frame));
  });
}

std::int64_t FramePacing::show_position(std::int64_t now) {
  if (!m_queue) return std::numeric_limits<std::int64_t>::max();
  // With 4800 frames written and 1600 still queued, the device has taken 3200.
  m_pacer.observe(m_stepper.written() - queued(), now);
  return m_pacer.show_position(now);
}

bool FramePacing::show_due(std::int64_t now) {
  return m_frames.advance_to(show_position(now));
}

std::int64_t FramePacing::frames_until_next_show(std::int64_t now) {
  std::int64_t start = 0;
  if (!m_queue || !m_frames.next_start(start)) return -1;
  // An overdue frame gives 0, which keeps -1 free to mean that nothing waits.
  return std::max<std::int64_t>(start - show_position(now), 0);
}

}  // namespace app::window
