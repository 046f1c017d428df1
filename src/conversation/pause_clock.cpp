#include "conversation/pause_clock.h"

namespace conversation {

PauseClock::PauseClock(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  for (int end : kEndFrames) {
    on_frame(end, [this] {
      this->clip().stop();
      need("txtcon").play();
    });
  }
}

}  // namespace conversation
