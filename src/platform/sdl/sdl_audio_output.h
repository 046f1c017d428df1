#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/audio_queue.h"

namespace platform::sdl {

// The default sound output device in queue mode: 44.1 kHz stereo float, no callback; the loop
// queues each frame's mixed period with SDL_QueueAudio and reads back how much is still
// queued, which is the frame clock (see AudioPacer).
class SdlAudioOutput : public AudioQueue {
 public:
  // Opens the device paused, asking for a buffer of `buffer_frames`; nullptr, with SDL's
  // reason in `error`, when there is none to open. The audio subsystem must be initialised.
  static std::unique_ptr<SdlAudioOutput> open(int buffer_frames, std::string* error = nullptr);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void push(const float* samples, int frames) override;
  int queued_frames() const override;

  // Starts (or stops) the device taking from the queue.
  void set_playing(bool playing);
  // The buffer the device obtained, in frames.
  int buffer_frames() const { return m_buffer_frames; }
  SDL_AudioDeviceID device_id() const { return m_device; }

 private:
  SdlAudioOutput(SDL_AudioDeviceID device, int buffer_frames)
      : m_device(device), m_buffer_frames(buffer_frames) {}

  static constexpr int kFrameBytes = 2 * sizeof(float);
  SDL_AudioDeviceID m_device;
  int m_buffer_frames;
};

}  // namespace platform::sdl
