#pragma once

#include "scene/script_registry.h"

namespace conversation {

// Registers the conversation player's classes under their content class names.
void register_classes(scene::ScriptRegistry& registry);

}  // namespace conversation
