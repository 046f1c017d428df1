#pragma once

#include "platform/platform.h"
#include "platform/sdl/sdl_microphone.h"

namespace platform::browser {

// The microphone in a browser: SDL captures it (through getUserMedia) as on the desktop, while
// the permission is the browser's, as the page last read it from the Permissions API or learnt
// from asking. A refused or dismissed request and a page without a microphone deliver nothing.
class BrowserMicrophone : public Microphone {
 public:
  MicPermission permission() const override;
  bool available() const override;
  void request_permission() override;
  void set_silence_level(double level) override { m_capture.set_silence_level(level); }
  void set_gain(double gain) override { m_capture.set_gain(gain); }
  void set_rate(int khz) override { m_capture.set_rate(khz); }
  int sample_rate() const override { return m_capture.sample_rate(); }
  void subscribe(base::HandlerKey key,
                 std::function<void(std::span<const float>)> handler) override {
    m_capture.subscribe(std::move(key), std::move(handler));
  }
  void unsubscribe(const base::HandlerKey& key) override { m_capture.unsubscribe(key); }

  // Between frames: delivers what was captured since the last call.
  void deliver_pending() { m_capture.deliver_pending(); }

 private:
  sdl::SdlMicrophone m_capture;
};

}  // namespace platform::browser
