// course: the Level 7 English course.
//
//   course [--content DIR] [--windowed] [--sound-report]   the app, full screen or in a window
//                                                (README); the report tells, at exit, how the
//                                                sound device was fed
//   course --headless [--content DIR] [--script FILE|-]   scripted run, docs/headless-script.md
//   course --check [--content DIR]               validates the content bundle and exits

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "app/window/window_loop.h"
#include "platform/headless/headless_platform.h"

#ifndef COURSE_DEFAULT_BUNDLE
#define COURSE_DEFAULT_BUNDLE "bundle"
#endif

namespace {

struct Options {
  bool headless = false;
  bool check = false;
  bool windowed = false;
  bool sound_report = false;
  std::optional<std::string> screenshot;  // hidden, for the window test: F12 writes it
  std::string content = COURSE_DEFAULT_BUNDLE;
  std::string script = "-";
};

constexpr std::string_view kUsage =
    "usage: course [--content DIR] [--windowed] [--sound-report]\n"
    "       course --headless [--content DIR] [--script FILE|-]\n"
    "       course --check [--content DIR]\n";

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--windowed") {
      o.windowed = true;
    } else if (arg == "--sound-report") {
      o.sound_report = true;
    } else if (arg == "--content" || arg == "--script" || arg == "--screenshot") {
      auto v = value();
      if (!v) {
        std::cerr << "course: " << arg << " needs a value\n" << kUsage;
        return std::nullopt;
      }
      if (arg == "--screenshot")
        o.screenshot = *v;
      else
        (arg == "--content" ? o.content : o.script) = *v;
    } else {
      std::cerr << "course: unknown argument '" << arg << "'\n" << kUsage;
      return std::nullopt;
    }
  }
  return o;
}

int run_headless(const Options& options, scene::Library library) {
  platform::headless::HeadlessPlatform platform(
      [](const std::string& line) { std::cout << line << '\n'; });
  app::CourseApp course(std::move(library), options.content, platform);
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
  const auto options = parse(argc, argv);
  if (!options) return 2;

  auto library =
      app::load_content(options->content, std::cerr,
                        options->check ? app::SoundCheck::Whole : app::SoundCheck::Quick);
  if (!library) return 1;
  if (options->check) {
    std::cout << "course: " << options->content << " is valid (" << library->symbols.size()
              << " symbols)\n";
    return 0;
  }
  if (options->headless) return run_headless(*options, std::move(*library));

  app::window::WindowOptions window;
  window.windowed = options->windowed;
  window.sound_report = options->sound_report;
  if (options->screenshot) window.screenshot = *options->screenshot;
  return app::window::run_window(std::move(*library), options->content, window, std::cerr);
}
