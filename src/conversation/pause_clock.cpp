/*
 * Stops the pause clock on its rest frame and on each end frame, where it also plays the line clip
 * on to its next line.
 */
#include "conversation/pause_clock.h"

#include "conversation/lesson_map.h"
#include "conversation/pause_labels.h"

namespace conversation {

PauseClock::PauseClock(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  for (const PauseLabel& pause : kPauseLabels) {
    on_frame(pause.end, [this] {
      this->clip().stop();
      need(kLines).play();
    });
  }
}

}  // namespace conversation
