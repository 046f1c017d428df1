#pragma once

#include "platform/platform.h"
#include "recorder/practice_hearing.h"
#include "scene/script_registry.h"
#include "section/sound_arrival.h"

namespace app {

// Registers the classes of every subsystem under the class names that the content uses; the
// sections that play sounds wait for them through `arrival`, and `hearing` lets the recorder
// hear the practice line (without one it gives no feedback).
void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform,
                      section::SoundArrival& arrival, recorder::PracticeHearing* hearing = nullptr);

}  // namespace app
