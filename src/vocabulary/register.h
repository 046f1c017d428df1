#pragma once

#include "scene/script_registry.h"

namespace vocabulary {

// Registers the vocabulary panel's class under its content class name.
void register_classes(scene::ScriptRegistry& registry);

}  // namespace vocabulary
