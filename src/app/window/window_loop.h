#pragma once

// The window loop: the course in a window, its frames paced by the sound device, written once
// for every platform that has a window (platform/windowed/window_host.h). The platform runs
// it: it waits for events as long as wait_ms() allows, hands them over, and runs a pass.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/course_app.h"
#include "app/window/frame_pacing.h"
#include "app/window/input_router.h"
#include "platform/windowed/wall_clock_pacer.h"
#include "platform/windowed/window_host.h"
#include "render/renderer.h"

namespace app::window {

struct WindowOptions {
  // A resizable 1280x720 window instead of full screen.
  bool windowed = false;
  // For tests: F12 writes the window's pixels here as a PNG, once the frame drawn after the
  // key is on screen, and first the scene's tick count when that frame was drawn to the same
  // name with ".tick" added, so that a headless run can draw the same frame.
  std::optional<std::filesystem::path> screenshot;
  // At exit, tells on `err` how the sound device was fed: sound played, underruns and the
  // lowest the queue fell.
  bool sound_report = false;
};

// Draws the scene into `frame` as `output` shows it: at the output's own pixels (`frame` is
// made anew when it is of another size), the stage where the output places it.
void draw_output(const scene::Scene& scene, render::Renderer& renderer,
                 const platform::windowed::StageView::Output& output, render::Framebuffer& frame);

// The sound device's buffer the loop asks for, in frames.
constexpr int kDeviceBufferFrames = 1024;

class WindowLoop : public platform::windowed::WindowApp {
 public:
  // `output` may be null: the frames are paced by the wall clock. Starts the output playing.
  WindowLoop(app::CourseApp& app, platform::Platform& platform,
             platform::windowed::WindowHost& host, render::Renderer& renderer,
             std::unique_ptr<platform::windowed::SoundDevice> output, const WindowOptions& options,
             std::ostream& err);
  // Stops the sound and, when asked, tells the sound report; returns the app's exit code (0
  // when the window was closed).
  int finish();

  bool exiting() const override { return m_host.exit_code().has_value(); }
  int wait_ms() override;
  void run_pass() override;
  // While held, the passes' ticks draw nothing (FramePacing::hold_picture).
  void hold_picture(bool held) { m_pacing.hold_picture(held); }

  void quit() override { m_platform.exit(0); }
  void set_active(bool active) override;
  void pointer_moved(double x, double y) override { m_input.pointer_moved(x, y); }
  void pointer_pressed(double x, double y) override { m_input.pointer_pressed(x, y); }
  void pointer_released(double x, double y) override { m_input.pointer_released(x, y); }
  void pointer_left() override { m_input.pointer_left(); }
  void pointer_lifted(double x, double y) override { m_input.pointer_lifted(x, y); }
  void type_text(std::string_view utf8) override { m_input.type_text(utf8); }
  void key_down(platform::windowed::WindowKey key, bool repeat) override;
  void redraw() override { m_dirty = true; }
  void sound_device_gone() override { use_wall_clock("the sound device has gone"); }

  // The scene's tick count of the frame on screen; nothing before the first.
  std::optional<std::uint64_t> shown_tick() const;
  // How the sound device has been fed so far: the underruns, and the sound queued in seconds.
  int underruns() const { return m_pacing.queue_watch().underruns(); }
  double sound_seconds() const;

 private:
  // Returns how many ran.
  int run_due_ticks();
  void show_due_frame();
  // Draws the picture anew when the window's size has changed and no frame of its new size
  // has come for a moment.
  void refit_if_stale();
  // Writes the scene's tick count of the frame on screen beside the screenshot.
  void write_shot_tick() const;
  void use_wall_clock(const std::string& why);
  void report_sound() const;
  // The time in sound frames since the loop began.
  std::int64_t sound_now() const;

  app::CourseApp& m_app;
  platform::Platform& m_platform;
  platform::windowed::WindowHost& m_host;
  std::unique_ptr<platform::windowed::SoundDevice> m_output;  // null: paced by the wall clock
  const WindowOptions& m_options;
  std::ostream& m_err;
  FramePacing m_pacing;
  platform::windowed::WallClockPacer m_wall_clock;
  render::Renderer& m_renderer;
  InputRouter m_input;
  std::optional<render::Framebuffer> m_refit;  // the picture drawn by refit_if_stale()
  std::optional<std::uint64_t> m_stale_since;  // when the picture's size first was wrong

  bool m_active = true;
  bool m_dirty = true;                       // the window needs drawing again
  std::optional<std::uint64_t> m_shot_tick;  // a screenshot waits for the frame of this tick
  std::uint64_t m_origin;
  bool m_had_output = false;  // the loop began with a sound device
};

}  // namespace app::window
