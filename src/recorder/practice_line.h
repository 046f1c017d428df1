#pragma once

#include <optional>
#include <string>

#include "scene/scene.h"

namespace recorder {

// The dialogue line the learner practises: the one `txtcon` shows when the recorder opens.
struct PracticeLine {
  int number = 0;  // 1..384
  std::string text;
};

// The line `txtcon` shows, or nothing on a title line (there is nothing to say after it) or
// without `txtcon`.
std::optional<PracticeLine> shown_practice_line(const scene::Scene& scene);

}  // namespace recorder
