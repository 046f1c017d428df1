#include "conversation/conversation_controls.h"

#include "conversation/lesson_map.h"

namespace conversation {

void pause_reset(scene::Scene& scene) {
  scene.need(kPauseClock).goto_and_stop(1);
}

void halt_conversation(scene::Scene& scene) {
  for (const auto& track : kTracks) scene.need(track.name).stop();
  pause_reset(scene);
}

}  // namespace conversation
