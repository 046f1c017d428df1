#pragma once

#include "platform/platform.h"
#include "scene/script_registry.h"

namespace recorder {

// Registers the voice recorder's class under its content class name.
void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform);

}  // namespace recorder
