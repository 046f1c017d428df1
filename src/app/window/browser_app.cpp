// The course in a web page: main's window is the page's canvas. run_window loads what the page
// has written into /bundle, shows the first picture at once, and hands the rest to the
// browser's animation frames (emscripten_set_main_loop): main never returns. The course starts
// ticking once what lesson 1 needs has arrived. The page talks to it through the C functions
// at the end (course_state and the others), the platform to the page through
// platform/browser/page.h.

#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/bundle_hearing.h"
#include "app/course_app.h"
#include "app/window/run_window.h"
#include "app/window/window_loop.h"
#include "bundle/stage_names.h"
#include "platform/browser/browser_platform.h"
#include "platform/browser/browser_window_host.h"
#include "platform/browser/page.h"
#include "platform/browser/page_codes.h"
#include "platform/browser/page_input.h"
#include "platform/browser/resumed_sound.h"
#include "platform/sdl/sdl_audio_output.h"
#include "render/renderer.h"

namespace app::window {

namespace {

using platform::browser::CourseState;
using platform::windowed::WindowKey;

// The page's audio context through SDL's Web Audio driver; nothing (and why, on `err`)
// without one. It plays only once the learner's first tap or key has resumed the context.
std::unique_ptr<platform::windowed::SoundDevice> open_sound(std::ostream& err) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    err << "course: no sound (" << SDL_GetError() << "); going on without sound\n";
    return nullptr;
  }
  std::string error;
  auto output = platform::sdl::SdlAudioOutput::open(kDeviceBufferFrames, &error);
  if (!output) {
    err << "course: no sound device (" << error << "); going on without sound\n";
    return nullptr;
  }
  // Web Audio takes two buffers at once as it starts: more than that is queued first.
  const int start_frames = 2 * output->buffer_frames() + 1;
  return std::make_unique<platform::browser::ResumedSound>(
      std::move(output),
      [] {
        using platform::browser::SoundState;
        const auto state = static_cast<SoundState>(course_page_sound_state());
        return state == SoundState::Running  ? platform::browser::PageSound::Running
               : state == SoundState::Failed ? platform::browser::PageSound::Failed
                                             : platform::browser::PageSound::Suspended;
      },
      start_frames);
}

// Everything the page's course is, for as long as the page lives.
class PageCourse {
 public:
  PageCourse(app::ArrivingContent content, const WindowOptions& options, std::ostream& err)
      : m_options(options),
        m_err(err),
        m_platform(content.library.stage.width, content.library.stage.height),
        // No threads here: a recording is heard in slices, some in every animation frame.
        m_hearing(content.library.speech, speech::HearingPolicy::in_slices),
        m_course(std::move(content.library), m_platform, std::move(content.arrival), {},
                 &m_hearing),
        m_renderer(m_course.library()),
        m_host(m_platform) {
    m_hearing.follow(m_course.arrival());
    m_course.scene().set_problem_reporter(
        [this](const std::string& problem) { m_err << "warning: " << problem << '\n'; });
  }

  // Starts the scene and shows its first picture; the sound device opens (suspended).
  void start() {
    const scene::Color background = m_course.library().stage.background;
    course_page_start(m_course.library().stage.width, m_course.library().stage.height,
                      background.r << 16 | background.g << 8 | background.b);
    m_course.start();
    if (m_platform.exit_code()) return end();
    show_first_picture();
    m_state = CourseState::Waiting;
    m_output = open_sound(m_err);
  }

  // One animation frame of the page.
  void animation_frame() {
    // A recording is heard in every frame's first moments, ticking or not; a frame whose
    // hearing took far longer than its time (where the speech starts) draws nothing.
    m_hearing.new_frame();
    const bool heard_long = m_hearing.hear_for_frame();
    // The first picture follows the canvas's size while the course waits for lesson 1.
    if (m_state == CourseState::Waiting && !(m_host.output() == m_first_output))
      show_first_picture();
    if (m_state == CourseState::Waiting &&
        m_course.arrival().stage_complete(bundle::start_stage())) {
      m_loop = std::make_unique<WindowLoop>(m_course, m_platform, m_host, m_renderer,
                                            std::move(m_output), m_options, m_err);
      m_state = CourseState::Running;
    }
    if (m_state != CourseState::Running) return;
    m_loop->hold_picture(heard_long);
    if (!m_loop->exiting()) m_loop->run_pass();
    if (m_loop->exiting()) end();
  }

  // The page's events, run between animation frames; a running loop only takes them.
  platform::windowed::WindowApp* events() {
    return m_state == CourseState::Running ? m_loop.get() : nullptr;
  }
  const platform::windowed::StageView& view() const { return m_platform.view(); }

  // What is wrong with the file at `path`, or nothing. A refused file that the course needs to
  // start fails it; any other leaves its stage waiting, and the page says why.
  std::optional<std::string> file_arrived(const std::string& path) {
    if (m_state == CourseState::Ended || m_state == CourseState::Failed) return std::nullopt;
    auto problem = m_course.arrival().file_arrived(path);
    if (problem && !m_course.arrival().stage_complete(bundle::start_stage())) fail(*problem);
    return problem;
  }

  CourseState state() const { return m_state; }
  int shown_tick() {
    if (m_loop) {
      const auto tick = m_loop->shown_tick();
      return tick ? static_cast<int>(*tick) : -1;
    }
    return m_state == CourseState::Waiting ? static_cast<int>(m_course.scene().ticks()) : -1;
  }
  int underruns() const { return m_loop ? m_loop->underruns() : 0; }
  double sound_seconds() const { return m_loop ? m_loop->sound_seconds() : 0.0; }
  bool hearing() const { return m_hearing.hearing(); }

 private:
  void show_first_picture() {
    m_first_output = m_host.output();
    render::Framebuffer first(m_first_output.width, m_first_output.height);
    draw_output(m_course.scene(), m_renderer, m_first_output, first);
    m_host.upload(first);
  }

  void end() {
    const int code = m_loop ? m_loop->finish() : m_platform.exit_code().value_or(0);
    emscripten_cancel_main_loop();
    m_state = CourseState::Ended;
    course_page_exit(code);
  }

  void fail(const std::string& problem) {
    m_err << problem;
    if (m_loop) m_loop->finish();
    emscripten_cancel_main_loop();
    m_state = CourseState::Failed;
    course_page_problem(problem.c_str());
  }

  WindowOptions m_options;
  std::ostream& m_err;
  platform::browser::BrowserPlatform m_platform;
  app::BundleHearing m_hearing;
  app::CourseApp m_course;
  render::Renderer m_renderer;
  platform::browser::BrowserWindowHost m_host;
  std::unique_ptr<platform::windowed::SoundDevice> m_output;  // until the loop takes it
  std::unique_ptr<WindowLoop> m_loop;
  platform::windowed::StageView::Output m_first_output;  // what the first picture was drawn for
  CourseState m_state = CourseState::Loading;
};

// The page's one course; it lives until the page goes.
PageCourse* page_course = nullptr;
CourseState early_state = CourseState::Loading;  // before the course exists

CourseState state_now() {
  return page_course ? page_course->state() : early_state;
}

}  // namespace

int run_window(const ContentLoad& load, const WindowOptions& options, std::ostream& err) {
  std::ostringstream problems;
  std::optional<app::ArrivingContent> content = load(problems);
  if (!content) {
    err << problems.str();
    early_state = CourseState::Failed;
    course_page_problem(problems.str().c_str());
    return 1;
  }
  page_course = new PageCourse(std::move(*content), options, err);
  page_course->start();
  if (page_course->state() != CourseState::Waiting) return 0;
  // Does not return: the page runs one pass per animation frame from now on.
  emscripten_set_main_loop([] { page_course->animation_frame(); }, 0, 1);
  return 0;
}

}  // namespace app::window

using app::window::page_course;

// What the page asks and tells the course (web/browser/course_page.js and the page itself).
extern "C" {

EMSCRIPTEN_KEEPALIVE int course_state() {
  return static_cast<int>(app::window::state_now());
}

EMSCRIPTEN_KEEPALIVE int course_shown_tick() {
  return page_course ? page_course->shown_tick() : -1;
}

EMSCRIPTEN_KEEPALIVE int course_underruns() {
  return page_course ? page_course->underruns() : 0;
}

EMSCRIPTEN_KEEPALIVE double course_sound_seconds() {
  return page_course ? page_course->sound_seconds() : 0.0;
}

// Whether a recording is being heard (the bench times the frames that hear it).
EMSCRIPTEN_KEEPALIVE int course_hearing() {
  return page_course && page_course->hearing() ? 1 : 0;
}

// The file at `path` has been written: "" when the course can use it, otherwise what is wrong
// with it (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* course_file_arrived(const char* path) {
  static std::string problem;
  problem.clear();
  if (page_course && path) problem = page_course->file_arrived(path).value_or("");
  return problem.c_str();
}

// A pointer event at (x, y) on the canvas's box of `width` x `height` CSS pixels as the screen
// shows it, `turned` a quarter turn or not; `kind` is a PointerKind.
EMSCRIPTEN_KEEPALIVE void course_pointer(int kind, double x, double y, double width, double height,
                                         int turned) {
  auto* app = page_course ? page_course->events() : nullptr;
  if (!app) return;
  using platform::browser::PointerKind;
  const auto pointer = static_cast<PointerKind>(kind);
  if (pointer == PointerKind::Left) return app->pointer_left();
  platform::browser::page_point_to_stage(page_course->view(), turned != 0, width, height, x, y);
  if (pointer == PointerKind::Moved) app->pointer_moved(x, y);
  if (pointer == PointerKind::Pressed) app->pointer_pressed(x, y);
  if (pointer == PointerKind::Released) app->pointer_released(x, y);
  if (pointer == PointerKind::Lifted) app->pointer_lifted(x, y);
}

// A KeyboardEvent's `key`; returns whether the course took it (the page then prevents its
// default).
EMSCRIPTEN_KEEPALIVE int course_key(const char* key, int repeat) {
  auto* app = page_course ? page_course->events() : nullptr;
  const auto window_key = key ? platform::browser::window_key(key) : std::nullopt;
  if (!app || !window_key) return 0;
  app->key_down(*window_key, repeat != 0);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void course_text(const char* utf8) {
  auto* app = page_course ? page_course->events() : nullptr;
  if (app && utf8) app->type_text(utf8);
}

// The page was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void course_visible(int visible) {
  if (auto* app = page_course ? page_course->events() : nullptr) app->set_active(visible != 0);
}
}
