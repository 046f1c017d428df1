#pragma once

// Steps that several controls share: the pause reset and the conversation halt.

#include "scene/scene.h"

namespace conversation {

inline constexpr const char* kPauseClock = "timerr/delaytime";

// Stops the pause clock at its frame 1, cancelling a pause under way.
void pause_reset(scene::Scene& scene);

// The four speech tracks each stop where they stand, then the pause reset. The line shown
// stays.
void halt_conversation(scene::Scene& scene);

}  // namespace conversation
