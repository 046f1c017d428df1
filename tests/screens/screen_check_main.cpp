// screen_check: runs each screen's headless script on a fresh course and checks the screen it
// leaves (touch targets and text contrast, screen_check.h). The screens are the scripts in
// tests/screens/scripts/, which scripts/screens.sh also photographs for docs/screens/.
//
//   screen_check [--content DIR] [--all] SCRIPT...
//
// Prints one line per fault, `SCREEN: PATH WHAT: MEASURED < LIMIT`, SCREEN being the script's
// name without `.txt`. A script that prints anything (a clip it names is absent, an `until` that
// does not arrive), stops with an error or meets a content warning is a fault of its screen
// too: it no longer reaches the screen it is meant to. --all also lists what passes, with its
// margin (`>=`). Exit code: 0 without faults, 1 with some, 2 for a wrong command line or a
// bundle that does not load.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/content_arrival.h"
#include "screen_run.h"

#ifndef COURSE_DEFAULT_BUNDLE
#define COURSE_DEFAULT_BUNDLE "bundle"
#endif

int main(int argc, char** argv) {
  std::string content = COURSE_DEFAULT_BUNDLE;
  std::vector<std::filesystem::path> scripts;
  bool all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (arg == "--all") {
      all = true;
    } else if (arg.starts_with("-")) {
      std::cerr << "usage: screen_check [--content DIR] [--all] SCRIPT...\n";
      return 2;
    } else {
      scripts.emplace_back(arg);
    }
  }
  if (scripts.empty()) {
    std::cerr << "usage: screen_check [--content DIR] [--all] SCRIPT...\n";
    return 2;
  }
  const auto loaded = app::load_arriving_content(content, std::cerr);
  if (!loaded) return 2;

  std::size_t count = 0, failing = 0;
  for (const std::filesystem::path& script : scripts) {
    const std::string screen = script.stem().string();
    std::size_t screen_faults = 0;
    for (const screens::Measure& m :
         screens::run_screen(script, loaded->library, content, loaded->arrival.plan())) {
      if (!m.passes) ++screen_faults;
      if (!m.passes || all) std::cout << screen << ": " << m.line << '\n';
    }
    count += screen_faults;
    if (screen_faults > 0) ++failing;
  }
  std::cout << "screen_check: " << count << " fault" << (count == 1 ? "" : "s") << " on " << failing
            << " of " << scripts.size() << " screens\n";
  return count == 0 ? 0 : 1;
}
