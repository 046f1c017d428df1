#pragma once

#include "platform/platform.h"
#include "scene/script_registry.h"
#include "section/sound_arrival.h"

namespace app {

// Registers the classes of every subsystem under the class names that the content uses; the
// sections that play sounds wait for them through `arrival`.
void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform,
                      section::SoundArrival& arrival);

}  // namespace app
