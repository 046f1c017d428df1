#pragma once

#include <optional>

#include "scene/scene.h"

namespace recorder {

// The practice line's own segment, played as the conversation plays it (on its track, at the
// global volume), for "Listen to the line" and the first half of "Listen to both". Its cue
// ends it and asks for the pause as after every line; the recorder takes that pause back, so
// that listening to a line never moves the conversation on.
class ModelLine {
 public:
  // Plays line 1..384; `then_recording`: the learner's recording follows it.
  void play(scene::Scene& scene, int line, bool then_recording);
  // Once a frame: true when the line has just ended and the recording is to follow.
  bool poll(scene::Scene& scene);
  // Stops the line where it stands, and nothing follows it.
  void stop(scene::Scene& scene);
  bool playing() const { return m_line.has_value(); }

 private:
  std::optional<int> m_line;
  bool m_then_recording = false;
};

}  // namespace recorder
