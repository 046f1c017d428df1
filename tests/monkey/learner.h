#pragma once

// The monkey's learner: picks, at random but replayably, one thing a learner can do with the
// scene as it stands, and writes it as a headless script command (docs/headless-script.md),
// so that the driver runs it exactly as a script would.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace monkey {

// A clip the learner can see and point at, and where its origin lies on the stage.
struct Reachable {
  scene::Clip* clip;
  double x, y;
};

// Every clip that is shown and takes the pointer, walked as hit testing walks the scene
// (hidden, mouse-disabled and fully transparent clips are passed over with what they hold;
// a plain button is one target, never the clips inside it).
std::vector<Reachable> reachable_clips(const scene::Scene& scene);

class Learner {
 public:
  explicit Learner(std::uint64_t seed) : m_rng(seed) {}

  // The next command for the scene as it stands.
  std::string next(const scene::Scene& scene);

 private:
  std::uint64_t below(std::uint64_t n) { return m_rng() % n; }
  bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
  double unit() { return static_cast<double>(m_rng() >> 11) * 0x1.0p-53; }

  std::string ticks();
  std::string pointer(const std::vector<Reachable>& clips, const scene::Scene& scene);
  std::string tap(const std::vector<Reachable>& clips, const scene::StageDef& stage);
  std::string typing(const std::vector<Reachable>& clips, const scene::Scene& scene);
  std::string slider(const std::vector<Reachable>& clips, const scene::Scene& scene);
  std::string microphone();
  std::string text();
  std::string slider_value();

  std::mt19937_64 m_rng;
};

}  // namespace monkey
