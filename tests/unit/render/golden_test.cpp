// The golden scene (tests/fixtures/render/scene) drawn whole and compared with its golden
// images: every kind of shape, an image scaled up, tints, alpha, a keyframed clip, sliders
// and a plain button's looks. Rewrite the goldens with COURSE_UPDATE_GOLDEN=1 after a change
// that is meant to move pixels, and look at them before keeping them.

#include <gtest/gtest.h>

#include "render_support.h"

namespace render::testing {
namespace {

// Antialiased edges may move by a step or two between library builds; colours may not.
constexpr int kTolerance = 2;

const scene::Tint kRedToFull{16711680, 1, 1, 1, 0, 0, 0, 0};
const scene::Tint kTimesTen{10, 10, 10, 1, 0, 0, 0, 0};

std::unique_ptr<TestScene> golden_scene() {
  auto ts = TestScene::load("scene");
  if (!ts) return nullptr;
  ts->at("red").set_tint(kRedToFull);
  ts->at("bright").set_tint(kTimesTen);
  ts->at("hidden").set_visible(false);
  return ts;
}

struct GoldenCase {
  const char* name;
  int ticks;  // the root has three frames; `mover` is keyframed from frame 1 to frame 3
  scene::Clip::PointerState button;
  double volume;
};

class GoldenScene : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScene, MatchesItsGoldenImage) {
  const GoldenCase& c = GetParam();
  auto ts = golden_scene();
  ASSERT_TRUE(ts);
  for (int i = 0; i < c.ticks; ++i) ts->scene().tick();
  ts->at("btn").set_pointer_state(c.button);
  ts->at("vol").set_value(c.volume);
  EXPECT_TRUE(matches_golden(ts->draw(), c.name, kTolerance));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GoldenScene,
    ::testing::Values(GoldenCase{"scene_frame1", 0, scene::Clip::PointerState::Up, 25},
                      GoldenCase{"scene_frame2_over", 1, scene::Clip::PointerState::Over, 0},
                      GoldenCase{"scene_frame3_down", 2, scene::Clip::PointerState::Down, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact values that the goldens hold, spelt out: a tint is computed per pixel exactly,
// alpha blends, and a hidden clip leaves the background.
TEST(GoldenSceneColors, TintsAlphaAndHiddenClipsGiveExactColors) {
  auto ts = golden_scene();
  ASSERT_TRUE(ts);
  const Framebuffer frame = ts->draw();
  const scene::Color background{0xf0, 0xf0, 0xe8, 255};
  // #01285a under a red multiplier of 16711680: any red at all becomes full red.
  EXPECT_EQ(frame.pixel(60, 70), (scene::Color{255, 0x28, 0x5a, 255}));
  // #140a05 times ten.
  EXPECT_EQ(frame.pixel(86, 70), (scene::Color{200, 100, 50, 255}));
  // Black at half alpha over the background.
  EXPECT_TRUE(near_color(frame.pixel(112, 70), {0x78, 0x78, 0x74, 255}, 1));
  // #01285a at a quarter over the background.
  EXPECT_TRUE(near_color(frame.pixel(138, 70), {180, 190, 197, 255}, 1));
  EXPECT_EQ(frame.pixel(164, 70), background);
  // The image's top-left quadrant, scaled from 8x8 to 32x32.
  EXPECT_EQ(frame.pixel(14, 64), (scene::Color{220, 40, 40, 255}));
}

TEST(GoldenSceneColors, KeyframedClipMovesLinearlyBetweenKeys) {
  auto ts = golden_scene();
  ASSERT_TRUE(ts);
  const scene::Color dot{0xd0, 0x40, 0x80, 255};
  for (int frame = 1; frame <= 3; ++frame) {
    const int left = 10 + 20 * (frame - 1);
    const Framebuffer f = ts->draw();
    EXPECT_EQ(f.pixel(left + 8, 112), dot) << "frame " << frame;
    EXPECT_NE(f.pixel(left - 2, 112), dot) << "frame " << frame;
    ts->scene().tick();
  }
}

}  // namespace
}  // namespace render::testing
