#pragma once

#include "scene/script_registry.h"
#include "section/sound_arrival.h"

namespace conversation {

// Registers the conversation player's classes under their content class names.
void register_classes(scene::ScriptRegistry& registry, section::SoundArrival& arrival);

}  // namespace conversation
