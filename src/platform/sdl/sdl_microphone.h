#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "base/handler_list.h"
#include "platform/microphone_settings.h"
#include "platform/platform.h"
#include "platform/sdl/capture_queue.h"

namespace platform::sdl {

// The default capture device, 44.1 kHz 32-bit float mono, open while at least one handler is
// subscribed. SDL's audio thread fills a CaptureQueue; the main loop calls deliver_pending()
// between frames, which converts each captured buffer to the chosen rate, applies the settings
// (gain, silence level) and hands it to the handlers. Without a capture device subscribing
// still works and nothing is ever delivered. A desktop has no permission to ask for.
class SdlMicrophone : public Microphone {
 public:
  static constexpr int kCaptureRate = 44100;

  SdlMicrophone();
  ~SdlMicrophone() override;
  SdlMicrophone(const SdlMicrophone&) = delete;
  SdlMicrophone& operator=(const SdlMicrophone&) = delete;

  MicPermission permission() const override { return MicPermission::Granted; }
  bool available() const override;
  void request_permission() override {}
  void set_silence_level(double level) override { m_settings.silence_level = level; }
  void set_gain(double gain) override { m_settings.gain = gain; }
  void set_rate(int khz) override;
  int sample_rate() const override { return m_settings.sample_rate(); }
  void subscribe(base::HandlerKey key,
                 std::function<void(std::span<const float>)> handler) override;
  void unsubscribe(const base::HandlerKey& key) override;

  // On the scene's thread, between frames: delivers what was captured since the last call.
  void deliver_pending();
  bool capturing() const { return m_device != 0; }

 private:
  static void SDLCALL on_captured(void* self, Uint8* stream, int len);
  void open_device();
  void close_device();
  // The captured buffer at the chosen rate (the same buffer when that is the capture rate).
  std::vector<float> convert(std::vector<float> captured);

  MicrophoneSettings m_settings;
  base::HandlerList<std::span<const float>> m_handlers;
  CaptureQueue m_queue{kCaptureRate * 2};  // two seconds
  SDL_AudioDeviceID m_device = 0;
  SDL_AudioStream* m_converter = nullptr;  // capture rate to the chosen rate, made as needed
  int m_converter_rate = 0;
};

}  // namespace platform::sdl
