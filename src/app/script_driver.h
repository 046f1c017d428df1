#pragma once

// The headless script driver: runs the course under the headless platform, one script command
// per line, and prints query answers and the app's outward actions in order. Used by the
// end-to-end tests and by course makers to check content; docs/headless-script.md lists the
// commands, script_commands.h holds their table.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/course_app.h"
#include "app/script_commands.h"
#include "platform/headless/headless_platform.h"
#include "render/renderer.h"
#include "scene/pointer_tracker.h"

namespace app {

class ScriptDriver : private script::Handlers {
 public:
  // Exit codes of run() besides the app's own.
  static constexpr int kMalformed = 2;
  static constexpr int kCannotWrite = 3;
  // A file that arrived later cannot be used: the same code as a bundle that cannot be loaded.
  static constexpr int kContentBroken = 1;
  static constexpr int kCannotRead = 4;

  ScriptDriver(CourseApp& app, platform::headless::HeadlessPlatform& platform, std::ostream& out,
               std::ostream& err);
  ~ScriptDriver() override;

  // Runs the script to its end or to the app's exit. Returns the process exit code: the app's
  // own code after an exit, 0 at the end of the script, kMalformed for a malformed command,
  // kCannotWrite when a file that a command writes cannot be written, kContentBroken when a file
  // that `content arrive` lets arrive cannot be used.
  int run(std::istream& script);
  // Runs one script line, line `number` of its script, without its line end. Returns the exit
  // code once the run is over (the app has exited, or the line failed), nothing otherwise.
  std::optional<int> run_line(std::string_view line, int number);

  // One frame of the course (CourseApp::run_frame), its sound going to the headless output.
  void step();

 private:
  scene::Clip* clip_or_absent(const std::string& path);
  void print(const std::string& line) { m_out << line << '\n'; }
  // Lets the file at `path` arrive; throws ContentBroken when it cannot be used.
  void arrive(const std::string& path);
  // Made on first use: scripts that never look at the screen load no fonts or images.
  render::Renderer& renderer();
  bool exiting() const { return m_platform.exit_code().has_value(); }
  void pointer_notice(const std::string& path, scene::Clip::PointerState look, scene::Event mouse,
                      scene::Event roll);
  void slider(const script::Args& args, bool notify);

  void tick(const script::Args&) override;
  void until(const script::Args&) override;
  void ticks(const script::Args&) override;
  void click(const script::Args&) override;
  void over(const script::Args&) override;
  void out(const script::Args&) override;
  void tap(const script::Args&) override;
  void key(const script::Args&) override;
  void activate(const script::Args&) override;
  void deactivate(const script::Args&) override;
  void type(const script::Args&) override;
  void drag(const script::Args&) override;
  void set(const script::Args&) override;
  void mic_permission(const script::Args&) override;
  void mic_device(const script::Args&) override;
  void mic_feed(const script::Args&) override;
  void mic_feed_file(const script::Args&) override;
  void screenshot(const script::Args&) override;
  void audio(const script::Args&) override;
  void audio_stop(const script::Args&) override;
  void state(const script::Args&) override;
  void text(const script::Args&) override;
  void tint(const script::Args&) override;
  void volume(const script::Args&) override;
  void display(const script::Args&) override;
  void find(const script::Args&) override;
  void info(const script::Args&) override;
  void content_hold(const script::Args&) override;
  void content_arrive(const script::Args&) override;
  void content_fail(const script::Args&) override;
  void content_progress(const script::Args&) override;
  void feedback(const script::Args&) override;
  // The next delivery of a fed file, before a frame: one a tick, each of the microphone's
  // rate / fps samples, as a device delivers them.
  void deliver_fed_file();

  CourseApp& m_app;
  platform::headless::HeadlessPlatform& m_platform;
  std::ostream& m_out;
  std::ostream& m_err;
  std::unique_ptr<render::Renderer> m_renderer;
  std::weak_ptr<scene::Clip> m_focus;  // the input field typed into last: it shows the caret
  scene::PointerTracker m_pointer;
  std::vector<float> m_fed;       // the file being fed to the microphone, at its rate
  std::size_t m_fed_at = 0;       // its next sample
  std::int64_t m_deliveries = 0;  // deliveries of it so far
};

}  // namespace app
