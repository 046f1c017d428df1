// The window app's frame work on the real bundle: drawing the main screen at the design size,
// drawing the text-heavy screens (the About panel, a grammar slide) as they rest and from a new
// renderer (every text laid out afresh),
// a whole frame of the loop while the conversation runs (mix the period, notices, tick, picture
// key, and the drawing when the key changed), start-up to the first frame, and loading the
// bundle whole or as a browser has it before the first picture (its sounds still to come). The
// frame benchmark also reports the process's peak memory.
// No window or device: the loop's frame work is the same without them.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/content_arrival.h"
#include "app/content_loader.h"
#include "app/course_app.h"
#include "app/script_driver.h"
#include "app/window/frame_pacing.h"
#include "app/window/picture_key.h"
#include "app/window/window_loop.h"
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

// The course on the default bundle, with the window loop's frame work and no devices; its
// frames drawn at the design size, or at a window's pixels (`width` x `height`).
struct Course {
  explicit Course(int width = 0, int height = 0)
      : platform(nullptr, true),
        app(load(), platform),
        renderer(app.library()),
        view(app.library().stage.width, app.library().stage.height),
        output(view.output(width > 0 ? width : app.library().stage.width,
                           height > 0 ? height : app.library().stage.height,
                           platform::windowed::kMaxOutputPixels)),
        pacing(
            app, platform.mixer(), nullptr, 1024, output.width, output.height,
            [this](render::Framebuffer& frame) {
              app::window::draw_output(app.scene(), renderer, output, frame);
            },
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
  platform::windowed::StageView view;
  platform::windowed::StageView::Output output;
  app::window::FramePacing pacing;
};

// The main screen drawn whole at a window's pixels (the design size first).
void BM_DrawMainScreen(benchmark::State& state) {
  Course course(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  course.pacing.run(kOpeningTicks);
  render::Framebuffer frame(course.output.width, course.output.height);
  for (auto _ : state) {
    app::window::draw_output(course.app.scene(), course.renderer, course.output, frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_DrawMainScreen)
    ->Args({1280, 720})
    ->Args({2532, 1170})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond);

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
BENCHMARK_CAPTURE(BM_DrawScreen, recorder_idle, std::string("recorder_idle"))
    ->Unit(benchmark::kMillisecond);

// A screen drawn whole at a phone's pixels, 2532x1170.
void BM_DrawScreenAtPhonePixels(benchmark::State& state, const std::string& name) {
  Screen screen(name);
  render::Renderer renderer(screen.app.library());
  const auto output = platform::windowed::StageView(1280, 720).output(2532, 1170, 0);
  render::Framebuffer frame(output.width, output.height);
  for (auto _ : state) {
    app::window::draw_output(screen.app.scene(), renderer, output, frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK_CAPTURE(BM_DrawScreenAtPhonePixels, start, std::string("start"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawScreenAtPhonePixels, recorder_idle, std::string("recorder_idle"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawScreenAtPhonePixels, about, std::string("about"))
    ->Unit(benchmark::kMillisecond);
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

// The loop's frames one by one from the start screen's opening on into lesson 1, drawn at a
// window's pixels (the stage stretched over them): the median, 95th percentile and longest of
// a frame's work, and the frames over a 40 ms frame's budget, in the opening and after it.
void BM_FramesAtWindowSize(benchmark::State& state) {
  Course course(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  course.pacing.run(1);
  std::vector<double> opening, after;
  for (auto _ : state) {
    const bool in_opening = course.app.scene().ticks() < kOpeningTicks;
    const auto from = std::chrono::steady_clock::now();
    course.pacing.run(1);
    (in_opening ? opening : after)
        .push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
                .count());
  }
  const auto report = [&state](std::vector<double>& ms, const std::string& when) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[when + "median_ms"] = ms[ms.size() / 2];
    state.counters[when + "p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters[when + "max_ms"] = ms.back();
    state.counters[when + "over_40ms"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 40; }));
  };
  report(opening, "opening_");
  report(after, "");
}
BENCHMARK(BM_FramesAtWindowSize)
    ->Args({1280, 720})
    ->Args({2532, 1170})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(750);

// Loading the bundle (every sound checked), building the scene and drawing the first frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Course course;
    course.pacing.run(1);
    benchmark::DoNotOptimize(course.pacing.written());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bundle loaded and checked as the app starts, every sound opened and its end checked.
void BM_LoadWhole(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream err;
    auto loaded = app::load_arriving_content(COURSE_DEFAULT_BUNDLE, err);
    if (!loaded) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with only the load plan's first stage in the folder, as a browser has it when it
// draws the first picture: every sound is bound pending, unopened.
void BM_LoadBeforeTheSounds(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path whole(COURSE_DEFAULT_BUNDLE);
  const fs::path folder = fs::temp_directory_path() / "app_bench_picture_stage";
  fs::remove_all(folder);
  std::ostringstream err;
  auto content = app::load_arriving_content(whole, err);
  if (!content) return state.SkipWithError(err.str().c_str());
  const bundle::PlanStage* picture = content->arrival.plan().stage("picture");
  if (!picture) return state.SkipWithError("the bundle has no load plan");
  for (const auto& file : picture->files) {
    fs::create_directories((folder / file.path).parent_path());
    fs::copy_file(whole / file.path, folder / file.path);
  }
  fs::copy_file(whole / bundle::kLoadPlanFile, folder / bundle::kLoadPlanFile);
  for (auto _ : state) {
    auto loaded = app::load_arriving_content(folder, err);
    if (!loaded) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(loaded);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadBeforeTheSounds)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
