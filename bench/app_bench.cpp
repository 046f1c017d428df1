// The window app's frame work on the real bundle: drawing the main screen at the design size,
// drawing the text-heavy screens (the About panel, a grammar slide) as they rest and from a new
// renderer (every text laid out afresh),
// a whole frame of the loop while the conversation runs (mix the period, notices, tick, picture
// key, and the drawing when the key changed), and start-up to the first frame. The frame
// benchmark also reports the process's peak memory.
// No window or device: the loop's frame work is the same without them.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "app/window/frame_pacing.h"
#include "app/window/picture_key.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/renderer.h"

#ifndef COURSE_DEFAULT_BUNDLE
#define COURSE_DEFAULT_BUNDLE "bundle"
#endif

namespace {

constexpr int kOpeningTicks = 203;  // the main screen's opening, to its resting frame

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// The course on the default bundle, with the window loop's frame work and no devices.
struct Course {
  Course()
      : platform(nullptr, true),
        app(load(), platform),
        renderer(app.library()),
        pacing(
            app, platform.mixer(), nullptr, 1024, app.library().stage.width,
            app.library().stage.height,
            [this](render::Framebuffer& frame) { renderer.draw(app.scene(), frame); },
            [this](std::string& key) {
              app::window::write_picture_key(app.scene(), renderer.focus(), key);
            },
            [this] { return platform.exit_code().has_value(); }) {
    app.start();
  }
  static scene::Library load() {
    auto library = app::load_content(COURSE_DEFAULT_BUNDLE, std::cerr);
    if (!library) {
      std::cerr << "app_bench: cannot load " << COURSE_DEFAULT_BUNDLE << '\n';
      std::exit(1);
    }
    return std::move(*library);
  }

  platform::sdl::SdlPlatform platform;
  app::CourseApp app;
  render::Renderer renderer;
  app::window::FramePacing pacing;
};

void BM_DrawMainScreen(benchmark::State& state) {
  Course course;
  course.pacing.run(kOpeningTicks);
  render::Framebuffer frame = course.renderer.make_framebuffer();
  for (auto _ : state) {
    course.renderer.draw(course.app.scene(), frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond);

// The course left on the screen that the screen script `name` ends on.
struct Screen {
  explicit Screen(const std::string& name)
      : platform([](const std::string&) {}), app(Course::load(), platform) {
    app.start();
    std::ostringstream out, err;
    app::ScriptDriver driver(app, platform, out, err);
    std::ifstream script(std::string(COURSE_SCREEN_SCRIPTS) + "/" + name + ".txt");
    if (!script || driver.run(script) != 0 || !out.str().empty()) {
      std::cerr << "app_bench: the screen script " << name << " did not reach its screen\n";
      std::exit(1);
    }
  }
  platform::headless::HeadlessPlatform platform;
  app::CourseApp app;
};

// A screen as it rests: its texts laid out once, drawn again and again.
void BM_DrawScreen(benchmark::State& state, const std::string& name) {
  Screen screen(name);
  render::Renderer renderer(screen.app.library());
  render::Framebuffer frame = renderer.make_framebuffer();
  for (auto _ : state) {
    renderer.draw(screen.app.scene(), frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK_CAPTURE(BM_DrawScreen, about, std::string("about"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawScreen, grammar_slide, std::string("grammar_topic"))
    ->Unit(benchmark::kMillisecond);

// The first picture of a screen: a new renderer lays out every text it shows, then draws.
void BM_DrawScreenFresh(benchmark::State& state, const std::string& name) {
  Screen screen(name);
  for (auto _ : state) {
    render::Renderer renderer(screen.app.library());
    render::Framebuffer frame = renderer.make_framebuffer();
    renderer.draw(screen.app.scene(), frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK_CAPTURE(BM_DrawScreenFresh, about, std::string("about"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawScreenFresh, grammar_slide, std::string("grammar_topic"))
    ->Unit(benchmark::kMillisecond);

// One frame of the loop: the sound of the frame shown, the notices, the tick, the picture key,
// and the drawing when the key has changed.
void BM_FrameWhileTheConversationRuns(benchmark::State& state) {
  Course course;
  course.pacing.run(kOpeningTicks);
  for (auto _ : state) course.pacing.run(1);
  state.counters["peak_MB"] = peak_megabytes();
  state.counters["ticks"] = static_cast<double>(course.app.scene().ticks());
}
BENCHMARK(BM_FrameWhileTheConversationRuns)->Unit(benchmark::kMillisecond)->MinTime(5);

// Loading the bundle (every sound checked), building the scene and drawing the first frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Course course;
    course.pacing.run(1);
    benchmark::DoNotOptimize(course.pacing.written());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
