/*
 * Runs a library as a scene, draws it and judges the resulting pixels. A TestScene owns the
 * library, scene and renderer; draw() gives a fresh framebuffer, which matches_golden() compares
 * with a stored PNG and the ink functions search for pixels unlike the background. The comparisons
 * rest on one measure, the largest difference in a single channel. When a golden does not match,
 * the actual image goes to the output folder, with a difference image if the two could be compared
 * pixel by pixel.
 */
#include "render_support.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "bundle/loader.h"
#include "render/pixel.h"

namespace render::testing {

namespace {

int channel_difference(const scene::Color& a, const scene::Color& b) {
  return std::max(
      {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

std::string describe(const scene::Color& c) {
  std::ostringstream out;
  // Without int{} the 8-bit channels would print as characters.
  out << "(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
  return out.str();
}

// Mismatching pixels in red, by how far off they are; the rest a faded copy of the golden.
Framebuffer difference_image(const Framebuffer& actual, const Framebuffer& golden, int tolerance) {
  Framebuffer diff(actual.width(), actual.height());
  std::uint8_t* data = diff.data();
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const scene::Color a = actual.pixel(x, y), g = golden.pixel(x, y);
      const int d = channel_difference(a, g);
      scene::Color out;
      if (d > tolerance) {
        // Starts at 128 so that small errors show: a difference of 3 gives red 131, and from 127
        // on it is 255.
        out = {static_cast<std::uint8_t>(std::min(255, 128 + d)), 0, 0, 255};
      } else {
        const int grey = (g.r + g.g + g.b) / 3;
        // Grey 0 to 255 maps to 192 to 255, light enough for the red to stand out.
        const auto faded = static_cast<std::uint8_t>(192 + grey / 4);
        out = {faded, faded, faded, 255};
      }
      store_pixel(data + y * diff.stride() + x * 4, premultiply(out));
    }
  }
  diff.mark_dirty();
  return diff;
}

}  // namespace

std::unique_ptr<TestScene> TestScene::load(const std::string& name) {
  const auto folder = render_fixture(name);
  auto result = bundle::load_bundle(folder);
  if (!result.ok()) {
    std::string problems;
    for (const auto& p : result.problems) problems += p.to_string() + "\n";
    ADD_FAILURE() << "fixture bundle " << folder << " does not load:\n" << problems;
    // The failure is already recorded, but callers must still check for null before they use the
    // scene.
    return nullptr;
  }
  return std::make_unique<TestScene>(std::move(*result.library));
}

TestScene::TestScene(scene::Library library) : m_library(std::move(library)) {
  // Built from the member, as the parameter has been moved from.
  m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
  m_scene->start();
  m_renderer = std::make_unique<Renderer>(m_library);
}

scene::Clip& TestScene::at(const std::string& path) {
  scene::Clip* clip = m_scene->find(path);
  // A wrong path in a test throws, which gtest reports as a failure of that test.
  if (!clip) throw std::runtime_error("no clip at " + path);
  return *clip;
}

Framebuffer TestScene::draw() {
  Framebuffer frame = m_renderer->make_framebuffer();
  m_renderer->draw(*m_scene, frame);
  return frame;
}

::testing::AssertionResult matches_golden(const Framebuffer& actual, const std::string& name,
                                          int tolerance) {
  const auto golden_path = render_fixture("golden/" + name + ".png");
  // Only a value that starts with 1 rewrites the golden, and then nothing is compared.
  if (const char* update = std::getenv("COURSE_UPDATE_GOLDEN"); update && *update == '1') {
    if (auto error = actual.save_png(golden_path))
      return ::testing::AssertionFailure() << "cannot write " << golden_path << ": " << *error;
    return ::testing::AssertionSuccess() << "rewrote " << golden_path;
  }

  const std::filesystem::path out_dir = COURSE_RENDER_OUTPUT_DIR;
  std::filesystem::create_directories(out_dir);
  const auto actual_path = out_dir / (name + ".actual.png");
  // Failures of the comparison end here, so the actual image is saved even when the golden is
  // unreadable or of another size.
  auto fail = [&](std::string why) {
    std::string where = " (actual image: ";
    if (auto error = actual.save_png(actual_path))
      where += "not written: " + *error;
    else
      where += actual_path.string();
    return ::testing::AssertionFailure() << name << ": " << why << where << ")";
  };

  std::string error;
  auto golden = Framebuffer::load_png(golden_path, &error);
  if (!golden)
    return fail("cannot read " + golden_path.string() + ": " + error +
                "; run with COURSE_UPDATE_GOLDEN=1 to write it");
  // Sizes are checked first, since the loops below use one pair of bounds for both images.
  if (golden->width() != actual.width() || golden->height() != actual.height())
    return fail("size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
                ", golden " + std::to_string(golden->width()) + "x" +
                std::to_string(golden->height()));

  int mismatches = 0, worst = 0, worst_x = 0, worst_y = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const int d = channel_difference(actual.pixel(x, y), golden->pixel(x, y));
      if (d <= tolerance) continue;
      ++mismatches;
      // Strictly greater, so among equal differences the first one in row order is reported.
      if (d > worst) worst = d, worst_x = x, worst_y = y;
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();

  const auto diff_path = out_dir / (name + ".diff.png");
  const auto diff_error = difference_image(actual, *golden, tolerance).save_png(diff_path);
  std::ostringstream why;
  why << mismatches << " pixels differ by more than " << tolerance << " per channel; worst "
      << worst << " at (" << worst_x << "," << worst_y
      << "): " << describe(actual.pixel(worst_x, worst_y)) << " instead of "
      << describe(golden->pixel(worst_x, worst_y)) << "; difference image "
      << (diff_error ? "not written: " + *diff_error : diff_path.string());
  return fail(why.str());
}

::testing::AssertionResult near_color(const scene::Color& actual, const scene::Color& expected,
                                      int tolerance) {
  if (channel_difference(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << describe(actual) << " is not within " << tolerance << " of " << describe(expected);
}

// x1 and y1 are exclusive: the region {0, 0, 200, 200} covers 40000 pixels.
int count_ink(const Framebuffer& frame, Region r, const scene::Color& background, int tolerance) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (channel_difference(frame.pixel(x, y), background) > tolerance) ++n;
  return n;
}

Region ink_bounds(const Framebuffer& frame, Region r, const scene::Color& background,
                  int tolerance) {
  // Starts inside out so that the first ink pixel sets all four sides: ink at (5, 7) alone gives
  // {5, 7, 6, 8}.
  Region out{r.x1, r.y1, r.x0, r.y0};
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (channel_difference(frame.pixel(x, y), background) > tolerance) {
        out.x0 = std::min(out.x0, x);
        out.y0 = std::min(out.y0, y);
        out.x1 = std::max(out.x1, x + 1);
        out.y1 = std::max(out.y1, y + 1);
      }
  // Still inside out when no ink was found; the result is then an empty region at the top-left
  // corner of r.
  if (out.x0 >= out.x1) return {r.x0, r.y0, r.x0, r.y0};
  return out;
}

}  // namespace render::testing
