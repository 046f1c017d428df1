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
// symbol's content. Each subsystem registers its own classes, each the one way:
//   registry.add(VoiceRecorder::kClassName, make_script<VoiceRecorder>(std::ref(platform)),
//                {.children = {"rec_btn", ...}});
class ScriptRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ClipScript>(Clip&)>;

  void add(std::string class_name, Factory factory, ContentContract contract = {});

  // nullptr when the class is not registered.
  std::unique_ptr<ClipScript> create(const std::string& class_name, Clip& clip) const;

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

// The factory of a Script made as Script(clip, args...); the arguments are copied (std::ref
// for one to be passed by reference).
template <typename Script, typename... Args>
ScriptRegistry::Factory make_script(Args... args) {
  return [args...](Clip& clip) { return std::make_unique<Script>(clip, args...); };
}

}  // namespace scene
