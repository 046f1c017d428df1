#pragma once

#include "scene/script_registry.h"

namespace quiz {

// Registers the quiz's classes under their content class names.
void register_classes(scene::ScriptRegistry& registry);

}  // namespace quiz
