#pragma once

#include "platform/platform.h"
#include "recorder/practice_hearing.h"
#include "scene/script_registry.h"

namespace recorder {

// Registers the voice recorder's class under its content class name. `hearing` (may be null:
// no feedback) must outlive the registry's scripts.
void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform,
                      PracticeHearing* hearing);

}  // namespace recorder
