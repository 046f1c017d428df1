#pragma once

#include "platform/platform.h"
#include "scene/script_registry.h"

namespace shell {

// Registers the application shell's classes under their content class names.
void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform);

}  // namespace shell
