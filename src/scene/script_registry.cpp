#include "scene/script_registry.h"

#include "scene/clip_script.h"

namespace scene {

void ScriptRegistry::add(std::string class_name, Factory factory) {
  m_factories[std::move(class_name)] = std::move(factory);
}

bool ScriptRegistry::contains(const std::string& class_name) const {
  return m_factories.count(class_name) != 0;
}

std::unique_ptr<ClipScript> ScriptRegistry::create(const std::string& class_name,
                                                   Clip& clip) const {
  auto it = m_factories.find(class_name);
  return it == m_factories.end() ? nullptr : it->second(clip);
}

std::vector<std::string> ScriptRegistry::class_names() const {
  std::vector<std::string> names;
  for (const auto& [name, factory] : m_factories) names.push_back(name);
  return names;
}

}  // namespace scene
