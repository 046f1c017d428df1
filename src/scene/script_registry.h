#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scene {

class Clip;
class ClipScript;

// Maps the class names that the content gives its clips (`txtcon_3`, `Symbol148_198`, ...) to
// the C++ classes that hold those clips' actions. Each subsystem registers its own classes.
class ScriptRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ClipScript>(Clip&)>;

  void add(std::string class_name, Factory factory);
  template <typename Script>
  void add(std::string class_name) {
    add(std::move(class_name), [](Clip& clip) { return std::make_unique<Script>(clip); });
  }

  bool contains(const std::string& class_name) const;
  // nullptr when the class is not registered.
  std::unique_ptr<ClipScript> create(const std::string& class_name, Clip& clip) const;
  std::vector<std::string> class_names() const;

 private:
  std::map<std::string, Factory, std::less<>> m_factories;
};

}  // namespace scene
