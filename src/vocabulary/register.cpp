/*
 * Adds the vocabulary panel to the script registry, with its maker and its exit child's name.
 */
#include "vocabulary/register.h"

#include "vocabulary/vocabulary_panel.h"

namespace vocabulary {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add(VocabularyPanel::kClassName, scene::make_script<VocabularyPanel>(),
               {.children = {VocabularyPanel::kExit}});
}

}  // namespace vocabulary
