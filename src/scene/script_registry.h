#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/content_contract.h"
#include "scene/library.h"

namespace scene {

class Clip;
class ClipScript;

// Maps the class names that the content gives its clips (`txtcon_3`, `Symbol148_198`, ...) to
// the C++ classes that hold those clips' actions, and to what each class needs of its
// symbol's content. Each subsystem registers its own classes.
class ScriptRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ClipScript>(Clip&)>;

  void add(std::string class_name, Factory factory, ContentContract contract = {});
  template <typename Script>
  void add(std::string class_name, ContentContract contract = {}) {
    add(
        std::move(class_name), [](Clip& clip) { return std::make_unique<Script>(clip); },
        std::move(contract));
  }

  bool contains(const std::string& class_name) const;
  // nullptr when the class is not registered.
  std::unique_ptr<ClipScript> create(const std::string& class_name, Clip& clip) const;
  std::vector<std::string> class_names() const;

  struct ContentProblem {
    int symbol;  // index into Library::symbols
    std::string message;
  };
  // Every symbol of a registered class checked against that class's contract, in library
  // order.
  std::vector<ContentProblem> check(const Library& library) const;

 private:
  struct Entry {
    Factory factory;
    ContentContract contract;
  };
  std::map<std::string, Entry, std::less<>> m_classes;
};

}  // namespace scene
