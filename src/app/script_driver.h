#pragma once

// The headless script driver: runs the course under the headless platform, one script command
// per line, and prints query answers and the app's outward actions in order. Used by the
// end-to-end tests and by course makers to check content; docs/headless-script.md lists the
// commands.

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "app/course_app.h"
#include "platform/headless/headless_platform.h"
#include "render/renderer.h"
#include "scene/pointer_tracker.h"

namespace app {

class ScriptDriver {
 public:
  ScriptDriver(CourseApp& app, platform::headless::HeadlessPlatform& platform, std::ostream& out,
               std::ostream& err);
  ~ScriptDriver();

  // Runs the script to its end or to the app's exit. Returns the process exit code: the app's
  // own code after an exit, 0 at the end of the script, 2 for a malformed command.
  int run(std::istream& script);

  // One frame: the sound of the frame shown, the mixer's notices, then the tick.
  void step();

 private:
  struct Malformed {
    std::string message;
  };

  void execute(const std::string& line);
  scene::Clip* clip_or_absent(const std::string& path);
  void print(const std::string& line) { m_out << line << '\n'; }
  // Made on first use: scripts that never look at the screen load no fonts or images.
  render::Renderer& renderer();

  CourseApp& m_app;
  platform::headless::HeadlessPlatform& m_platform;
  std::ostream& m_out;
  std::ostream& m_err;
  std::unique_ptr<render::Renderer> m_renderer;
  scene::PointerTracker m_pointer;
};

}  // namespace app
