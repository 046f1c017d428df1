#pragma once

#include "scene/clip_script.h"

namespace conversation {

// `delaytime`, the pause clock inside the selector: rests on frame 1; a run from a pause label
// ends on the first end frame after it (pause_labels.h), which stops the clock and moves the
// conversation one line on. Drives: txtcon.
class PauseClock : public scene::ClipScript {
 public:
  explicit PauseClock(scene::Clip& clip);
};

}  // namespace conversation
