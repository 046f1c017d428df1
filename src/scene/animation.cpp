#include "scene/animation.h"

#include <optional>

namespace scene {

namespace {

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// Finds, for one animated value, the last key at or before `frame` that sets it and the next
// key after `frame` that sets it, and applies them to `value`. `get` reads the key's value as
// an optional; `mix` blends two values.
template <typename T, typename Get, typename Mix>
void animate(const std::vector<KeyFrame>& keys, int frame, T& value, Get get, Mix mix) {
  const KeyFrame* before = nullptr;
  const KeyFrame* after = nullptr;
  for (const KeyFrame& key : keys) {
    if (!get(key)) continue;
    if (key.frame <= frame) {
      before = &key;
    } else {
      after = &key;
      break;
    }
  }
  if (!before) return;
  value = *get(*before);
  if (after) {
    const double t = static_cast<double>(frame - before->frame) /
                     static_cast<double>(after->frame - before->frame);
    value = mix(value, *get(*after), t);
  }
}

}  // namespace

Transform animated_transform(const Placement& placement, int parent_frame) {
  Transform t = placement.transform;
  if (placement.keys.empty()) return t;
  const auto& keys = placement.keys;
  const auto mix = [](double a, double b, double f) { return lerp(a, b, f); };

  Point at{t.x, t.y};
  animate(
      keys, parent_frame, at, [](const KeyFrame& k) { return k.at; },
      [](Point a, Point b, double f) {
        return Point{lerp(a.x, b.x, f), lerp(a.y, b.y, f)};
      });
  t.x = at.x;
  t.y = at.y;
  animate(
      keys, parent_frame, t.scale_x, [](const KeyFrame& k) { return k.scale_x; }, mix);
  animate(
      keys, parent_frame, t.scale_y, [](const KeyFrame& k) { return k.scale_y; }, mix);
  animate(
      keys, parent_frame, t.rotation, [](const KeyFrame& k) { return k.rotation; }, mix);
  animate(
      keys, parent_frame, t.alpha, [](const KeyFrame& k) { return k.alpha; }, mix);
  return t;
}

}  // namespace scene
