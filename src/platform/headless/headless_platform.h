#pragma once

// The platform for tests and content checks: no window, no devices, no wall clock. Every
// outward action becomes a line on the output, the microphone delivers what the script feeds
// it, and the mixed sound of each frame is captured sample-exact.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/wav_writer.h"
#include "base/handler_list.h"
#include "platform/microphone_settings.h"
#include "platform/platform.h"

namespace platform::headless {

class HeadlessMicrophone : public Microphone {
 public:
  explicit HeadlessMicrophone(std::function<void(const std::string&)> out)
      : m_out(std::move(out)) {}

  MicPermission permission() const override { return m_permission; }
  bool available() const override { return m_available; }
  void request_permission() override;
  void set_silence_level(double level) override { m_settings.silence_level = level; }
  void set_gain(double gain) override { m_settings.gain = gain; }
  void set_rate(int khz) override { m_settings.rate_khz = khz; }
  int sample_rate() const override { return m_settings.sample_rate(); }
  void subscribe(base::HandlerKey key,
                 std::function<void(std::span<const float>)> handler) override;
  void unsubscribe(const base::HandlerKey& key) override;

  // The answer to a permission request, or a change made in the device's settings.
  void set_permission(MicPermission permission) { m_permission = permission; }
  // A device without a microphone delivers nothing, whatever the permission.
  void set_available(bool available) { m_available = available; }
  // One delivery of `count` samples of a sine at `hz` (amplitude 0.5 before gain). Nothing is
  // delivered without permission or without a live subscriber.
  void feed(int count, double hz);
  // One delivery of `samples` as the device captured them (the gain and silence level then
  // apply), on the same terms.
  void deliver(std::span<const float> samples);
  bool subscribed() const { return !m_handlers.empty(); }

 private:
  std::function<void(const std::string&)> m_out;
  MicPermission m_permission = MicPermission::Granted;
  bool m_available = true;
  MicrophoneSettings m_settings;
  base::HandlerList<std::span<const float>> m_handlers;
  long long m_phase = 0;  // samples fed so far, so that feeds join into one continuous sine
};

class HeadlessPlatform : public Platform {
 public:
  // `out` receives every outward action as one line, in order.
  explicit HeadlessPlatform(std::function<void(const std::string&)> out);
  ~HeadlessPlatform() override;

  void set_display_mode(DisplayMode mode) override { m_display_mode = mode; }
  void set_idle_mode(IdleMode mode) override { m_idle_mode = mode; }
  void set_align(Align align) override { m_align = align; }
  void set_scale_mode(ScaleMode mode) override { m_scale_mode = mode; }
  void open_url(std::string_view address) override;
  void trace(std::string_view line) override;
  HeadlessMicrophone& microphone() override { return m_microphone; }
  audio::Mixer& mixer() override { return m_mixer; }

  // "mode=... idle=... align=... scale=...", "-" for settings not made yet.
  std::string describe_display() const;
  // The stage's placement as the app last set it (a window's defaults before that).
  Align align() const { return m_align.value_or(Align::TopLeft); }
  ScaleMode scale_mode() const { return m_scale_mode.value_or(ScaleMode::ExactFit); }

  // Mixes one frame's period of sound: `frames` stereo frames. The samples go to the WAV
  // file being written, if any, and to the capture buffer while capturing is on; with
  // neither, the period is only run through (Mixer::skip), not decoded.
  void mix_period(std::span<const audio::StreamRequest> streams, int frames);
  // Starts writing the mixed output to a WAV file; returns an error text on failure.
  std::optional<std::string> start_wav(const std::string& path);
  void stop_wav();
  void set_capture(bool on) { m_capture = on; }
  const std::vector<float>& captured() const { return m_captured; }

 protected:
  void on_exit(int code) override;

 private:
  std::function<void(const std::string&)> m_out;
  std::optional<DisplayMode> m_display_mode;
  std::optional<IdleMode> m_idle_mode;
  std::optional<Align> m_align;
  std::optional<ScaleMode> m_scale_mode;
  HeadlessMicrophone m_microphone;
  audio::Mixer m_mixer;
  std::unique_ptr<audio::WavWriter> m_wav;
  bool m_capture = false;
  std::vector<float> m_captured;
  std::vector<float> m_period;
};

}  // namespace platform::headless
