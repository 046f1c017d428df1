// The headless driver on the real bundle: the conversation ring of tests/e2e/conversation_ring
// (all 384 lines, back to line 1), as CI and the end-to-end cases run it. `x_real_time` is the
// course time run through per second of the run, by the wall clock. Without an `audio FILE` capture
// no sound is heard, so none needs decoding; the second benchmark writes the mix to /dev/null for
// comparison. The bundle is loaded once; each run builds the course afresh.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "platform/headless/headless_platform.h"

#ifndef COURSE_DEFAULT_BUNDLE
#define COURSE_DEFAULT_BUNDLE "bundle"
#endif
#ifndef COURSE_RING_SCRIPT
#define COURSE_RING_SCRIPT "tests/e2e/conversation_ring/script.txt"
#endif

namespace {

const scene::Library& course_library() {
  static const scene::Library library = [] {
    auto loaded = app::load_content(COURSE_DEFAULT_BUNDLE, std::cerr);
    if (!loaded) {
      std::cerr << "headless_bench: cannot load " << COURSE_DEFAULT_BUNDLE << '\n';
      std::exit(1);
    }
    return std::move(*loaded);
  }();
  return library;
}

std::string ring_script(bool heard) {
  std::ifstream in(COURSE_RING_SCRIPT);
  std::stringstream text;
  if (heard) text << "audio /dev/null\n";
  text << in.rdbuf();
  return text.str();
}

void run_ring(benchmark::State& state, bool heard) {
  const std::string script = ring_script(heard);
  const scene::Library& library = course_library();  // loaded before the clock starts
  double course_seconds = 0;
  for (auto _ : state) {
    platform::headless::HeadlessPlatform platform([](const std::string&) {});
    app::CourseApp app(library, platform);
    app.start();
    std::ostringstream out;
    app::ScriptDriver driver(app, platform, out, out);
    std::istringstream in(script);
    if (driver.run(in) != 0) state.SkipWithError(("the ring script failed: " + out.str()).c_str());
    course_seconds += static_cast<double>(app.scene().ticks()) / app.library().stage.fps;
  }
  state.counters["x_real_time"] = benchmark::Counter(course_seconds, benchmark::Counter::kIsRate);
}

void BM_HeadlessRing(benchmark::State& state) {
  run_ring(state, false);
}
BENCHMARK(BM_HeadlessRing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_HeadlessRingHeard(benchmark::State& state) {
  run_ring(state, true);
}
BENCHMARK(BM_HeadlessRingHeard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
