#pragma once

// What the app asks of the device it runs on. One interface, three implementations: headless/
// (virtual clock, scripted input, captured output) for tests and content checks, sdl/ for the
// desktop's app and browser/ for the course in a web page. Everything here is called on the scene's
// one thread; notices that the device produces (pointer, keys, lifecycle, microphone deliveries)
// reach the scene through the main loop that owns the platform, never from another thread.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/handler_key.h"

namespace audio {
class Mixer;
}

namespace platform {

enum class DisplayMode { Normal, FullScreen, FullScreenInteractive };
enum class IdleMode { Normal, KeepAwake };
enum class Align { Center, TopLeft };
enum class ScaleMode { ShowAll, ExactFit, NoBorder, NoScale };

std::string_view to_string(DisplayMode);
std::string_view to_string(IdleMode);
std::string_view to_string(Align);
std::string_view to_string(ScaleMode);

enum class MicPermission { Undetermined, Granted, Denied };
std::string_view to_string(MicPermission);

// The device's default microphone. Deliveries come only while at least one handler is
// subscribed; each is a run of mono float samples at the chosen rate, after gain.
class Microphone {
 public:
  virtual ~Microphone() = default;
  virtual MicPermission permission() const = 0;
  // Whether the device has a microphone at all. Without one, subscribing still works and
  // nothing is ever delivered.
  virtual bool available() const = 0;
  // Asks the learner once; the answer arrives later (or never) and is not reported.
  virtual void request_permission() = 0;
  // Activity level 0..100 below which input counts as silence and is not delivered; 0 delivers
  // everything.
  virtual void set_silence_level(double level) = 0;
  // 0..100; 50 leaves the signal as it is, 0 silences it, 100 doubles it.
  virtual void set_gain(double gain) = 0;
  // One of 5, 8, 11, 22, 44 (kHz); 44 is 44.1 kHz.
  virtual void set_rate(int khz) = 0;
  virtual int sample_rate() const = 0;
  virtual void subscribe(base::HandlerKey key,
                         std::function<void(std::span<const float>)> handler) = 0;
  virtual void unsubscribe(const base::HandlerKey& key) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Window and screen.
  virtual void set_display_mode(DisplayMode mode) = 0;
  virtual void set_idle_mode(IdleMode mode) = 0;
  virtual void set_align(Align align) = 0;
  virtual void set_scale_mode(ScaleMode mode) = 0;

  // Opens `address` in the system browser, in a new window. A link that cannot be opened
  // does nothing.
  virtual void open_url(std::string_view address) = 0;

  // Ends the app at once with `code`. The main loop stops after the current event. The first
  // exit wins: a later one changes nothing.
  void exit(int code) {
    if (m_exit_code) return;
    m_exit_code = code;
    on_exit(code);
  }
  // The code the app asked to exit with, once it has.
  std::optional<int> exit_code() const { return m_exit_code; }

  // The diagnostic output for trace lines.
  virtual void trace(std::string_view line) = 0;

  virtual Microphone& microphone() = 0;

  // The one mixer all sound goes through; it also holds the global volume.
  virtual audio::Mixer& mixer() = 0;

 protected:
  // What the device does at the app's exit, once: by default nothing (the main loop reads
  // exit_code()).
  virtual void on_exit(int /*code*/) {}

 private:
  std::optional<int> m_exit_code;
};

}  // namespace platform
