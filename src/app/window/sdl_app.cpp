/*
 * Loads the content on one thread while this one opens the window, then joins the two and builds
 * the course, renderer, host and loop on top of them. Later objects hold references to earlier
 * ones, so the order of the locals matters: they are destroyed in reverse, the loop first and the
 * session last.
 */
#include "app/window/run_window.h"

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "app/bundle_hearing.h"
#include "app/course_app.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_window_host.h"
#include "render/renderer.h"

namespace app::window {

using platform::sdl::SdlWindow;

int run_window(const ContentLoad& load, const WindowOptions& options, std::ostream& err) {
  // The loader may write to err from its thread, so until get() returns a window failure is kept
  // in window_error instead of being written.
  auto loading = std::async(std::launch::async, load, std::ref(err));
  platform::sdl::SdlSession session;
  std::unique_ptr<SdlWindow> window;
  std::string window_error;
  if (!session.has_display())
    window_error = "cannot open a window: " + session.failure() +
                   "\n        (`course --headless` runs without one)";
  else
    window = SdlWindow::create("Level 7 English", options.windowed, &window_error);
  std::optional<app::ArrivingContent> content = loading.get();
  if (!content) return 1;  // the loader has told why; that is all there is to say
  // The stage size is known only from the content, so the window gets it after the join.
  if (window) {
    if (auto failed =
            window->set_stage_size(content->library.stage.width, content->library.stage.height)) {
      window_error = *failed;
      window.reset();
    }
  }
  if (!window) {
    err << "course: " << window_error << '\n';
    return 1;
  }

  auto output = session.open_sound_output(kDeviceBufferFrames, err);
  // The id is read here because output is moved into the loop below; 0 stands for no device.
  const SDL_AudioDeviceID sound_device = output ? output->device_id() : 0;
  platform::sdl::SdlPlatform platform(window.get(), options.windowed);
  // A recording is heard on a thread, so that no frame waits for it.
  app::BundleHearing hearing(content->library.speech, speech::HearingPolicy::on_thread);
  app::CourseApp course(std::move(content->library), platform, std::move(content->arrival), {},
                        &hearing);
  course.scene().set_problem_reporter(
      [&err](const std::string& problem) { err << "warning: " << problem << '\n'; });
  // From here on the library is the course's: the one in content has been moved from.
  render::Renderer renderer(course.library());
  course.start();
  // Starting the course may already have asked for an exit, in which case no loop is built.
  if (platform.exit_code()) return *platform.exit_code();
  platform::sdl::SdlWindowHost host(*window, platform);
  WindowLoop loop(course, platform, host, renderer, std::move(output), options, err);
  platform::sdl::run_event_loop(loop, *window, sound_device);
  return loop.finish();
}

}  // namespace app::window
