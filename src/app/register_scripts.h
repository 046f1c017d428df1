#pragma once

#include "platform/platform.h"
#include "recorder/practice_hearing.h"
#include "scene/script_registry.h"

namespace app {

// Registers the classes of every subsystem under the class names that the content uses.
// `hearing` lets the recorder hear the practice line; without one it gives no feedback.
void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform,
                      recorder::PracticeHearing* hearing = nullptr);

}  // namespace app
