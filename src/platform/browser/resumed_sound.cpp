#include "platform/browser/resumed_sound.h"

namespace platform::browser {

void ResumedSound::set_playing(bool playing) {
  m_wanted = playing;
  if (!playing) {
    if (m_started) m_device->set_playing(false);
    m_started = false;
    return;
  }
  if (m_device->queued_frames() >= m_start_frames && m_state() == PageSound::Running) {
    m_device->set_playing(true);
    m_started = true;
  }
}

std::optional<std::string> ResumedSound::stalled() {
  // The loop asks every pass: the first time after the context runs, the device starts.
  if (m_wanted && !m_started) set_playing(true);
  if (m_wanted && !m_started && m_state() == PageSound::Failed)
    return "the page's sound does not start";
  if (!m_started) return std::nullopt;
  if (m_state() != PageSound::Running) {
    // The browser has suspended the context since (a call, another app, WebKit's
    // 'interrupted'): the device waits, its sound still queued and unwatched, until the
    // learner's next tap resumes the context and it starts again.
    m_device->set_playing(false);
    m_started = false;
    return std::nullopt;
  }
  return m_device->stalled();
}

}  // namespace platform::browser
