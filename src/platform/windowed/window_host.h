#pragma once

// The two sides of a window loop. The loop (app/window/window_loop.h) is written once, for
// every platform that shows the course in a window: it is a WindowApp, told of the window's
// events and asked to run one pass at a time, and it draws, paces and plays through a
// WindowHost and a SoundDevice. A platform owns the waiting: the desktop waits on its event
// queue between passes, a browser calls a pass once per animation frame.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/windowed/audio_queue.h"
#include "platform/windowed/stage_view.h"
#include "render/framebuffer.h"

namespace platform::windowed {

// The keys the loop acts on, whatever the device calls them.
enum class WindowKey { Back, Escape, Enter, Backspace, Screenshot };

// What the loop is told and asked by the platform that runs it.
class WindowApp {
 public:
  virtual ~WindowApp() = default;

  // Whether the app has asked to exit; no more passes or events then.
  virtual bool exiting() const = 0;
  // How long the platform may wait for events before the next pass, in milliseconds.
  virtual int wait_ms() = 0;
  // Delivers the microphone, runs the ticks that are due and shows the frame that is due.
  virtual void run_pass() = 0;

  // The window's events, one at a time, between passes. Points are in stage coordinates.
  virtual void quit() = 0;
  virtual void set_active(bool active) = 0;
  virtual void pointer_moved(double x, double y) = 0;
  virtual void pointer_pressed(double x, double y) = 0;
  virtual void pointer_released(double x, double y) = 0;
  virtual void pointer_left() = 0;
  // A finger or pen left the screen at (x, y); a mouse's button is pointer_released.
  virtual void pointer_lifted(double x, double y) = 0;
  virtual void type_text(std::string_view utf8) = 0;
  virtual void key_down(WindowKey key, bool repeat) = 0;
  // The window's pixels were lost or its size changed: the picture is shown again.
  virtual void redraw() = 0;
  // The sound device the loop plays into has been removed.
  virtual void sound_device_gone() = 0;
};

// The window and the clock, as the loop uses them.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // A steady counter, and its counts per second.
  virtual std::uint64_t counter() const = 0;
  virtual std::uint64_t counter_rate() const = 0;

  // The picture the window shows at its own pixels: its size and where the stage lies in it.
  virtual StageView::Output output() const = 0;
  // Takes `frame` as the picture to show; one of output()'s size fills the window pixel for
  // pixel (one of another size, drawn before the window changed, is stretched over it).
  virtual void upload(const render::Framebuffer& frame) = 0;
  // Shows the picture; with `screenshot`, the window's pixels are also written there as a PNG
  // first. Returns why that failed, or nothing.
  virtual std::optional<std::string> present(const std::filesystem::path* screenshot) = 0;
  virtual void set_hand_cursor(bool on) = 0;
  // Typing starts or ends (an on-screen keyboard shows or hides where there is one).
  virtual void set_text_input(bool on) = 0;
  // Hands what the microphone captured since the last call to its handlers.
  virtual void deliver_microphone() = 0;
  // The code the app asked to exit with, once it has.
  virtual std::optional<int> exit_code() const = 0;
};

// The sound output the loop queues each frame's period to, and which paces the frames.
class SoundDevice : public AudioQueue {
 public:
  // Starts (or stops) the device taking from the queue.
  virtual void set_playing(bool playing) = 0;
  // The buffer the device obtained, in frames.
  virtual int buffer_frames() const = 0;
  // Why the device no longer takes sound, once its watchdog has found that it does not;
  // nothing while it plays.
  virtual std::optional<std::string> stalled() = 0;
};

}  // namespace platform::windowed
