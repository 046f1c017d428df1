// course: the Level 7 English course. `course --help` tells its options (app/command_line.cpp).

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/bundle_hearing.h"
#include "app/command_line.h"
#include "app/content_arrival.h"
#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "app/window/run_window.h"
#include "bundle/font_tables.h"
#include "bundle/limits.h"
#include "bundle/load_plan.h"
#include "platform/headless/headless_platform.h"

namespace {

// The program's own file. Under Node, a WebAssembly build's argv[0] is its script.
std::filesystem::path program_path([[maybe_unused]] const char* argv0) {
#ifdef __EMSCRIPTEN__
  return argv0;
#else
  return std::filesystem::read_symlink("/proc/self/exe");
#endif
}

// What `course --check` finds beyond what the loader needs to start: the load plan against
// the files, and each font's tables against their checksums.
std::vector<bundle::Problem> check_more(const std::filesystem::path& folder,
                                        const scene::Library& library) {
  bundle::ProblemList problems;
  bundle::check_load_plan(folder, problems);
  for (const scene::FontDef& font : library.fonts) {
    if (!font.font_file) continue;
    bool too_large = false;
    const auto bytes =
        base::read_whole(*font.font_file, bundle::limits::kMaxFontFileBytes, too_large);
    const std::optional<std::string> problem =
        bytes ? bundle::font_table_problem(*bytes) : std::optional<std::string>("cannot be read");
    if (problem) problems.add(font.file, 0, *problem);
  }
  return problems.take();
}

int run_headless(const app::Options& options, app::ArrivingContent content) {
  platform::headless::HeadlessPlatform platform(
      [](const std::string& line) { std::cout << line << '\n'; });
  // Heard at the first poll, so that a run is repeatable.
  app::BundleHearing hearing(content.library.speech, speech::HearingPolicy::at_first_poll);
  app::CourseApp course(std::move(content.library), platform, std::move(content.arrival), {},
                        &hearing);
  hearing.follow(course.arrival());
  course.scene().set_problem_reporter(
      [](const std::string& problem) { std::cerr << "warning: " << problem << '\n'; });
  course.start();
  app::ScriptDriver driver(course, platform, std::cout, std::cerr);
  if (options.script == "-") return driver.run(std::cin);
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "course: cannot read script '" << options.script << "'\n";
    return 2;
  }
  return driver.run(script);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const auto options = app::parse_command_line({argv + 1, argv + argc}, std::cerr);
  if (!options) return 2;
  if (options->help) {
    std::cout << app::help_text();
    return 0;
  }
  if (options->version) {
    std::cout << app::version_text();
    return 0;
  }

  std::string content;
  if (options->content) {
    content = *options->content;
  } else if (auto found = app::default_bundle(program_path(argv[0]))) {
    content = found->string();
  } else {
    std::cerr << "course: the course's content is not beside the program; give it with "
                 "--content DIR\n";
    return 1;
  }
  if (!options->check && !options->headless) {
    app::window::WindowOptions window;
    window.windowed = options->windowed;
    window.sound_report = options->sound_report;
    if (options->screenshot) window.screenshot = *options->screenshot;
#ifdef __EMSCRIPTEN__
    constexpr auto arrival = app::Arrival::AsItComes;  // the page writes it file by file
#else
    constexpr auto arrival = app::Arrival::AllHere;
#endif
    const auto load = [&](std::ostream& err) {
      return app::load_arriving_content(content, err, arrival);
    };
    return app::window::run_window(load, window, std::cerr);
  }
  if (options->check) {
    auto library = app::load_content(content, std::cerr, app::SoundCheck::Whole);
    if (!library) return 1;
    if (const auto problems = check_more(content, *library); !problems.empty()) {
      std::cerr << app::content_problems_text(content, problems);
      return 1;
    }
    std::cout << "course: " << content << " is valid (" << library->symbols.size() << " symbols)\n";
    return 0;
  }
  // Headless runs stand in for a browser too: what the load plan lists and the folder does not
  // hold yet is still to come.
  auto arriving = app::load_arriving_content(content, std::cerr);
  if (!arriving) return 1;
  return run_headless(*options, std::move(*arriving));
}
