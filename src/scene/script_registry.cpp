/*
 * Keeps a factory and a content contract under each class name. `create` uses the factory to make
 * the script of one clip, while `check` holds a library's symbols against the contracts and
 * gathers what they lack.
 */
#include "scene/script_registry.h"

#include "scene/clip_script.h"

namespace scene {

// Adding a name again replaces both its factory and its contract.
void ScriptRegistry::add(std::string class_name, Factory factory, ContentContract contract) {
  m_classes[std::move(class_name)] = {std::move(factory), std::move(contract)};
}

std::unique_ptr<ClipScript> ScriptRegistry::create(const std::string& class_name,
                                                   Clip& clip) const {
  auto it = m_classes.find(class_name);
  return it == m_classes.end() ? nullptr : it->second.factory(clip);
}

std::vector<ScriptRegistry::ContentProblem> ScriptRegistry::check(const Library& library) const {
  std::vector<ContentProblem> problems;
  for (std::size_t i = 0; i < library.symbols.size(); ++i) {
    const SymbolDef& symbol = library.symbols[i];
    auto it = m_classes.find(symbol.class_name);
    // A symbol whose class is not registered is passed over here, not listed as a problem.
    if (it == m_classes.end()) continue;
    const ContentContract& contract = it->second.contract;
    std::vector<std::string> found = contract::missing_children(symbol, library, contract.children);
    if (contract.data)
      for (std::string& message : contract.data(symbol, library))
        found.push_back(std::move(message));
    for (std::string& message : found)
      problems.push_back({static_cast<int>(i), std::move(message)});
  }
  return problems;
}

}  // namespace scene
