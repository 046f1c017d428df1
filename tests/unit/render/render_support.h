#pragma once

// Scenes for the renderer's tests, loaded from a fixture bundle or built in code, and golden
// image comparison with explicit per-channel tolerance.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "render/framebuffer.h"
#include "render/renderer.h"
#include "scene/library.h"
#include "scene/scene.h"
#include "scene/script_registry.h"

namespace render::testing {

inline std::filesystem::path render_fixture(const std::string& path) {
  return std::filesystem::path(COURSE_FIXTURES_DIR) / "render" / path;
}

// A started scene without actions and a renderer for it.
class TestScene {
 public:
  // The bundle in tests/fixtures/render/<name>; fails the test when it does not load.
  static std::unique_ptr<TestScene> load(const std::string& name);
  explicit TestScene(scene::Library library);

  scene::Scene& scene() { return *m_scene; }
  Renderer& renderer() { return *m_renderer; }
  scene::Clip& at(const std::string& path);
  Framebuffer draw();

 private:
  scene::Library m_library;
  scene::ScriptRegistry m_registry;
  std::unique_ptr<scene::Scene> m_scene;
  std::unique_ptr<Renderer> m_renderer;
};

// Compares `actual` with tests/fixtures/render/golden/<name>.png: every channel of every pixel
// (alpha taken out) within `tolerance`. On a mismatch, writes <name>.actual.png and
// <name>.diff.png (differences in red over a faded copy of the golden image) to the build's
// render-output folder and names them in the failure. With COURSE_UPDATE_GOLDEN=1 in the
// environment the golden image is rewritten instead.
::testing::AssertionResult matches_golden(const Framebuffer& actual, const std::string& name,
                                          int tolerance);

// Colours within `tolerance` per channel.
::testing::AssertionResult near_color(const scene::Color& actual, const scene::Color& expected,
                                      int tolerance);

// A pixel region, half-open: [x0, x1) x [y0, y1).
struct Region {
  int x0, y0, x1, y1;
};
// Pixels in `region` that differ from `background` by more than `tolerance` in any channel.
int count_ink(const Framebuffer& frame, Region region, const scene::Color& background,
              int tolerance = 8);
// The smallest region holding every such pixel of `region`; empty (x0 == x1) when none.
Region ink_bounds(const Framebuffer& frame, Region region, const scene::Color& background,
                  int tolerance = 8);

}  // namespace render::testing
