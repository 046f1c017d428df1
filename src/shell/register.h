#pragma once

#include "platform/platform.h"
#include "scene/script_registry.h"

namespace shell {

// The class name of the root clip, the main screen.
inline constexpr const char* kMainScreenClass = "MainScreen";

// Registers the application shell's classes under their content class names.
void register_classes(scene::ScriptRegistry& registry, platform::Platform& platform);

}  // namespace shell
