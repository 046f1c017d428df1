#include "app/window/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "app/course_app.h"
#include "app/window/frame_pacing.h"
#include "app/window/picture_key.h"
#include "audio/mixer.h"
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/device_watch.h"
#include "platform/sdl/input_router.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/wall_clock_pacer.h"
#include "render/renderer.h"

namespace app::window {

namespace {

using platform::sdl::DeviceWatch;
using platform::sdl::InputRouter;
using platform::sdl::QueueWatch;
using platform::sdl::SdlAudioOutput;
using platform::sdl::SdlPlatform;
using platform::sdl::SdlWindow;
using platform::sdl::WallClockPacer;

constexpr int kDeviceBufferFrames = 1024;
// The most ticks one pass of the loop runs: enough to fill the queue at start-up, few enough
// that input is looked at between them after a stall.
constexpr int kMaxTicksPerPass = 4;
// The longest the loop waits for an event while the sound device paces it.
constexpr int kMaxWaitMs = 8;

// A Wayland display lives in the session's runtime folder. Without that folder there is none,
// and libwayland, which SDL tries first, would print an error of its own on stderr; SDL is
// then told to try the other drivers only (unless SDL_VIDEODRIVER names one).
// Returns whether it did.
bool skip_wayland_without_a_runtime_folder() {
  if (SDL_getenv("SDL_VIDEODRIVER")) return false;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime == '/' && std::filesystem::is_directory(runtime, ec)) return false;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  return true;
}

// SDL_Init and SDL_Quit as one scope.
class SdlSession {
 public:
  SdlSession()
      : m_drivers_narrowed(skip_wayland_without_a_runtime_folder()),
        m_ok(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  bool ok() const { return m_ok; }
  // Why there is no window: SDL's own words, or none of the drivers tried found a display.
  std::string failure() const {
    return m_ok || m_drivers_narrowed ? "no display found" : SDL_GetError();
  }

 private:
  bool m_drivers_narrowed;
  bool m_ok;
};

// The drivers that play nothing a listener hears (a null device, a file): the frames then
// follow the wall clock, as without a device.
bool heard_driver() {
  const char* name = SDL_GetCurrentAudioDriver();
  if (!name) return false;
  const std::string_view driver = name;
  return driver != "dummy" && driver != "disk";
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when there is no display;
// those count as no display unless asked for by name in SDL_VIDEODRIVER.
bool shown_video_driver() {
  const char* name = SDL_GetCurrentVideoDriver();
  if (!name) return false;
  const std::string_view driver = name;
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && driver == asked;
}

class WindowLoop {
 public:
  WindowLoop(app::CourseApp& app, SdlPlatform& platform, SdlWindow& window,
             render::Renderer& renderer, std::unique_ptr<SdlAudioOutput> output,
             const WindowOptions& options, std::ostream& err)
      : m_app(app),
        m_platform(platform),
        m_window(window),
        m_output(std::move(output)),
        m_options(options),
        m_err(err),
        m_pacing(
            app, platform.mixer(), m_output.get(),
            m_output ? m_output->buffer_frames() : kDeviceBufferFrames, app.library().stage.width,
            app.library().stage.height,
            [&app, &renderer](render::Framebuffer& frame) { renderer.draw(app.scene(), frame); },
            [&app, &renderer](std::string& key) {
              write_picture_key(app.scene(), renderer.focus(), key);
            },
            [&platform] { return platform.exit_code().has_value(); }),
        m_wall_clock(SDL_GetPerformanceFrequency(), app.clock().fps()),
        m_input(app.scene(), renderer, [](bool on) {
          if (on)
            SDL_StartTextInput();
          else
            SDL_StopTextInput();
        }) {}

  int run();

 private:
  bool exiting() const { return m_platform.exit_code().has_value(); }
  void handle(const SDL_Event& event);
  void handle_window(const SDL_WindowEvent& event);
  void handle_key(const SDL_KeyboardEvent& event);
  void handle_finger(const SDL_TouchFingerEvent& event);
  void set_active(bool active);
  // Returns how many ran.
  int run_due_ticks();
  void show_due_frame();
  // Writes the scene's tick count of the frame on screen beside the screenshot.
  void write_shot_tick() const;
  void watch_device();
  void use_wall_clock(const char* why);
  void report_sound() const;
  int wait_ms();
  // The time in sound frames since the loop began.
  std::int64_t sound_now() const;

  app::CourseApp& m_app;
  SdlPlatform& m_platform;
  SdlWindow& m_window;
  std::unique_ptr<SdlAudioOutput> m_output;  // null: paced by the wall clock
  const WindowOptions& m_options;
  std::ostream& m_err;
  FramePacing m_pacing;
  WallClockPacer m_wall_clock;
  InputRouter m_input;

  bool m_active = true;
  bool m_dirty = true;                       // the window needs drawing again
  std::optional<std::uint64_t> m_shot_tick;  // a screenshot waits for the frame of this tick
  std::optional<SDL_FingerID> m_finger;      // the one finger that acts as the pointer
  std::uint64_t m_origin = SDL_GetPerformanceCounter();
  std::optional<DeviceWatch> m_device_watch;  // from when the device starts playing
  bool m_had_output = false;                  // the loop began with a sound device
};

int WindowLoop::run() {
  SDL_StopTextInput();  // SDL starts it on desktops; off until an input field takes the focus
  m_had_output = m_output != nullptr;
  if (m_output) m_output->set_playing(true);
  m_device_watch.emplace(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
  while (!exiting()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_ms())) {
      handle(event);
      while (!exiting() && SDL_PollEvent(&event)) handle(event);
    }
    if (exiting()) break;
    m_platform.microphone().deliver_pending();
    if (exiting()) break;
    show_due_frame();
    if (run_due_ticks() > 0 && !exiting()) m_input.refresh();  // the scene moved under the pointer
    if (exiting()) break;
    m_window.set_hand_cursor(m_input.wants_hand_cursor());
    show_due_frame();
  }
  if (m_output) m_output->set_playing(false);
  if (m_options.sound_report) report_sound();
  return m_platform.exit_code().value_or(0);
}

std::int64_t WindowLoop::sound_now() const {
  const std::uint64_t elapsed = SDL_GetPerformanceCounter() - m_origin;
  const std::uint64_t rate = SDL_GetPerformanceFrequency();
  return static_cast<std::int64_t>(elapsed / rate * audio::kOutputRate +
                                   elapsed % rate * audio::kOutputRate / rate);
}

int WindowLoop::wait_ms() {
  if (!m_pacing.shown()) return 0;  // the first frame is drawn at once
  if (!m_output) {
    const std::uint64_t counts = m_wall_clock.until_next(SDL_GetPerformanceCounter());
    const std::uint64_t ms = counts * 1000 / SDL_GetPerformanceFrequency();
    return static_cast<int>(std::clamp<std::uint64_t>(ms, 1, 10));
  }
  // Wake for the next frame's moment on screen, and often enough to see each take of the
  // device soon after it (AudioPacer's numbers allow for 10 ms).
  const std::int64_t frames = m_pacing.frames_until_next_show(sound_now());
  if (frames < 0) return kMaxWaitMs;
  return static_cast<int>(
      std::clamp<std::int64_t>(frames * 1000 / audio::kOutputRate, 1, kMaxWaitMs));
}

int WindowLoop::run_due_ticks() {
  if (m_output) {
    watch_device();
    // The first frame goes on screen before the queue is filled further.
    const int most = m_pacing.shown() ? kMaxTicksPerPass : 1;
    if (m_output) return m_pacing.run_due(most, sound_now());
  }
  const int due = m_wall_clock.take_due(SDL_GetPerformanceCounter());
  m_pacing.run(due);
  return due;
}

void WindowLoop::show_due_frame() {
  // A frame that looks like the one on screen is not uploaded or presented again.
  if (m_pacing.show_due(sound_now()) && m_pacing.shown_looks_new()) {
    m_window.upload(*m_pacing.shown());
    m_dirty = true;
  }
  const bool shoot = m_shot_tick && m_pacing.shown() && m_pacing.shown_tick() >= *m_shot_tick;
  if (!m_dirty && !shoot) return;
  m_dirty = false;
  if (shoot) {
    m_shot_tick.reset();
    write_shot_tick();
  }
  if (auto error = m_window.present(shoot ? &*m_options.screenshot : nullptr))
    m_err << "course: cannot write the screenshot '" << m_options.screenshot->string()
          << "': " << *error << '\n';
}

void WindowLoop::write_shot_tick() const {
  std::filesystem::path file = *m_options.screenshot;
  file += ".tick";
  std::ofstream out(file);
  out << m_pacing.shown_tick() << '\n';
}

void WindowLoop::watch_device() {
  switch (m_device_watch->look(m_output->queued_frames(), SDL_GetPerformanceCounter())) {
    case DeviceWatch::Verdict::kTaking:
      break;
    case DeviceWatch::Verdict::kNotStarting:
      use_wall_clock("the sound device does not start");
      break;
    case DeviceWatch::Verdict::kStopped:
      use_wall_clock("the sound device has stopped taking sound");
      break;
  }
}

void WindowLoop::use_wall_clock(const char* why) {
  if (!m_output) return;
  m_err << "course: " << why << "; going on without sound\n";
  m_pacing.drop_queue();
  m_output.reset();
}

void WindowLoop::report_sound() const {
  if (!m_had_output) {
    m_err << "course: sound report: no sound device was used\n";
    return;
  }
  const QueueWatch& watch = m_pacing.queue_watch();
  const double seconds = static_cast<double>(m_pacing.written()) / audio::kOutputRate;
  const int low = watch.low_water();
  m_err << "course: sound report: " << static_cast<long long>(seconds / 60) << " min " << std::fixed
        << std::setprecision(1) << std::fmod(seconds, 60.0) << " s queued, " << watch.underruns()
        << " underrun" << (watch.underruns() == 1 ? "" : "s") << ", lowest queue " << low
        << " frames (" << (low < 0 ? 0.0 : 1000.0 * low / audio::kOutputRate)
        << " ms), device buffer " << m_pacing.pacer().buffer_frames() << " frames"
        << (m_output ? "" : ", then no sound") << '\n';
}

void WindowLoop::set_active(bool active) {
  if (active == m_active) return;
  m_active = active;
  if (active)
    m_app.scene().stage().dispatch_activate();
  else
    m_app.scene().stage().dispatch_deactivate();
}

void WindowLoop::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_platform.exit(0);
      break;
    case SDL_WINDOWEVENT:
      handle_window(event.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      set_active(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      set_active(true);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        double x = event.motion.x, y = event.motion.y;
        m_window.to_stage(x, y);
        m_input.pointer_moved(x, y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        double x = event.button.x, y = event.button.y;
        m_window.to_stage(x, y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
          m_input.pointer_pressed(x, y);
        else
          m_input.pointer_released(x, y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handle_finger(event.tfinger);
      break;
    case SDL_TEXTINPUT:
      m_input.type_text(event.text.text);
      break;
    case SDL_KEYDOWN:
      handle_key(event.key);
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (m_output && !event.adevice.iscapture && event.adevice.which == m_output->device_id())
        use_wall_clock("the sound device has gone");
      break;
    default:
      break;
  }
}

void WindowLoop::handle_window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      set_active(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      set_active(true);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      m_input.pointer_left();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m_dirty = true;
      break;
    default:
      break;
  }
}

void WindowLoop::handle_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  if (m_input.typing()) {
    if (key == SDL_SCANCODE_BACKSPACE) {
      m_input.erase_char();
      return;
    }
    if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
      m_input.end_typing();
      return;
    }
  }
  if (event.repeat) return;
  if (key == SDL_SCANCODE_AC_BACK || key == SDL_SCANCODE_ESCAPE) {
    // The back key's default action closes the app, unless a handler cancels it.
    if (!m_app.scene().stage().dispatch_key_down(scene::kBackKey)) m_platform.exit(0);
  } else if (key == SDL_SCANCODE_F12 && m_options.screenshot) {
    m_shot_tick = m_app.scene().ticks();
  }
}

void WindowLoop::handle_finger(const SDL_TouchFingerEvent& event) {
  if (event.type == SDL_FINGERDOWN && !m_finger) m_finger = event.fingerId;
  if (!m_finger || *m_finger != event.fingerId) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(m_window.handle(), &width, &height);
  double x = event.x * width, y = event.y * height;
  m_window.to_stage(x, y);
  if (event.type == SDL_FINGERDOWN) {
    m_input.pointer_pressed(x, y);
  } else if (event.type == SDL_FINGERMOTION) {
    m_input.pointer_moved(x, y);
  } else {
    m_input.pointer_released(x, y);
    m_input.pointer_left();  // a lifted finger hovers over nothing
    m_finger.reset();
  }
}

}  // namespace

int run_window(const ContentLoad& load, const std::filesystem::path& bundle_dir,
               const WindowOptions& options, std::ostream& err) {
  auto loading = std::async(std::launch::async, load);
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SdlSession session;
  std::unique_ptr<SdlWindow> window;
  std::string window_error;
  if (!session.ok() || !shown_video_driver())
    window_error = "cannot open a window: " + session.failure() +
                   "\n        (`course --headless` runs without one)";
  else
    window = SdlWindow::create("Level 7 English", options.windowed, &window_error);
  std::optional<scene::Library> library = loading.get();
  if (!library) return 1;  // the loader has told why; that is all there is to say
  if (window) {
    if (auto failed = window->set_stage_size(library->stage.width, library->stage.height)) {
      window_error = *failed;
      window.reset();
    }
  }
  if (!window) {
    err << "course: " << window_error << '\n';
    return 1;
  }

  std::unique_ptr<SdlAudioOutput> output;
  std::string error;
  platform::sdl::keep_alsa_messages_off_stderr();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err << "course: no sound (" << SDL_GetError() << ")\n";
  } else if (heard_driver()) {
    output = SdlAudioOutput::open(kDeviceBufferFrames, &error);
    if (!output) err << "course: no sound device (" << error << "); going on without sound\n";
  }

  SdlPlatform platform(window.get(), options.windowed);
  app::CourseApp course(std::move(*library), bundle_dir, platform);
  course.scene().set_problem_reporter(
      [&err](const std::string& problem) { err << "warning: " << problem << '\n'; });
  render::Renderer renderer(course.library());
  course.start();
  if (platform.exit_code()) return *platform.exit_code();
  WindowLoop loop(course, platform, *window, renderer, std::move(output), options, err);
  return loop.run();
}

}  // namespace app::window
