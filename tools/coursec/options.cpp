/*
 * Reads the command line into Options: an option that takes a value draws the next argument
 * through `value`, and the defaults for cache and workers are filled in last. A bad argument
 * prints a message and yields nullopt, which main turns into exit status 2.
 */
#include <iostream>

#include "build_settings.h"
#include "stages.h"

namespace coursec {

std::optional<Options> parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      // Moves the loop's own i, so the value is not read as an option next.
      if (i + 1 < argc) return std::string(argv[++i]);
      std::cerr << "coursec: " << a << " needs a value\n";
      return std::nullopt;
    };
    if (a == "--check") {
      o.check = true;
    } else if (a == "--listen") {
      o.listen = true;
    } else if (a == "--engine-voices") {
      o.engine_voices = true;
    } else if (a == "--pitches") {
      o.pitches = true;
    } else if (a == "--hearing-report") {
      o.hearing_report = true;
    } else if (a == "--content" || a == "--out" || a == "--cache" || a == "--fonts" ||
               a == "--jobs" || a == "--warn-above" || a == "--hearing-every") {
      auto v = value();
      if (!v) return std::nullopt;
      if (a == "--content") o.content = *v;
      if (a == "--out") o.out = *v;
      if (a == "--cache") o.cache = *v;
      if (a == "--fonts") o.fonts = *v;
      // Text that is no number becomes 0, which worker_count replaces after the loop.
      if (a == "--jobs") o.jobs = std::atoi(v->c_str());
      if (a == "--hearing-every") o.hearing_every = std::max(1, std::atoi(v->c_str()));
      // Given in percent, kept as a fraction: 25 becomes 0.25.
      if (a == "--warn-above") o.warn_above = std::atof(v->c_str()) / 100.0;
    } else {
      std::cerr << "coursec: unknown argument '" << a << "'\n"
                << "usage: coursec --content DIR --out DIR [--cache DIR] [--fonts DIR] [--jobs N] "
                   "[--check]\n"
                << "               [--listen [--engine-voices] [--warn-above PERCENT]] "
                   "[--pitches]\n"
                << "               [--hearing-report [--hearing-every N]]\n";
      return std::nullopt;
    }
  }
  // Waits for the end of the loop because the default depends on `out`, which may come after other
  // options.
  if (o.cache.empty()) o.cache = default_speech_cache(o.out, std::getenv);
  if (o.jobs <= 0) o.jobs = worker_count(std::getenv);
  return o;
}

}  // namespace coursec
