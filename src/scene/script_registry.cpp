#include "scene/script_registry.h"

#include "scene/clip_script.h"

namespace scene {

void ScriptRegistry::add(std::string class_name, Factory factory, ContentContract contract) {
  m_classes[std::move(class_name)] = {std::move(factory), std::move(contract)};
}

bool ScriptRegistry::contains(const std::string& class_name) const {
  return m_classes.count(class_name) != 0;
}

std::unique_ptr<ClipScript> ScriptRegistry::create(const std::string& class_name,
                                                   Clip& clip) const {
  auto it = m_classes.find(class_name);
  return it == m_classes.end() ? nullptr : it->second.factory(clip);
}

std::vector<std::string> ScriptRegistry::class_names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : m_classes) names.push_back(name);
  return names;
}

std::vector<ScriptRegistry::ContentProblem> ScriptRegistry::check(const Library& library) const {
  std::vector<ContentProblem> problems;
  for (std::size_t i = 0; i < library.symbols.size(); ++i) {
    const SymbolDef& symbol = library.symbols[i];
    auto it = m_classes.find(symbol.class_name);
    if (it == m_classes.end() || !it->second.contract) continue;
    for (std::string& message : it->second.contract(symbol, library))
      problems.push_back({static_cast<int>(i), std::move(message)});
  }
  return problems;
}

}  // namespace scene
