#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/device_watch.h"
#include "platform/windowed/window_host.h"

namespace platform::sdl {

// The default sound output device in queue mode: 44.1 kHz stereo float, no callback; the loop
// queues each frame's mixed period with SDL_QueueAudio and reads back how much is still
// queued, which is the frame clock (see AudioPacer). From when it starts playing a DeviceWatch
// looks at the queue's level for a device that has stopped taking sound.
class SdlAudioOutput : public windowed::SoundDevice {
 public:
  // Opens the device paused, asking for a buffer of `buffer_frames`; nullptr, with SDL's
  // reason in `error`, when there is none to open. The audio subsystem must be initialised.
  static std::unique_ptr<SdlAudioOutput> open(int buffer_frames, std::string* error = nullptr);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void push(const float* samples, int frames) override;
  int queued_frames() const override;

  void set_playing(bool playing) override;
  int buffer_frames() const override { return m_buffer_frames; }
  std::optional<std::string> stalled() override;
  SDL_AudioDeviceID device_id() const { return m_device; }

 private:
  SdlAudioOutput(SDL_AudioDeviceID device, int buffer_frames)
      : m_device(device), m_buffer_frames(buffer_frames) {}

  static constexpr int kFrameBytes = 2 * sizeof(float);
  SDL_AudioDeviceID m_device;
  int m_buffer_frames;
  std::optional<DeviceWatch> m_watch;  // from when the device starts playing
};

}  // namespace platform::sdl
