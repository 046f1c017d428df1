/*
 * Plays a script against a headless course and gathers its faults and the screen's measurements in
 * one list. Output is buffered while the script runs, whereas content warnings go straight into
 * the list, so those raised during the run precede the printed lines, error lines and exit code.
 */
#include "screen_run.h"

#include <fstream>
#include <sstream>
#include <string>

#include "app/bundle_hearing.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "platform/headless/headless_platform.h"
#include "render/renderer.h"

namespace screens {

namespace {

// Text "a\nb\n" gives two entries and empty text none, so a silent script adds nothing.
void add_lines(std::vector<Measure>& out, const std::string& prefix, const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back({prefix + line});
}

}  // namespace

std::vector<Measure> run_screen(const std::filesystem::path& script, const scene::Library& library,
                                const std::filesystem::path& folder, const bundle::LoadPlan& plan) {
  std::ifstream in(script);
  if (!in) return {{"cannot read the script " + script.string()}};
  std::vector<Measure> out;
  std::ostringstream printed, errors;
  platform::headless::HeadlessPlatform platform(
      [&printed](const std::string& line) { printed << line << '\n'; });
  app::BundleHearing hearing(library.speech, speech::HearingPolicy::at_first_poll);
  app::CourseApp course(library, platform, app::ContentArrival(folder, plan, {}, nullptr), {},
                        &hearing);
  // Set before start() so that warnings raised while starting are caught too.
  course.scene().set_problem_reporter(
      [&out](const std::string& problem) { out.push_back({"content warning: " + problem}); });
  course.start();
  app::ScriptDriver driver(course, platform, printed, errors);
  const int code = driver.run(in);
  add_lines(out, "the script printed: ", printed.str());
  add_lines(out, "the script: ", errors.str());
  if (code != 0) out.push_back({"the script ended with exit code " + std::to_string(code)});

  render::Renderer renderer(course.library());
  // measure_screen returns before the first push, so a warning raised while measuring lands ahead
  // of the measurements.
  for (Measure& m : measure_screen(course.scene(), renderer)) out.push_back(std::move(m));
  return out;
}

}  // namespace screens
