// Drawing one 1280x720 frame of a busy scene: 480 shapes in 60 animated clips, three photos
// (one at its own size, one scaled down, one scaled up), a dozen text blocks and a tinted
// text clip, as the conversation screen will hold at its fullest. Also the hit test of one
// tap on the same scene.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "render/hit_test.h"
#include "render/renderer.h"
#include "scene/scene.h"
#include "scene/script_registry.h"
#include "test_assets.h"

namespace {

// A photo-like picture: gradients and circles, so that scaling it costs what a photo does.
void write_photo(const std::filesystem::path& file) {
  // 320x240 is the size that busy_library scales from, so a change here must be made there too.
  render::Framebuffer photo(320, 240);
  cairo_t* cr = cairo_create(photo.surface());
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 320, 240);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.2, 0.4, 0.8);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.9, 0.7, 0.3);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  for (int i = 0; i < 30; ++i) {
    // The remainders scatter the circles the same way in each run, and 6.3 is just over two pi,
    // which closes each circle.
    cairo_arc(cr, (i * 37) % 320, (i * 53) % 240, 10 + i % 20, 0, 6.3);
    cairo_set_source_rgba(cr, (i % 3) / 2.0, (i % 5) / 4.0, (i % 7) / 6.0, 0.6);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  photo.save_png(file);
}

scene::Placement drawing(scene::Visual visual, double x, double y) {
  scene::Placement p;
  p.visual = std::move(visual);
  p.transform.x = x;
  p.transform.y = y;
  return p;
}

// Derives the whole look from `i`, so the scene is the same in each run. For i = 7: width 37,
// height 27, corner radius 6, no stroke, and a red of 7 * 37 = 259, which wraps to 3 in eight
// bits.
scene::Visual shape(scene::ShapeKind kind, int i) {
  scene::Visual v;
  v.shape.kind = kind;
  v.shape.width = 30 + i % 20;
  v.shape.height = 20 + i % 15;
  v.shape.corner_radius = i % 2 ? 6 : 0;
  v.shape.points = {{0, 0}, {30, 4}, {24, 28}, {6, 20}};
  v.shape.fill = scene::Color{static_cast<std::uint8_t>(i * 37), 120,
                              static_cast<std::uint8_t>(255 - i * 11), 255};
  if (i % 3 == 0) {
    v.shape.stroke = scene::Color{20, 30, 40, 255};
    v.shape.stroke_width = 2;
  }
  return v;
}

scene::Visual text(const std::string& s, double size, double width, bool bold = false) {
  scene::Visual v;
  v.kind = scene::Visual::Kind::Text;
  v.text = s;
  v.style.size = size;
  v.style.bold = bold;
  v.style.width = width;
  v.style.color = {40, 50, 60, 255};
  return v;
}

scene::Library busy_library(const base::AssetRef& photo_file) {
  scene::Library lib;
  lib.stage = {1280, 720, 25, {244, 239, 230, 255}};
  lib.fonts = course_testing::test_fonts();
  // Returns the new symbol's index rather than a reference, since a later push_back may move the
  // vector's elements.
  auto add = [&](std::string name) {
    scene::SymbolDef def;
    def.name = std::move(name);
    lib.symbols.push_back(std::move(def));
    return static_cast<int>(lib.symbols.size()) - 1;
  };
  // A tile of eight shapes, placed 60 times with keyframed movement.
  const int tile = add("tile");
  const scene::ShapeKind kinds[] = {scene::ShapeKind::Rect, scene::ShapeKind::Ellipse,
                                    scene::ShapeKind::Polygon, scene::ShapeKind::Line};
  for (int i = 0; i < 8; ++i) {
    scene::Visual v = shape(kinds[i % 4], i);
    // The tile's lines are shapes 3 and 7. shape() gives a stroke only to multiples of 3, so
    // without this line shape 7 would have none set.
    if (v.shape.kind == scene::ShapeKind::Line) v.shape.stroke = scene::Color{200, 40, 40, 255};
    lib.symbols[tile].items.push_back(drawing(v, (i % 4) * 40, (i / 4) * 40));
  }
  const int tinted = add("tinted");
  lib.symbols[tinted].items.push_back(
      drawing(text("Tinted line of the conversation", 32, 0, true), 0, 0));

  const int root = add("main");
  // The clips' frame range and their last key are both 50 as well; the three numbers have to
  // change together.
  lib.symbols[root].frame_count = 50;
  // This reference points into lib.symbols, so no add() may follow it: a growing vector would
  // leave it dangling.
  auto& items = lib.symbols[root].items;
  // Shape 0 is a stroked rectangle with square corners; it is stretched into a bar across the
  // stage, above the first row of clips at y = 110.
  items.push_back(drawing(shape(scene::ShapeKind::Rect, 0), 0, 0));
  items.back().visual->shape.width = 1280;
  items.back().visual->shape.height = 96;
  for (int i = 0; i < 60; ++i) {
    scene::Placement p;
    p.symbol = tile;
    p.frames = {1, 50};
    // Ten columns and six rows: clip 37 lands in column 7, row 3, at x = 875, y = 395.
    p.transform.x = (i % 10) * 125;
    p.transform.y = 110 + (i / 10) * 95;
    scene::KeyFrame k1, k50;
    k1.frame = 1;
    k50.frame = 50;
    // Each clip travels 10 right and 5 down between its two keys. The end rotation runs from 0 to
    // 4, so every fifth clip has a rotation of 0 there.
    k50.at = scene::Point{p.transform.x + 10, p.transform.y + 5};
    k50.rotation = i % 5;
    p.keys = {k1, k50};
    items.push_back(std::move(p));
  }
  for (int i = 0; i < 3; ++i) {
    scene::Visual photo;
    photo.kind = scene::Visual::Kind::Image;
    photo.image = "photo.png";
    photo.image_file = photo_file;
    // The widths come to 160, 320 and 480 for a picture 320 wide: half size, own size and one and
    // a half times.
    photo.image_width = 320 * (i + 1) / 2.0;
    photo.image_height = 240 * (i + 1) / 2.0;
    items.push_back(drawing(photo, 20 + i * 200, 300));
  }
  // Three columns and four rows. The sizes 14, 16 and 18 follow the column, and blocks 0, 4 and 8
  // are bold, so the layout meets several font settings.
  for (int i = 0; i < 12; ++i) {
    items.push_back(drawing(text("Lesson " + std::to_string(i + 1) +
                                     ": Where were you when the lights went out? I was at home, "
                                     "reading by the window.",
                                 14 + i % 3 * 2, 400, i % 4 == 0),
                            20 + (i % 3) * 420, 480 + (i / 3) * 60));
  }
  scene::Placement t;
  t.symbol = tinted;
  // BusyScene looks the clip up by this name to tint it, so the two strings must match.
  t.instance_name = "tinted";
  t.transform.x = 700;
  t.transform.y = 40;
  items.push_back(std::move(t));
  lib.root = root;
  return lib;
}

// The steps depend on each other: the photo is written before it is read, the library is filled
// before the scene and the renderer are built from it, and the tint is set once the scene has
// started. `s` and `renderer` are declared after `lib` and `registry`, so they are destroyed
// before them.
struct BusyScene {
  BusyScene() : dir(std::filesystem::temp_directory_path() / "course_render_bench") {
    std::filesystem::create_directories(dir);
    write_photo(dir / "photo.png");
    std::ifstream in(dir / "photo.png", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    lib = busy_library(std::make_shared<base::MemoryAsset>("photo.png", std::move(bytes)));
    s = std::make_unique<scene::Scene>(lib, registry);
    s->start();
    s->find("tinted")->set_tint({16711680, 1, 1, 1, 0, 0, 0, 0});
    renderer = std::make_unique<render::Renderer>(lib);
  }
  std::filesystem::path dir;
  scene::Library lib;
  scene::ScriptRegistry registry;
  std::unique_ptr<scene::Scene> s;
  std::unique_ptr<render::Renderer> renderer;
};

void BM_DrawBusyFrame(benchmark::State& state) {
  BusyScene busy;
  render::Framebuffer frame = busy.renderer->make_framebuffer();
  busy.renderer->draw(*busy.s, frame);          // fonts and images load on the first frame
  frame.save_png(busy.dir / "busy_frame.png");  // to look at
  for (auto _ : state) {
    // The tick is timed along with the drawing; it moves the keyframed clips on, so successive
    // drawings are not of one unchanged frame.
    busy.s->tick();
    busy.renderer->draw(*busy.s, frame);
    benchmark::DoNotOptimize(frame.data());
  }
  // kIsRate divides the count by the measured time, which turns iterations into frames per second.
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

void BM_HitTestBusyScene(benchmark::State& state) {
  BusyScene busy;
  double x = 0;
  for (auto _ : state) {
    // The tap moves along y = 400 in steps of 7: 7, 14 and so on to 1274, then 0. It stays on the
    // 1280-wide stage and meets clips, photos and gaps in turn. The scene is not ticked, so only
    // the hit test is timed.
    x = x >= 1270 ? 0 : x + 7;
    benchmark::DoNotOptimize(render::hit_test(*busy.s, *busy.renderer, x, 400));
  }
}
BENCHMARK(BM_HitTestBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
