#pragma once

#include "platform/platform.h"
#include "scene/script_registry.h"

namespace app {

// Registers the classes of every subsystem under the class names that the content uses.
void register_scripts(scene::ScriptRegistry& registry, platform::Platform& platform);

}  // namespace app
