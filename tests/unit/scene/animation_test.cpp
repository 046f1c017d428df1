// Keyframed placements: values hold from their key on, move linearly towards the next key
// that sets the same value, and the placement's own values hold before the first key.

#include "scene/animation.h"

#include <gtest/gtest.h>

namespace scene {
namespace {

Placement animated() {
  Placement p;
  p.frames = {1, 50};
  p.transform.x = 5;
  p.transform.y = 6;
  p.transform.alpha = 0.5;
  p.transform.rotation = 7;
  KeyFrame k10;
  k10.frame = 10;
  k10.at = Point{0, 0};
  k10.alpha = 0;
  KeyFrame k20;
  k20.frame = 20;
  k20.alpha = 1;
  k20.scale_x = 2;
  KeyFrame k30;
  k30.frame = 30;
  k30.at = Point{100, -50};
  k30.scale_x = 4;
  k30.scale_y = 3;
  k30.rotation = 90;
  p.keys = {k10, k20, k30};
  return p;
}

struct Expected {
  int frame;
  double x, y, scale_x, scale_y, rotation, alpha;
};

class Animation : public ::testing::TestWithParam<Expected> {};

TEST_P(Animation, TransformAtFrame) {
  const Expected& e = GetParam();
  const Transform t = animated_transform(animated(), e.frame);
  EXPECT_DOUBLE_EQ(t.x, e.x);
  EXPECT_DOUBLE_EQ(t.y, e.y);
  EXPECT_DOUBLE_EQ(t.scale_x, e.scale_x);
  EXPECT_DOUBLE_EQ(t.scale_y, e.scale_y);
  EXPECT_DOUBLE_EQ(t.rotation, e.rotation);
  EXPECT_DOUBLE_EQ(t.alpha, e.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Animation,
    ::testing::Values(
        // Before any key: the placement's own values.
        Expected{1, 5, 6, 1, 1, 7, 0.5},
        // Each value from its first key on; `at` and alpha move from frame 10, scale_x from 20,
        // scale_y and rotation only jump at 30 (no earlier key sets them).
        Expected{10, 0, 0, 1, 1, 7, 0}, Expected{15, 25, -12.5, 1, 1, 7, 0.5},
        Expected{20, 50, -25, 2, 1, 7, 1}, Expected{25, 75, -37.5, 3, 1, 7, 1},
        Expected{29, 95, -47.5, 3.8, 1, 7, 1},
        // The last key's values hold to the end.
        Expected{30, 100, -50, 4, 3, 90, 1}, Expected{50, 100, -50, 4, 3, 90, 1}),
    [](const auto& info) { return "frame" + std::to_string(info.param.frame); });

TEST(Animation, NoKeysIsThePlacementsOwnTransform) {
  Placement p;
  p.transform.x = 3;
  p.transform.scale_y = 2;
  const Transform t = animated_transform(p, 7);
  EXPECT_EQ(t.x, 3);
  EXPECT_EQ(t.scale_y, 2);
}

}  // namespace
}  // namespace scene
