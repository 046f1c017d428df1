#include "grammar/register.h"

#include "grammar/grammar_menu.h"

namespace grammar {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<GrammarMenu>("Symbol131_96");
  registry.add<GrammarExitHolder>("sprite71_166");
}

}  // namespace grammar
