#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/windowed/window_host.h"

namespace platform::browser {

// Where the page's audio context stands.
enum class PageSound { Suspended, Running, Failed };

// A sound device that a browser holds suspended until the learner's first tap or key. Until
// then it takes nothing, so the frames wait with their sound queued; it is started, and its
// watchdog with it, only once `state` says the page's audio context plays, so that the time
// before the first tap never counts as a device that does not start. It starts with
// `start_frames` queued: Web Audio asks for two buffers at once as it starts. A context that
// the tap could not resume is a device that does not start. A context the browser suspends
// later holds the device the same way, until a tap has it running again.
class ResumedSound : public windowed::SoundDevice {
 public:
  ResumedSound(std::unique_ptr<windowed::SoundDevice> device, std::function<PageSound()> state,
               int start_frames)
      : m_device(std::move(device)), m_state(std::move(state)), m_start_frames(start_frames) {}

  void push(const float* samples, int frames) override { m_device->push(samples, frames); }
  int queued_frames() const override { return m_device->queued_frames(); }
  void set_playing(bool playing) override;
  int buffer_frames() const override { return m_device->buffer_frames(); }
  std::optional<std::string> stalled() override;

 private:
  std::unique_ptr<windowed::SoundDevice> m_device;
  std::function<PageSound()> m_state;
  int m_start_frames;
  bool m_wanted = false;   // the loop has asked it to play
  bool m_started = false;  // the device itself has been told to play
};

}  // namespace platform::browser
