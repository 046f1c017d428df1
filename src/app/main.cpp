// course: the Level 7 English course.
//
//   course [--content DIR]                       the app (see README)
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
#include "platform/headless/headless_platform.h"

#ifndef COURSE_DEFAULT_BUNDLE
#define COURSE_DEFAULT_BUNDLE "bundle"
#endif

namespace {

struct Options {
  bool headless = false;
  bool check = false;
  std::string content = COURSE_DEFAULT_BUNDLE;
  std::string script = "-";
};

constexpr std::string_view kUsage =
    "usage: course [--content DIR]\n"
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
    } else if (arg == "--content" || arg == "--script") {
      auto v = value();
      if (!v) {
        std::cerr << "course: " << arg << " needs a value\n" << kUsage;
        return std::nullopt;
      }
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

  auto library = app::load_content(options->content, std::cerr);
  if (!library) return 1;
  if (options->check) {
    std::cout << "course: " << options->content << " is valid (" << library->symbols.size()
              << " symbols)\n";
    return 0;
  }
  if (options->headless) return run_headless(*options, std::move(*library));

  // The windowed app needs the SDL platform, which this build does not have yet: show that
  // the content starts, then say how to run it.
  std::cerr
      << "course: no window platform in this build yet; running the content headless.\n"
         "        Use `course --headless --script FILE` to drive it (docs/headless-script.md).\n";
  Options o = *options;
  o.script = "/dev/null";
  return run_headless(o, std::move(*library));
}
